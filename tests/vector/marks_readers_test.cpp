// The marks as other programs draw our SVG and PDF: rsvg-convert and pdftoppm show each
// highlight and each arrow in the colour or the grey treatment the PNG has.
#include "core/board_geometry.h"
#include "export/vector/vector_files.h"
#include "tests/support/test_support.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int SIDE = 800;

struct Mean {
    double r, g, b;
};

// The mean colour of the pixels in the box, given in layout units of a diagram without
// coordinates.
Mean mean_in(const vt::Pixels& p, double left, double top, double right, double bottom) {
    const double scale = SIDE / vector_diagram_side(false);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y)
        for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale); ++x) {
            const std::uint32_t v = p.at(x, y);
            r += (v >> 16) & 255;
            g += (v >> 8) & 255;
            b += v & 255;
            ++n;
        }
    return {r / n, g / n, b / n};
}

// Boxes where the marks of the marks diagram lie: by each highlighted square's top edge (its
// print frame or the colour's fill), and along each file arrow's shaft on ranks 4 and 5.
struct Box {
    std::string what;
    double left, top, right, bottom;
};
std::vector<Box> mark_boxes(const Diagram& d) {
    const VectorLayout l = vector_layout(false);
    std::vector<Box> boxes;
    for (const Highlight& h : d.highlights) {
        const int c = view_column(file_of(h.square), d.flipped);
        const int r = view_row(rank_of(h.square), d.flipped);
        const double x0 = l.x_edges[c], y0 = l.y_edges[7 - r];
        boxes.push_back(
            {"highlight " + square_name(h.square), x0 + 1, y0 + 1, x0 + VECTOR_SQUARE - 1, y0 + 4});
    }
    for (int file = 0; file < 5; ++file) {
        const double x = layout_centre_x(l, file);
        boxes.push_back({"arrow on file " + std::string(1, char('a' + file)), x - 2,
                         l.y_edges[3] + 4, x + 2, l.y_edges[5] - 4});
    }
    return boxes;
}

TEST(VectorMarksReaders, RsvgAndPdftoppmShowTheMarksAsThePng) {
    test::TempDir dir;
    const Diagram d = vt::marks_diagram();
    for (VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT}) {
        SCOPED_TRACE(VECTOR_STYLE_WORDS[static_cast<int>(style)]);
        const vt::Pixels png = vt::decode_png(png_bytes(d, style, SIDE));
        Diagram bare = d;
        bare.arrows.clear();
        bare.highlights.clear();
        const vt::Pixels unmarked = vt::decode_png(png_bytes(bare, style, SIDE));
        for (const Box& box : mark_boxes(d)) {
            const Mean a = mean_in(png, box.left, box.top, box.right, box.bottom);
            const Mean b = mean_in(unmarked, box.left, box.top, box.right, box.bottom);
            EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30)
                << box.what << " shows in the PNG";
        }
        for (const vt::ReaderPicture& read : vt::read_back_svg_and_pdf(
                 svg_bytes(d, style, SIDE), pdf_bytes(d, style, SIDE), SIDE, dir.path())) {
            SCOPED_TRACE(read.reader);
            ASSERT_EQ(read.pixels.width, SIDE);
            ASSERT_EQ(read.pixels.height, SIDE);
            for (const Box& box : mark_boxes(d)) {
                const Mean want = mean_in(png, box.left, box.top, box.right, box.bottom);
                const Mean got = mean_in(read.pixels, box.left, box.top, box.right, box.bottom);
                EXPECT_NEAR(got.r, want.r, 12) << box.what;
                EXPECT_NEAR(got.g, want.g, 12) << box.what;
                EXPECT_NEAR(got.b, want.b, 12) << box.what;
            }
        }
    }
}

} // namespace
