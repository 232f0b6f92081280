/*
 * Fills and scans the shared canvas, whose contents stay as one test left them until the next
 * fill.
 */
#include "tests/picture/picture_test_support.h"

#include <cstring>

namespace test {

void clear_canvas(std::uint8_t value) {
    std::memset(canvas, value, sizeof canvas);
}

int count_cells(std::uint8_t value) {
    int n = 0;
    for (std::uint8_t cell : canvas) n += cell == value;
    return n;
}

std::set<Cell> cells_with(std::uint8_t value) {
    std::set<Cell> cells;
    // Pairs are (x, y), so the set orders cells by column first.
    for (int x = 0; x < CANVAS_SIDE; ++x)
        for (int y = 0; y < CANVAS_SIDE; ++y)
            if (canvas_cell(x, y) == value) cells.insert({x, y});
    return cells;
}

std::set<Cell> black_cells() {
    return cells_with(1);
}

} // namespace test
