#include "core/arrow_shape.h"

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
struct KnightJump {
    int dx, dy;
};
constexpr KnightJump KNIGHT_JUMPS[8] = {{37, -74}, {74, -37}, {74, 37},   {37, 74},
                                        {-37, 74}, {-74, 37}, {-74, -37}, {-37, -74}};
} // namespace

int screen_arrow_case(int dx_int, int dy_int) {
    // Wide enough that negating the smallest int is defined.
    long long dx = dx_int, dy = dy_int;
    if (dx == 0 && dy > 0) return 1;
    if (dx == 0 && dy < 0) return 2;
    if (dy == 0 && dx > 0) return 3;
    if (dy == 0 && dx < 0) return 4;
    if (dy == -dx && dx > 0) return 5;
    if (dy == dx && dx > 0) return 6;
    if (dy == dx && dx < 0) return 7;
    if (dy == -dx && dx < 0) return 8;
    for (int i = 0; i < 8; ++i)
        if (dx == KNIGHT_JUMPS[i].dx && dy == KNIGHT_JUMPS[i].dy) return 9 + i;
    return 0;
}
