#include "core/arrow_shape.h"

#include "core/board_geometry.h"

// clang-format off
const ScreenArrowCase SCREEN_ARROW_CASES[17] = {
    {0, 0, 0, 0},
    {-6, -12, +6, -12},  // 1 down
    {-6, +12, +6, +12},  // 2 up
    {-12, +6, -12, -6},  // 3 right
    {+12, +6, +12, -6},  // 4 left
    {-13, +5, -5, +13},  // 5 up and right
    {-13, -5, -5, -13},  // 6 down and right
    {+13, +5, +5, +13},  // 7 up and left
    {+13, -5, +5, -13},  // 8 down and left
    {-12, +6, +2, +13},  // 9 knight: one right, two up
    {-13, -3, -5, +13},  // 10 two right, one up
    {-13, +3, -5, -13},  // 11 two right, one down
    {-12, -6, +2, -13},  // 12 one right, two down
    {+12, -6, -2, -13},  // 13 one left, two down
    {+13, +3, +5, -13},  // 14 two left, one down
    {+13, -3, +5, +13},  // 15 two left, one up
    {+12, +6, -2, +13},  // 16 one left, two up
};
// clang-format on

namespace {

struct Step {
    int dc, dr;
};
// The direction of each screen case in view columns and rows, index = case.
constexpr Step CASE_DIRECTIONS[17] = {
    {0, 0}, {0, -1}, {0, 1},  {1, 0},  {-1, 0},  {1, 1},   {1, -1}, {-1, 1}, {-1, -1},
    {1, 2}, {2, 1},  {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2},
};

int sign(long long v) {
    return (v > 0) - (v < 0);
}

long long magnitude(long long v) {
    return v < 0 ? -v : v;
}

} // namespace

ArrowShape arrow_shape(long long dc, long long dr, long long unit) {
    if (dc == 0 && dr == 0) return {};
    if (dc == 0 || dr == 0) return {ArrowShape::STRAIGHT, sign(dc), sign(dr)};
    if (magnitude(dc) == magnitude(dr)) return {ArrowShape::DIAGONAL, sign(dc), sign(dr)};
    const long long a = magnitude(dc), b = magnitude(dr);
    if ((a == unit && b == 2 * unit) || (a == 2 * unit && b == unit))
        return {ArrowShape::KNIGHT, int(dc / unit), int(dr / unit)};
    return {};
}

int screen_arrow_case(int dx, int dy) {
    // Wide enough that negating the smallest int is defined; screen rows grow downwards.
    const ArrowShape shape = arrow_shape(dx, -static_cast<long long>(dy), SCREEN_SQUARE_PITCH);
    if (shape.kind == ArrowShape::NONE) return 0;
    for (int c = 1; c <= 16; ++c)
        if (CASE_DIRECTIONS[c].dc == shape.dc && CASE_DIRECTIONS[c].dr == shape.dr) return c;
    return 0;
}
