// The PNG's picture drawn in bands of rows on several threads against the drawing on one
// surface, pixel for pixel.
#include "export/vector/vector_files.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Named {
    const char* name;
    Diagram diagram;
};

std::vector<Named> diagrams() {
    std::vector<Named> out;
    out.push_back({"typical", vt::typical_diagram()});
    Diagram coordinates = vt::typical_diagram();
    coordinates.show_coordinates = 1;
    coordinates.side_to_move = WHITE;
    out.push_back({"typical, coordinates, White to move", coordinates});
    out.push_back({"marks", vt::marks_diagram()});
    Diagram flipped = vt::marks_diagram();
    flipped.flipped = 1;
    flipped.show_coordinates = 1;
    flipped.side_to_move = BLACK;
    out.push_back({"marks, flipped, coordinates, Black to move", flipped});
    out.push_back({"empty board", vt::empty_diagram()});
    return out;
}

// Where the two pictures first differ and how many pixels do, "" when none does.
std::string first_difference(cairo_surface_t* a, cairo_surface_t* b) {
    const int side = cairo_image_surface_get_width(a), stride = cairo_image_surface_get_stride(a);
    std::string first;
    int count = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint32_t p, q;
            std::memcpy(&p, cairo_image_surface_get_data(a) + y * stride + 4 * x, 4);
            std::memcpy(&q, cairo_image_surface_get_data(b) + y * stride + 4 * x, 4);
            if (p == q) continue;
            if (count++ == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d, %d): %08x against %08x", x, y, p, q);
                first = text;
            }
        }
    return count ? first + ", " + std::to_string(count) + " pixels" : first;
}

void expect_split_matches_one_surface(const Diagram& d, VectorStyle style, int side,
                                      const std::vector<int>& tops, cairo_surface_t* whole) {
    cairo_surface_t* banded = draw_png_picture(d, style, side, tops);
    ASSERT_NE(banded, nullptr);
    EXPECT_EQ(first_difference(whole, banded), "") << tops.size() << " bands";
    cairo_surface_destroy(banded);
}

// The split png_bytes uses, and every other band of it joined, give what one surface gives over
// squares, highlights, the frame, figures, arrows of every colour, labels and the side mark.
TEST(PngBands, SplitAtTheSquaresDrawsThePixelsOfOneSurface) {
    for (const Named& n : diagrams())
        for (const VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT})
            for (const int side : {16, 17, 97, 191, 192, 333, 800, 801, 2000}) {
                SCOPED_TRACE(testing::Message()
                             << n.name << ", print " << (style == VectorStyle::PRINT) << ", "
                             << side << " px");
                cairo_surface_t* whole = draw_png_picture(n.diagram, style, side, {0});
                ASSERT_NE(whole, nullptr);
                const std::vector<int> tops = png_picture_bands(n.diagram, side);
                expect_split_matches_one_surface(n.diagram, style, side, tops, whole);
                std::vector<int> fewer;
                for (std::size_t i = 0; i < tops.size(); i += 2) fewer.push_back(tops[i]);
                expect_split_matches_one_surface(n.diagram, style, side, fewer, whole);
                cairo_surface_destroy(whole);
            }
}

// Without figures any split is exact, bands of a few rows too: the band edges then cross every
// square, highlight, arrow and label.
TEST(PngBands, WithoutFiguresAnySplitDrawsThePixelsOfOneSurface) {
    for (Named n : diagrams()) {
        n.diagram.squares = Squares{};
        for (const VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT})
            for (const int side : {97, 333, 800}) {
                SCOPED_TRACE(testing::Message()
                             << n.name << " without figures, print "
                             << (style == VectorStyle::PRINT) << ", " << side << " px");
                cairo_surface_t* whole = draw_png_picture(n.diagram, style, side, {0});
                ASSERT_NE(whole, nullptr);
                std::vector<int> tops;
                for (int top = 0; top < side; top += 3 + top % 5) tops.push_back(top);
                expect_split_matches_one_surface(n.diagram, style, side, tops, whole);
                cairo_surface_destroy(whole);
            }
    }
}

// A small picture stays on one surface; from 192 px each row of squares is a band, its top on
// the row its upper edge snaps to.
TEST(PngBands, SplitFollowsTheSquares) {
    const Diagram d = vt::typical_diagram();
    EXPECT_EQ(png_picture_bands(d, 191), std::vector<int>{0});
    EXPECT_EQ(png_picture_bands(d, 592), (std::vector<int>{0, 80, 152, 224, 296, 368, 440, 512}));
    EXPECT_EQ(png_picture_bands(d, 800).size(), 8u);
}

} // namespace
