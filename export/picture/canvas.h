// The picture raster: 630 x 630 cells, one byte each, cell (x, y) at index y + 630 * x, with x from
// the left and y from the bottom; 0 is white, anything else black. No operation checks bounds:
// callers keep every touched cell inside 0..629.
#pragma once

#include <cstdint>

constexpr int CANVAS_SIDE = 630;

extern std::uint8_t canvas[CANVAS_SIDE * CANVAS_SIDE];

inline std::uint8_t& canvas_cell(int x, int y) {
    return canvas[y + CANVAS_SIDE * x];
}

// Origin (lower-left cell) and centre of the 72-cell square in view column c, view row r.
constexpr int square_origin_x(int c) {
    return 9 + 72 * c;
}
constexpr int square_origin_y(int r) {
    return 9 + 72 * r;
}
constexpr int picture_centre_x(int c) {
    return 45 + 72 * c;
}
constexpr int picture_centre_y(int r) {
    return 45 + 72 * r;
}

void canvas_hline(int y, int x_from, int x_to, std::uint8_t value);
void canvas_vline(int x, int y_from, int y_to, std::uint8_t value);
void canvas_fill_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value);
void canvas_dotted_hline(int y, int x_from, int x_to);
void canvas_dotted_vline(int x, int y_from, int y_to);
void canvas_stipple_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value);
void canvas_checker_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value);
void canvas_diagonal(int x_from, int x_to, int y_min, int y_max, int offset);
void canvas_hatch_square(int x0, int y0);
void canvas_outlined_hline(int y, int x_from, int x_to, int x_cell);
void canvas_line(int x1, int y1, int x2, int y2, std::uint8_t value);
void canvas_disc(int cx, int cy, int radius, std::uint8_t value);
void line_coefficients(int x1, int y1, int x2, int y2, float& slope, float& intercept);
