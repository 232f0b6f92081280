#include "core/arrow_shape.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ScreenArrowCase, AcceptsLinesDiagonalsAndSingleKnightJumpsOnly) {
    const struct {
        int dx, dy, expected;
    } cases[] = {
        {0, -259, 2},    // a1 to a8
        {259, -259, 5},  // the long diagonal
        {37, -74, 9},    // one right, two up
        {74, -74, 5},    // two right, two up is a diagonal
        {111, -74, 0},   // three right, two up
        {0, 0, 0},       // the same square
        {10, 10, 6},     // off-centre points count by their difference
        {37, 73, 0},     //
        {-74, -37, 15},  // two left, one up
        {74, 148, 0},    // a double knight jump
        {INT_MIN, 0, 4}, // extremes stay defined
        {INT_MIN, INT_MIN, 7},
        {INT_MAX, INT_MIN, 0},
        {0, INT_MIN, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screen_arrow_case(c.dx, c.dy), c.expected) << c.dx << ", " << c.dy;
}

} // namespace
