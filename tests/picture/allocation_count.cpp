// Counts every allocation of the test program, to show that composing a picture allocates
// nothing. Kept apart from the tests so that the replaced operators are never inlined there.
#include "tests/picture/picture_test_support.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

long test::allocation_count() {
    return allocations.load();
}
