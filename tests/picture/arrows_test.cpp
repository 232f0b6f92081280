#include "export/picture/arrows.h"
#include "export/picture/arrow_records.h"
#include "export/picture/canvas.h"
#include "tests/picture/picture_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using test::clear_canvas;

// Cells nobody drew keep this value, so untouched and white cells can be told apart.
constexpr std::uint8_t UNTOUCHED = 2;

std::uint8_t pattern(int x, int y) {
    return (x + y) % 2 ? 1 : 0;
}

struct Jump {
    int fc, fr, tc, tr;
};
std::string describe(const Jump& j) {
    return "(" + std::to_string(j.fc) + ", " + std::to_string(j.fr) + ") to (" +
           std::to_string(j.tc) + ", " + std::to_string(j.tr) + ")";
}

// Every member of the three families, from squares in the middle and at the board's edges.
std::vector<Jump> every_member() {
    const int straight[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    const int diagonal[][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int knight[][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                             {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    std::vector<Jump> jumps;
    for (int fc = 0; fc < 8; ++fc)
        for (int fr = 0; fr < 8; ++fr) {
            for (int length = 1; length <= 7; ++length) {
                for (const auto& d : straight)
                    jumps.push_back({fc, fr, fc + d[0] * length, fr + d[1] * length});
                for (const auto& d : diagonal)
                    jumps.push_back({fc, fr, fc + d[0] * length, fr + d[1] * length});
            }
            for (const auto& d : knight) jumps.push_back({fc, fr, fc + d[0], fr + d[1]});
        }
    jumps.erase(
        std::remove_if(jumps.begin(), jumps.end(),
                       [](const Jump& j) { return j.tc < 0 || j.tc > 7 || j.tr < 0 || j.tr > 7; }),
        jumps.end());
    return jumps;
}

// Every arrow stays inside the squares it joins and ends in a head that covers the to-centre.
TEST(PictureArrow, EveryMemberStaysWithinItsSquaresAndHasAHead) {
    const std::vector<Jump> jumps = every_member();
    // 896 straight, 560 diagonal and 336 knight arrows.
    ASSERT_EQ(jumps.size(), 1792u);
    int drawn = 0;
    for (const Jump& j : jumps) {
        clear_canvas(UNTOUCHED);
        draw_picture_arrow(j.fc, j.fr, j.tc, j.tr);
        const int x_min = square_origin_x(std::min(j.fc, j.tc));
        const int x_max = square_origin_x(std::max(j.fc, j.tc)) + 71;
        const int y_min = square_origin_y(std::min(j.fr, j.tr));
        const int y_max = square_origin_y(std::max(j.fr, j.tr)) + 71;
        const int touched = CANVAS_SIDE * CANVAS_SIDE - test::count_cells(UNTOUCHED);
        int inside = 0;
        for (int x = x_min; x <= x_max; ++x)
            for (int y = y_min; y <= y_max; ++y) inside += canvas_cell(x, y) != UNTOUCHED;
        const int outside = touched - inside;
        EXPECT_EQ(outside, 0) << describe(j);
        const int cx = picture_centre_x(j.tc), cy = picture_centre_y(j.tr);
        int kept = 0;
        for (int x = cx - 1; x <= cx + 1; ++x)
            for (int y = cy - 1; y <= cy + 1; ++y) kept += canvas_cell(x, y) == UNTOUCHED;
        EXPECT_EQ(kept, 0) << describe(j);
        drawn += touched > 0;
    }
    EXPECT_EQ(drawn, static_cast<int>(jumps.size()));
}

// In the bit canvas every arrow is laid from its kept record: over noise and over its inverse
// (so that a cell wrongly left alone shows), each leaves the cells its drawers leave, and a pair
// that is no arrow has no record.
TEST(PictureArrow, KeptBitRecordsLayWhatTheDrawersDraw) {
    std::mt19937 random(5);
    std::vector<std::uint8_t> noise(sizeof canvas_bits);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    DrawingBits bits;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Jump& j : every_member()) {
            std::copy(noise.begin(), noise.end(), canvas_bits);
            draw_picture_arrow_by_drawers(j.fc, j.fr, j.tc, j.tr);
            const std::vector<std::uint8_t> drawn(canvas_bits, canvas_bits + sizeof canvas_bits);
            std::copy(noise.begin(), noise.end(), canvas_bits);
            ASSERT_TRUE(lay_bit_arrow(j.fc, j.fr, j.tc, j.tr)) << describe(j);
            ASSERT_TRUE(std::equal(drawn.begin(), drawn.end(), canvas_bits))
                << describe(j) << ": assets/arrow_bits.inc is not what the drawers make: "
                << "build/gcc/tools/print_arrow_bits > assets/arrow_bits.inc";
        }
        for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(~byte);
    }
    for (const Jump& j : {Jump{3, 3, 3, 3}, Jump{3, 3, 6, 5}, Jump{0, 0, 8, 0}, Jump{-1, 0, 0, 1}})
        EXPECT_FALSE(lay_bit_arrow(j.fc, j.fr, j.tc, j.tr)) << describe(j);
}

TEST(PictureArrow, OtherShapesAndSquaresOffTheBoardDrawNothing) {
    const Jump nothing[] = {
        {3, 3, 3, 3},    {3, 3, 4, 6},          {3, 3, 6, 4},
        {3, 3, 6, 5},    {0, 0, 3, 1},          {7, 7, 0, 1},
        {-1, 0, 0, 1},   {0, 0, 8, 0},          {3, 3, 3, 9},
        {0, -2, 1, 0},   {8, 8, 7, 6},          {-5, 3, 2, 3},
        {3, 3, 3, -100}, {2147483647, 0, 0, 0}, {-2147483647 - 1, 1, 0, 1},
    };
    for (const Jump& j : nothing) {
        clear_canvas(UNTOUCHED);
        draw_picture_arrow(j.fc, j.fr, j.tc, j.tr);
        EXPECT_EQ(test::count_cells(UNTOUCHED), CANVAS_SIDE * CANVAS_SIDE) << describe(j);
    }
}

// A straight arrow between neighbours, in each of the four directions: the stipple from the
// from-centre to 43 cells along, the clean checker from 42 on, the head's tip 78 cells along
// with its white cap, and a white border round the start.
TEST(PictureArrow, StraightNeighboursInEveryDirection) {
    struct Member {
        const char* name;
        int dc, dr;
    };
    const Member members[] = {{"up", 0, 1}, {"down", 0, -1}, {"right", 1, 0}, {"left", -1, 0}};
    for (const Member& m : members) {
        clear_canvas(UNTOUCHED);
        const int fc = 3, fr = 4;
        draw_picture_arrow(fc, fr, fc + m.dc, fr + m.dr);
        const int x1 = picture_centre_x(fc), y1 = picture_centre_y(fr);
        // Position `along` the arrow and `across` it (to the right of the up arrow, above the
        // sideways ones).
        auto at = [&](int along, int across) -> std::uint8_t& {
            if (m.dc == 0) return canvas_cell(x1 + across, y1 + m.dr * along);
            return canvas_cell(x1 + m.dc * along, y1 + across);
        };
        auto xy_parity = [&](int along, int across) {
            if (m.dc == 0) return pattern(x1 + across, y1 + m.dr * along);
            return pattern(x1 + m.dc * along, y1 + across);
        };
        for (int along = 0; along <= 53; ++along)
            for (int across = -4; across <= 4; ++across) {
                std::uint8_t expected = xy_parity(along, across);
                if (along <= 41 && expected == 0) expected = UNTOUCHED;
                ASSERT_EQ(at(along, across), expected)
                    << m.name << " along " << along << " across " << across;
            }
        for (int along = 0; along <= 30; ++along) {
            EXPECT_EQ(at(along, -5), 0) << m.name << " along " << along;
            EXPECT_EQ(at(along, 5), 0) << m.name << " along " << along;
        }
        EXPECT_EQ(at(31, -5), UNTOUCHED) << m.name;
        for (int across = -5; across <= 5; ++across) EXPECT_EQ(at(-1, across), 0) << m.name;
        EXPECT_EQ(at(-2, 0), UNTOUCHED) << m.name;
        // The tip and its cap.
        EXPECT_EQ(at(78, 0), 1) << m.name;
        EXPECT_EQ(at(77, 0), 1) << m.name;
        EXPECT_EQ(at(78, 1), 0) << m.name;
        EXPECT_EQ(at(78, 2), 0) << m.name;
        EXPECT_EQ(at(78, 3), UNTOUCHED) << m.name;
        for (int across = -1; across <= 1; ++across) EXPECT_EQ(at(79, across), 0) << m.name;
        EXPECT_EQ(at(80, 0), 0) << m.name;
        EXPECT_EQ(at(80, 1), UNTOUCHED) << m.name;
        EXPECT_EQ(at(81, 0), UNTOUCHED) << m.name;
        // The widest row of the head (24 cells behind the tip) and the base line behind it.
        for (int across = -12; across <= 12; ++across)
            EXPECT_EQ(at(54, across), (across + 12) % 2 == 0 ? 1 : 0) << m.name << " " << across;
        for (int across : {-14, -13, 13, 14}) EXPECT_EQ(at(54, across), 0) << m.name;
        for (int b = 5; b <= 15; ++b) {
            EXPECT_EQ(at(53, b), 0) << m.name;
            EXPECT_EQ(at(53, -b), 0) << m.name;
        }
        EXPECT_EQ(at(53, 16), UNTOUCHED) << m.name;
    }
}

// Across the whole board only the dotted part grows: the end pieces are the neighbours' ones.
TEST(PictureArrow, LongStraightAndDiagonalArrowsKeepTheirEnds) {
    const Jump pairs[][2] = {
        {{2, 6, 2, 7}, {2, 0, 2, 7}},
        {{1, 5, 0, 5}, {7, 5, 0, 5}},
        {{6, 6, 7, 7}, {0, 0, 7, 7}},
        {{6, 1, 7, 0}, {0, 7, 7, 0}},
    };
    for (const auto& pair : pairs) {
        std::vector<std::uint8_t> ends[2];
        for (int i = 0; i < 2; ++i) {
            clear_canvas(UNTOUCHED);
            draw_picture_arrow(pair[i].fc, pair[i].fr, pair[i].tc, pair[i].tr);
            // The to-square and everything around the to-centre within 30 cells.
            const int cx = picture_centre_x(pair[i].tc), cy = picture_centre_y(pair[i].tr);
            for (int x = cx - 30; x <= cx + 30; ++x)
                for (int y = cy - 30; y <= cy + 30; ++y) ends[i].push_back(canvas_cell(x, y));
        }
        EXPECT_EQ(ends[0], ends[1]) << describe(pair[1]);
    }
}

// The knight jump (+1, +2) from view square (3, 2) to (4, 4): centres (261, 189) and (333, 333).
TEST(PictureArrow, KnightWorkedExample) {
    float slope, intercept;
    // The shaft's edges cross row 223, its first filled row, at x = 274 and x = 283.
    line_coefficients(258, 192, 330, 336, slope, intercept);
    EXPECT_EQ(static_cast<int>((223 - static_cast<double>(intercept)) / slope + 0.5), 274);
    line_coefficients(264, 186, 336, 330, slope, intercept);
    EXPECT_EQ(static_cast<int>((223 - static_cast<double>(intercept)) / slope + 0.5), 283);

    clear_canvas(UNTOUCHED);
    draw_picture_arrow(3, 2, 4, 4);
    // Row 223: a clean checker from 274 to 283 between the white side lines.
    for (int x = 274; x <= 283; ++x) EXPECT_EQ(canvas_cell(x, 223), pattern(x, 223)) << x;
    for (int x : {272, 273, 284}) EXPECT_EQ(canvas_cell(x, 223), 0) << x;
    for (int x : {271, 285}) EXPECT_EQ(canvas_cell(x, 223), UNTOUCHED) << x;
    // Every filled row 223..316 is a clean checker, with its white sides; below the fill the
    // seven shaft lines still show (two neighbouring black cells somewhere in the row).
    auto clean = [](int y) {
        for (int x = 240; x <= 360; ++x)
            if (canvas_cell(x, y) == 1 && canvas_cell(x + 1, y) == 1) return false;
        return true;
    };
    for (int y = 223; y <= 316; ++y) EXPECT_TRUE(clean(y)) << "row " << y;
    EXPECT_FALSE(clean(200));
    // The outer shaft lines start at (258, 192) and (264, 186).
    EXPECT_EQ(canvas_cell(258, 192), 1);
    EXPECT_EQ(canvas_cell(264, 186), 1);
    // The head A (311, 320), B (335, 336), C (338, 312): the white outline of AB, one cell
    // above it, takes the tip's own cell, so the arrow's highest black cell is on row 335.
    int top = 0;
    for (int y = 0; y < CANVAS_SIDE; ++y)
        for (int x = 0; x < CANVAS_SIDE; ++x)
            if (canvas_cell(x, y) == 1) top = std::max(top, y);
    EXPECT_EQ(top, 335);
    EXPECT_EQ(canvas_cell(335, 336), 0);
    EXPECT_EQ(canvas_cell(336, 337), 0);
    EXPECT_EQ(canvas_cell(336, 338), 0);
    EXPECT_EQ(canvas_cell(311, 320), pattern(311, 320));
    EXPECT_EQ(canvas_cell(338, 312), pattern(338, 312));
}

// Each diagonal head's right angle points the arrow's way: the corner cell is black, the white
// row and column run one cell past it; the upper heads have their corner row at y, the lower
// ones at y + 1.
TEST(PictureArrow, DiagonalHeadsCornersAndLegs) {
    struct Head {
        const char* name;
        void (*draw)(int, int);
        int corner_dx, corner_dy; // the black corner cell
        int row_dy, column_dx;    // the white leg lines
        int sx, sy;               // direction of the arrow
    };
    const Head heads[] = {
        {"up-right", arrow_head_up_right, 0, 0, 1, 1, 1, 1},
        {"down-right", arrow_head_down_right, -1, 1, 0, 1, 1, -1},
        {"up-left", arrow_head_up_left, 0, 0, 1, -1, -1, 1},
        {"down-left", arrow_head_down_left, 1, 1, 0, -1, -1, -1},
    };
    const int x = 300, y = 300;
    for (const Head& h : heads) {
        clear_canvas(UNTOUCHED);
        h.draw(x, y);
        EXPECT_EQ(canvas_cell(x + h.corner_dx, y + h.corner_dy), 1) << h.name;
        // The white row and column run one cell past the corner, and nothing lies beyond them.
        EXPECT_EQ(canvas_cell(x + h.column_dx, y + h.row_dy), 0) << h.name;
        EXPECT_EQ(canvas_cell(x + h.column_dx + h.sx, y + h.row_dy), UNTOUCHED) << h.name;
        EXPECT_EQ(canvas_cell(x + h.column_dx, y + h.row_dy + h.sy), UNTOUCHED) << h.name;
        for (int i = 0; i <= 27; ++i) {
            EXPECT_EQ(canvas_cell(x + h.column_dx - i * h.sx, y + h.row_dy), 0) << h.name << i;
            EXPECT_EQ(canvas_cell(x + h.column_dx, y + h.row_dy - i * h.sy), 0) << h.name << i;
        }
        // Inside, the pattern: black where the distance from the corner is even.
        EXPECT_EQ(canvas_cell(x + h.corner_dx - 2 * h.sx, y + h.corner_dy), 1) << h.name;
        EXPECT_EQ(canvas_cell(x + h.corner_dx - h.sx, y + h.corner_dy - h.sy), 1) << h.name;
        EXPECT_EQ(canvas_cell(x + h.corner_dx - h.sx, y + h.corner_dy), 0) << h.name;
        // The gap in the white hypotenuse where the shaft enters.
        const int gx = x - 13 * h.sx, gy = y - 13 * h.sy;
        EXPECT_NE(canvas_cell(gx, gy), 0) << h.name;
    }
}

} // namespace
