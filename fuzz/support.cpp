/*
 * Gives the fuzz targets one scratch folder per process, made on first use and kept in a shared
 * string, and a check that aborts. Writing a file relies on that same check.
 */
#include "fuzz/support.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

namespace {
std::string folder;

void remove_scratch_folder() {
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder.c_str());
}
} // namespace

const std::string& scratch_folder() {
    if (folder.empty()) {
        // Every save syncs its file to disk; in memory that costs next to nothing.
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        // mkdtemp fills in the six X's in place, so the pattern must be a writable string.
        std::string pattern = base + "/veziroza-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = pattern;
        // Registered once, since folder is no longer empty on later calls.
        std::atexit(remove_scratch_folder);
    }
    return folder;
}

void write_bytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    require(f != nullptr, "the fuzz input could not be written");
    // An empty input skips fwrite, and opening with "wb" has already left an empty file.
    require(size == 0 || std::fwrite(data, 1, size, f) == size,
            "the fuzz input could not be written");
    std::fclose(f);
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
