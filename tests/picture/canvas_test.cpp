/*
 * Checks the canvas drawing operations cell by cell, first against known cells, counts and
 * formulas in the byte canvas, then by comparing the bit canvas with the byte canvas. The canvases
 * are shared global state, so a test that draws first fills the canvas with a known background. A
 * background of 2 is neither white (0) nor black (1), so it also shows which cells an operation
 * left alone. The comparison test runs the same calls in both canvases and relies on the earlier
 * tests for the byte canvas being right. The last test checks the slope and intercept arithmetic
 * by itself, without drawing.
 */
#include "export/picture/canvas.h"
#include "tests/picture/picture_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::black_cells;
using test::Cell;
using test::clear_canvas;

// The lines whose cells are known to the cell, including the single-precision tie at x = 105.
TEST(CanvasLine, SetsExactlyTheKnownCells) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<Cell> cells;
    };
    // A shallow line has one cell per column and a steep one has one per row: from (100, 100) to
    // (102, 105), row 102 lies at x = 100.8 and takes column 101. On the line of slope 0.7, x =
    // 105 falls halfway, at 103.5, and the lower row 103 is expected. Swapping the end points must
    // not change the cells, which is why these lines appear in both directions.
    const std::vector<Case> cases = {
        {100,
         100,
         110,
         107,
         {{100, 100},
          {101, 101},
          {102, 101},
          {103, 102},
          {104, 103},
          {105, 103},
          {106, 104},
          {107, 105},
          {108, 106},
          {109, 106},
          {110, 107}}},
        {110,
         107,
         100,
         100,
         {{100, 100},
          {101, 101},
          {102, 101},
          {103, 102},
          {104, 103},
          {105, 103},
          {106, 104},
          {107, 105},
          {108, 106},
          {109, 106},
          {110, 107}}},
        {100,
         100,
         102,
         105,
         {{100, 100}, {100, 101}, {101, 102}, {101, 103}, {102, 104}, {102, 105}}},
        {102,
         105,
         100,
         100,
         {{100, 100}, {100, 101}, {101, 102}, {101, 103}, {102, 104}, {102, 105}}},
        {50, 60, 50, 55, {{50, 55}, {50, 56}, {50, 57}, {50, 58}, {50, 59}, {50, 60}}},
        {10, 10, 13, 13, {{10, 10}, {11, 11}, {12, 12}, {13, 13}}},
        {13, 10, 10, 13, {{10, 13}, {11, 12}, {12, 11}, {13, 10}}},
    };
    for (const Case& c : cases) {
        clear_canvas();
        canvas_line(c.x1, c.y1, c.x2, c.y2, 1);
        // A set ignores drawing order, and comparing it with all the black cells also catches
        // stray cells elsewhere on the canvas.
        std::set<Cell> expected(c.cells.begin(), c.cells.end());
        EXPECT_EQ(black_cells(), expected)
            << "line (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
    }
}

TEST(CanvasLine, WritesTheValueGiven) {
    clear_canvas(1);
    canvas_line(20, 20, 30, 25, 0);
    // Columns 20 to 30 are 11, with one cell in each, both ends included.
    EXPECT_EQ(test::count_cells(0), 11);
}

TEST(CanvasDisc, CountsAndColumns) {
    const struct {
        int radius;
        // The counts follow from columns whose half-height is the square root of r² - dx², rounded
        // to nearest. For radius 12 the half-heights at dx = 1 to 12 add up to 107, so the disc
        // has 25 + 2 * (2 * 107 + 12) = 477 cells.
        int cells;
    } cases[] = {{12, 477}, {16, 833}, {0, 1}};
    for (const auto& c : cases) {
        clear_canvas();
        canvas_disc(300, 300, c.radius, 1);
        EXPECT_EQ(test::count_cells(1), c.cells) << "radius " << c.radius;
    }
    clear_canvas();
    canvas_disc(300, 300, 12, 1);
    auto column = [](int x) {
        std::vector<int> rows;
        for (int y = 0; y < CANVAS_SIDE; ++y)
            if (canvas_cell(x, y)) rows.push_back(y);
        return rows;
    };
    EXPECT_EQ(column(300).front(), 288);
    EXPECT_EQ(column(300).back(), 312);
    // At dx = 11 the half-height is the root of 144 - 121, about 4.8, which rounds to 5 and gives
    // rows 295 to 305. A plain test of dx² + dy² <= 144 would stop at 4, so changing to it would
    // alter the shape.
    EXPECT_EQ(column(289).front(), 295);
    EXPECT_EQ(column(289).back(), 305);
    EXPECT_EQ(column(311).front(), 295);
    EXPECT_EQ(column(311).back(), 305);
    EXPECT_EQ(column(288), std::vector<int>{300});
    EXPECT_EQ(column(312), std::vector<int>{300});
    EXPECT_TRUE(column(287).empty());
}

TEST(CanvasHatchSquare, StripesCornersAndCount) {
    clear_canvas();
    const int x0 = 81, y0 = 153;
    canvas_hatch_square(x0, y0);
    // 1483 is the number of cells in a 72 by 72 square where dy - dx leaves 0 (742 cells) or 1
    // (741 cells) modulo 7. Together with the loop below, which allows black on those cells only,
    // this fixes the whole pattern.
    EXPECT_EQ(test::count_cells(1), 1483);
    std::vector<int> bottom;
    for (int dx = 0; dx < 72; ++dx)
        if (canvas_cell(x0 + dx, y0)) bottom.push_back(dx);
    EXPECT_EQ(std::vector<int>(bottom.begin(), bottom.begin() + 7),
              (std::vector<int>{0, 6, 7, 13, 14, 20, 21}));
    EXPECT_EQ(canvas_cell(x0, y0 + 71), 1);
    EXPECT_EQ(canvas_cell(x0 + 71, y0 + 71), 1);
    EXPECT_EQ(canvas_cell(x0 + 71, y0), 0);
    // Every black cell is inside the square and on a stripe.
    for (const Cell& c : black_cells()) {
        int dx = c.first - x0, dy = c.second - y0;
        ASSERT_TRUE(dx >= 0 && dx <= 71 && dy >= 0 && dy <= 71);
        // The remainder of a negative number is negative or zero in C++, so 7 is added before the
        // second remainder: dx = 6, dy = 0 gives -6, then 1, which is on a stripe.
        int m = ((dy - dx) % 7 + 7) % 7;
        ASSERT_TRUE(m == 0 || m == 1) << dx << ", " << dy;
    }
}

TEST(CanvasHatchSquare, KeepsCellsBetweenStripes) {
    clear_canvas(2);
    canvas_hatch_square(9, 9);
    // Here dx = 71 and dy = 0, so dy - dx leaves 6 modulo 7: a gap between stripes, which must
    // keep the background instead of turning white.
    EXPECT_EQ(canvas_cell(9 + 71, 9), 2);
    EXPECT_EQ(canvas_cell(9, 9), 1);
    EXPECT_EQ(canvas_cell(8, 9), 2);
}

// Margins: white up to four cells at each end, never at x_cell, at most up to x_cell + 72.
TEST(CanvasOutlinedHline, MarginsStayInsideTheSquareAndItsRightNeighbour) {
    const int x_cell = 153, y = 200;
    // The first run is clipped at both ends: four cells to the left of dx = 2 would reach dx = -2
    // but stop at 1, and on the right 70 to 73 stop at 72. The second run lies far enough inside
    // to get all four cells on each side.
    const struct {
        int from, to;
        int white_from, white_to; // left margin
        int white_right_from, white_right_to;
    } cases[] = {
        {x_cell + 2, x_cell + 69, x_cell + 1, x_cell + 1, x_cell + 70, x_cell + 72},
        {x_cell + 30, x_cell + 40, x_cell + 26, x_cell + 29, x_cell + 41, x_cell + 44},
    };
    for (const auto& c : cases) {
        clear_canvas(2);
        canvas_outlined_hline(y, c.from, c.to, x_cell);
        for (int x = x_cell - 2; x <= x_cell + 80; ++x) {
            int expected = 2;
            if (x >= c.white_from && x <= c.white_to) expected = 0;
            if (x >= c.white_right_from && x <= c.white_right_to) expected = 0;
            if (x >= c.from && x <= c.to) expected = 1;
            EXPECT_EQ(canvas_cell(x, y), expected)
                << "run " << c.from - x_cell << ".." << c.to - x_cell << ", dx " << x - x_cell;
        }
        EXPECT_EQ(canvas_cell(x_cell + 35, y + 1), 2);
        EXPECT_EQ(canvas_cell(x_cell + 35, y - 1), 2);
    }
}

TEST(CanvasPatterns, DependOnAbsoluteParity) {
    clear_canvas(2);
    canvas_dotted_hline(10, 3, 6);
    EXPECT_EQ(canvas_cell(3, 10), 1);
    EXPECT_EQ(canvas_cell(4, 10), 0);
    EXPECT_EQ(canvas_cell(5, 10), 1);
    EXPECT_EQ(canvas_cell(6, 10), 0);
    EXPECT_EQ(canvas_cell(2, 10), 2);
    EXPECT_EQ(canvas_cell(7, 10), 2);

    clear_canvas(2);
    canvas_dotted_vline(10, 3, 6);
    EXPECT_EQ(canvas_cell(10, 3), 1);
    EXPECT_EQ(canvas_cell(10, 4), 0);
    EXPECT_EQ(canvas_cell(10, 6), 0);
    EXPECT_EQ(canvas_cell(10, 7), 2);

    // Checker with 0 is the opposite phase of checker with 1; stipple 1 blackens the same cells
    // as checker 1 and leaves the even cells alone.
    for (int x = 40; x <= 50; ++x)
        for (int y = 60; y <= 65; ++y) {
            clear_canvas(2);
            canvas_checker_rect(40, 60, 50, 65, 1);
            std::uint8_t one = canvas_cell(x, y);
            // No clearing is needed before this call because a checker writes both colours and so
            // replaces the first one entirely. The stipple below does need a fresh background,
            // since it leaves half of the cells as they were.
            canvas_checker_rect(40, 60, 50, 65, 0);
            std::uint8_t zero = canvas_cell(x, y);
            clear_canvas(2);
            canvas_stipple_rect(40, 60, 50, 65, 1);
            std::uint8_t stipple = canvas_cell(x, y);
            ASSERT_EQ(one, (x + y) % 2);
            ASSERT_EQ(zero, 1 - one);
            ASSERT_EQ(stipple, one ? 1 : 2);
        }
    clear_canvas(2);
    canvas_stipple_rect(40, 60, 50, 65, 1);
    EXPECT_EQ(canvas_cell(39, 60), 2);
    EXPECT_EQ(canvas_cell(51, 61), 2);
    EXPECT_EQ(canvas_cell(41, 66), 2);
}

TEST(CanvasRuns, InclusiveRangesAndEmptyWhenReversed) {
    clear_canvas();
    canvas_hline(5, 10, 12, 1);
    canvas_vline(20, 7, 8, 1);
    canvas_fill_rect(30, 30, 31, 32, 1);
    // Both this run and the rectangle after it end before they start, so neither may add a cell to
    // the expected set.
    canvas_hline(40, 12, 10, 1);
    canvas_fill_rect(50, 50, 49, 52, 1);
    std::set<Cell> expected = {{10, 5},  {11, 5},  {12, 5},  {20, 7},  {20, 8}, {30, 30},
                               {30, 31}, {30, 32}, {31, 30}, {31, 31}, {31, 32}};
    EXPECT_EQ(black_cells(), expected);
    // Cell (x, y) is the byte y + 630 x: a picture column is contiguous.
    EXPECT_EQ(canvas[5 + CANVAS_SIDE * 10], 1);
    EXPECT_EQ(canvas[7 + CANVAS_SIDE * 20], 1);
}

// Every operation writes the same cells in the bit canvas as in the byte canvas, the byte
// canvas's tests above being the reference: random places, lengths (reversed and empty ones too)
// and values, over the same random picture in both.
TEST(CanvasBits, EveryOperationWritesTheCellsOfTheByteCanvas) {
    std::mt19937 random(630);
    // Both limits are included. The generator has a fixed seed, so a failing round comes back with
    // the same numbers on the next run.
    auto any = [&](int from, int to) {
        return from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1));
    };
    struct Operation {
        const char* name;
        std::function<void(int, int, int, int, std::uint8_t)> draw; // x, y, w, h, value
    };
    // Each entry turns the same five numbers into valid arguments and ignores those it has no use
    // for. An extent of 0 means a single cell, while -1 and -2 give reversed runs. The line
    // subtracts 40 from h so that it can fall as well as rise, and the disc keeps its radius below
    // 30 so that it stays on the canvas.
    const Operation operations[] = {
        {"hline", [](int x, int y, int w, int, std::uint8_t v) { canvas_hline(y, x, x + w, v); }},
        {"vline", [](int x, int y, int, int h, std::uint8_t v) { canvas_vline(x, y, y + h, v); }},
        {"fill_rect", [](int x, int y, int w, int h,
                         std::uint8_t v) { canvas_fill_rect(x, y, x + w, y + h, v); }},
        {"dotted_hline",
         [](int x, int y, int w, int, std::uint8_t) { canvas_dotted_hline(y, x, x + w); }},
        {"dotted_vline",
         [](int x, int y, int, int h, std::uint8_t) { canvas_dotted_vline(x, y, y + h); }},
        {"stipple_rect", [](int x, int y, int w, int h,
                            std::uint8_t v) { canvas_stipple_rect(x, y, x + w, y + h, v); }},
        {"checker_rect", [](int x, int y, int w, int h,
                            std::uint8_t v) { canvas_checker_rect(x, y, x + w, y + h, v); }},
        {"diagonal", [](int x, int y, int w, int h,
                        std::uint8_t) { canvas_diagonal(x, x + w, y, y + h, y - x + h / 2); }},
        {"hatch_square", [](int x, int y, int, int, std::uint8_t) { canvas_hatch_square(x, y); }},
        {"outlined_hline", [](int x, int y, int w, int,
                              std::uint8_t) { canvas_outlined_hline(y, x + 5, x + 5 + w, x); }},
        {"line", [](int x, int y, int w, int h,
                    std::uint8_t v) { canvas_line(x, y, x + w, y + h - 40, v); }},
        {"disc",
         [](int x, int y, int, int h, std::uint8_t v) { canvas_disc(x + 40, y + 40, h % 30, v); }},
    };
    auto cells_of_bits = [] {
        std::vector<std::uint8_t> cells(sizeof canvas);
        for (int x = 0; x < CANVAS_SIDE; ++x)
            for (int y = 0; y < CANVAS_SIDE; ++y) {
                const int i = canvas_bit_index(x);
                // Pixels are packed from the highest bit down and a set bit is white: index 10 is
                // mask 0x20 of byte 1. The result uses the byte canvas's order and its values 0
                // and 1, so the two can be compared directly.
                const bool white = canvas_bit_row(y)[i >> 3] & (0x80 >> (i & 7));
                cells[static_cast<std::size_t>(y + CANVAS_SIDE * x)] = white ? 0 : 1;
            }
        return cells;
    };
    for (const Operation& operation : operations) {
        for (int n = 0; n < 40; ++n) {
            SCOPED_TRACE(std::string(operation.name) + " " + std::to_string(n));
            const int x = any(10, 500), y = any(50, 500), w = any(-2, 80), h = any(-2, 80);
            const auto value = static_cast<std::uint8_t>(random() % 2);
            for (int c = 0; c < CANVAS_SIDE; ++c)
                for (int r = 0; r < CANVAS_SIDE; ++r) {
                    // Two of every five steps are black, and n shifts the phase between rounds.
                    // Both canvases are refilled each time, so a cell wrongly written or wrongly
                    // skipped shows against either colour.
                    const bool black = (c * 7 + r * 13 + n) % 5 < 2;
                    canvas_cell(c, r) = black;
                    const int i = canvas_bit_index(c);
                    std::uint8_t& byte = canvas_bit_row(r)[i >> 3];
                    byte = static_cast<std::uint8_t>(black ? byte & ~(0x80 >> (i & 7))
                                                           : byte | (0x80 >> (i & 7)));
                }
            operation.draw(x, y, w, h, value);
            {
                // While this object lives, the drawing calls go to the bit canvas. The inner block
                // ends its life before the next round, whose first draw must reach the byte canvas
                // again.
                DrawingBits bits;
                operation.draw(x, y, w, h, value);
            }
            ASSERT_TRUE(cells_of_bits() ==
                        std::vector<std::uint8_t>(canvas, canvas + sizeof canvas));
        }
    }
}

TEST(LineCoefficients, SinglePrecisionSlopeAndIntercept) {
    float slope = 0, intercept = 0;
    line_coefficients(100, 100, 110, 107, slope, intercept);
    EXPECT_EQ(slope, 0.7f);
    // The product is taken in double and only the result is narrowed to float, giving about
    // 30.0000019. A product rounded to float would be 70 and the intercept exactly 30, which the
    // next check rules out.
    EXPECT_EQ(intercept, static_cast<float>(100 - 100 * static_cast<double>(0.7f)));
    EXPECT_NE(static_cast<double>(intercept), 30.0);
    line_coefficients(5, 3, 5, 90, slope, intercept);
    // A vertical line has no finite slope, so it gets this fixed large slope and a zero intercept
    // instead of a division by zero.
    EXPECT_EQ(slope, 10000000.0f);
    EXPECT_EQ(intercept, 0.0f);
    line_coefficients(258, 192, 330, 336, slope, intercept);
    EXPECT_EQ(slope, 2.0f);
    EXPECT_EQ(intercept, -324.0f);
}

} // namespace
