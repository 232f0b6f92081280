/*
 * Draws the black rook, dot and cross into the one shared canvas and reads the cells back as white
 * (0), black (1) or never written. A table test checks each glyph's bounding box through
 * extent_of, and the other tests look at single cells by their offset from the glyph's origin.
 * Drawings stay in the canvas until it is cleared, so each drawing starts from a clear_canvas
 * call.
 */
#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"
#include "tests/picture/picture_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::clear_canvas;

// Differs from both colours a glyph writes, so a cell painted white can be told from one left
// alone.
constexpr std::uint8_t UNTOUCHED = 2;

// Offsets count from the glyph's origin. The extremes start inverted, so the first written cell
// sets all four; a glyph that writes nothing leaves 1000 and -1000, which match no table row.
struct Extent {
    int dx_min = 1000, dx_max = -1000, dy_min = 1000, dy_max = -1000;
    int white = 0, black = 0;
};

Extent extent_of(void (*glyph)(int, int), int x0, int y0) {
    clear_canvas(UNTOUCHED);
    glyph(x0, y0);
    Extent e;
    for (int x = 0; x < CANVAS_SIDE; ++x)
        for (int y = 0; y < CANVAS_SIDE; ++y) {
            std::uint8_t v = canvas_cell(x, y);
            if (v == UNTOUCHED) continue;
            e.dx_min = std::min(e.dx_min, x - x0);
            e.dx_max = std::max(e.dx_max, x - x0);
            e.dy_min = std::min(e.dy_min, y - y0);
            e.dy_max = std::max(e.dy_max, y - y0);
            (v ? e.black : e.white) += 1;
        }
    return e;
}

// The cells each glyph writes, its white border included.
TEST(FixedGlyphs, RangesAndCounts) {
    const struct {
        const char* name;
        void (*glyph)(int, int);
        int dx_min, dx_max, dy_min, dy_max;
        int touched, black; // -1: not pinned down
    } cases[] = {
        {"black rook", glyph_black_rook, 4, 67, 3, 69, -1, -1},
        {"dot", glyph_dot, 20, 52, 20, 52, 833, 477},
        {"cross", glyph_cross, 19, 54, 20, 53, -1, -1},
    };
    for (const auto& c : cases) {
        // Squares are 72 cells wide and start at cell 9, so this origin is column 2, row 3: 9 + 2
        // * 72 = 153 and 9 + 3 * 72 = 225.
        Extent e = extent_of(c.glyph, 153, 225);
        EXPECT_EQ(e.dx_min, c.dx_min) << c.name;
        EXPECT_EQ(e.dx_max, c.dx_max) << c.name;
        EXPECT_EQ(e.dy_min, c.dy_min) << c.name;
        EXPECT_EQ(e.dy_max, c.dy_max) << c.name;
        // A touched of -1 skips both counts. For the dot, 833 written cells less 477 black ones
        // leave 356 white.
        if (c.touched >= 0) {
            EXPECT_EQ(e.white + e.black, c.touched) << c.name;
            EXPECT_EQ(e.black, c.black) << c.name;
        }
    }
}

// The rook's outline: its white border four cells wide beside the base, its embrasures and
// the white cells that round them off, and the small top.
TEST(FixedGlyphs, BlackRookDetails) {
    const int x0 = 225, y0 = 81;
    clear_canvas(UNTOUCHED);
    glyph_black_rook(x0, y0);
    auto at = [&](int dx, int dy) { return canvas_cell(x0 + dx, y0 + dy); };
    for (int dx = 4; dx <= 8; ++dx) EXPECT_EQ(at(dx, 10), 0) << dx;
    for (int dx = 9; dx <= 62; ++dx) EXPECT_EQ(at(dx, 10), 1) << dx;
    // One cell outside the 4 to 67 range of the table, on either side.
    EXPECT_EQ(at(3, 10), UNTOUCHED);
    EXPECT_EQ(at(68, 10), UNTOUCHED);
    for (int dx = 22; dx <= 50; ++dx) EXPECT_EQ(at(dx, 25), 0) << dx; // lower white band
    for (int dx = 25; dx <= 28; ++dx) EXPECT_EQ(at(dx, 62), 0) << dx; // left embrasure
    for (int dx = 43; dx <= 46; ++dx) EXPECT_EQ(at(dx, 62), 0) << dx; // right embrasure
    EXPECT_EQ(at(29, 64), 0);
    EXPECT_EQ(at(42, 64), 0);
    EXPECT_EQ(at(29, 63), 1);
    EXPECT_EQ(at(36, 64), 1);
    for (int dx = 30; dx <= 41; ++dx) EXPECT_EQ(at(dx, 65), 1) << dx;
    EXPECT_EQ(at(26, 65), 0);
    EXPECT_EQ(at(45, 65), 0);
    EXPECT_EQ(at(36, 69), 0);
    EXPECT_EQ(at(36, 70), UNTOUCHED);
}

// On a hatched square the hatching stays wherever the glyph writes nothing.
TEST(FixedGlyphs, HatchingShowsAroundTheFigure) {
    for (void (*glyph)(int, int) : {glyph_black_rook, glyph_dot, glyph_cross}) {
        clear_canvas(UNTOUCHED);
        glyph(81, 81);
        // Serves as the mask of written cells. It has to be a copy, because the next clear
        // overwrites the canvas.
        std::vector<std::uint8_t> alone(canvas, canvas + CANVAS_SIDE * CANVAS_SIDE);
        clear_canvas();
        canvas_hatch_square(81, 81);
        std::vector<std::uint8_t> hatch(canvas, canvas + CANVAS_SIDE * CANVAS_SIDE);
        glyph(81, 81);
        for (int i = 0; i < CANVAS_SIDE * CANVAS_SIDE; ++i)
            ASSERT_EQ(canvas[i], alone[i] == UNTOUCHED ? hatch[i] : alone[i]) << i;
    }
}

TEST(FixedGlyphs, DotIsARingAroundADisc) {
    clear_canvas(UNTOUCHED);
    glyph_dot(9, 9);
    // The middle of the square at origin 9: 9 + 72 / 2 = 45.
    const int cx = 45, cy = 45;
    EXPECT_EQ(canvas_cell(cx, cy + 12), 1);
    for (int dy = 13; dy <= 16; ++dy) EXPECT_EQ(canvas_cell(cx, cy + dy), 0) << dy;
    EXPECT_EQ(canvas_cell(cx, cy + 17), UNTOUCHED);
    EXPECT_EQ(canvas_cell(cx - 16, cy), 0);
    EXPECT_EQ(canvas_cell(cx - 16, cy + 1), UNTOUCHED);
}

// The rising stroke is drawn last, over the falling one, and both lie on white bands.
TEST(FixedGlyphs, CrossStrokes) {
    clear_canvas(UNTOUCHED);
    const int x0 = 9, y0 = 81;
    glyph_cross(x0, y0);
    for (int d = 24; d <= 48; ++d) EXPECT_EQ(canvas_cell(x0 + d, y0 + d), 1) << d;
    // Mirrors the rising stroke within the 72-cell square: d = 26 gives offset (26, 46). The
    // strokes meet at (36, 36).
    for (int d = 26; d <= 46; ++d) EXPECT_EQ(canvas_cell(x0 + d, y0 + 72 - d), 1) << d;
    EXPECT_EQ(canvas_cell(x0 + 22, y0 + 22), 0);
    EXPECT_EQ(canvas_cell(x0 + 50, y0 + 50), 0);
    EXPECT_EQ(canvas_cell(x0 + 36, y0 + 72 - 36 + 3), 0);
}

} // namespace
