#include "export/picture/canvas.h"
#include "export/picture/labels.h"
#include "tests/picture/picture_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::clear_canvas;

struct Label {
    char name;
    void (*draw)(int, int);
    int width, height;
    int first_column; // the f leaves its columns 0 and 1 empty
};

// Sizes measured from the origin, as the artwork was drawn.
const Label labels[] = {
    {'a', glyph_label_a, 18, 19, 0}, {'b', glyph_label_b, 18, 28, 0},
    {'c', glyph_label_c, 16, 19, 0}, {'d', glyph_label_d, 19, 30, 0},
    {'e', glyph_label_e, 18, 19, 0}, {'f', glyph_label_f, 18, 32, 2},
    {'g', glyph_label_g, 17, 29, 0}, {'h', glyph_label_h, 17, 30, 0},
    {'1', glyph_label_1, 9, 26, 0},  {'2', glyph_label_2, 15, 26, 0},
    {'3', glyph_label_3, 16, 26, 0}, {'4', glyph_label_4, 19, 27, 0},
    {'5', glyph_label_5, 17, 26, 0}, {'6', glyph_label_6, 17, 26, 0},
    {'7', glyph_label_7, 20, 26, 0}, {'8', glyph_label_8, 17, 26, 0},
};

// Each glyph fills exactly its box: black cells on its first and last rows and columns, none
// outside; it only adds black, and drawing it twice changes nothing.
TEST(LabelGlyphs, SizesBlackOnlyAndIdempotent) {
    const int x0 = 200, y0 = 300;
    for (const Label& label : labels) {
        clear_canvas(2);
        label.draw(x0, y0);
        EXPECT_EQ(label_origin_x, x0);
        EXPECT_EQ(label_origin_y, y0);
        EXPECT_EQ(test::count_cells(0), 0) << label.name << " drew white";
        int x_min = CANVAS_SIDE, x_max = -1, y_min = CANVAS_SIDE, y_max = -1;
        for (const test::Cell& c : test::black_cells()) {
            x_min = std::min(x_min, c.first);
            x_max = std::max(x_max, c.first);
            y_min = std::min(y_min, c.second);
            y_max = std::max(y_max, c.second);
        }
        EXPECT_EQ(x_min, x0 + label.first_column) << label.name;
        EXPECT_EQ(x_max, x0 + label.width - 1) << label.name;
        EXPECT_EQ(y_min, y0) << label.name;
        EXPECT_EQ(y_max, y0 + label.height - 1) << label.name;

        const auto once = test::black_cells();
        label.draw(x0, y0);
        EXPECT_EQ(test::black_cells(), once) << label.name;
    }
}

// A few rows that tell the glyphs apart: the g's bowl starts at its row 10, the foot of the 1
// spans its whole width, the 7's top row is its widest.
TEST(LabelGlyphs, TellingRows) {
    auto row = [](void (*draw)(int, int), int r) {
        clear_canvas();
        draw(100, 100);
        std::vector<int> columns;
        for (int a = 0; a < 25; ++a)
            if (canvas_cell(100 + a, 100 + r)) columns.push_back(a);
        return columns;
    };
    EXPECT_EQ(row(glyph_label_g, 9), (std::vector<int>{13, 14, 15}));
    EXPECT_EQ(row(glyph_label_g, 10), (std::vector<int>{5, 6, 7, 8, 9, 13, 14, 15}));
    EXPECT_EQ(row(glyph_label_1, 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(row(glyph_label_1, 19), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(row(glyph_label_7, 25).size(), 20u);
    EXPECT_EQ(row(glyph_label_a, 0), (std::vector<int>{5, 6, 7, 8, 9, 10, 15, 16, 17}));
    EXPECT_EQ(row(glyph_label_e, 9), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(LabelGlyphs, LabelRunCountsFromTheOrigin) {
    clear_canvas();
    label_origin_x = 40;
    label_origin_y = 50;
    label_run(3, 2, 4);
    std::set<test::Cell> expected = {{42, 53}, {43, 53}, {44, 53}};
    EXPECT_EQ(test::black_cells(), expected);
}

} // namespace
