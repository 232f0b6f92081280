// Helpers of the picture tests: whole-canvas fills, counts and black-cell sets.
#pragma once

#include "export/picture/canvas.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

using Cell = std::pair<int, int>;

void clear_canvas(std::uint8_t value = 0);
int count_cells(std::uint8_t value);
std::set<Cell> black_cells(); // cells with the value 1
std::set<Cell> cells_with(std::uint8_t value);

// Calls of operator new in the whole test program so far.
long allocation_count();

} // namespace test
