// The vector figures as a reader sees them: the rooks' outlines at a large size, and the ink of
// each black figure beside its siblings' at the sizes pictures are made.
#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "export/vector/pieces.h"
#include "export/vector/vector_files.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One figure alone, filling a white square of side pixels.
vt::Pixels figure(int kind, int side) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, side / VECTOR_SQUARE_UNITS, side / VECTOR_SQUARE_UNITS);
    draw_piece_figure(cr, kind, 0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    vt::Pixels p;
    p.width = p.height = side;
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        p.argb.insert(p.argb.end(), row, row + side);
    }
    cairo_surface_destroy(s);
    return p;
}

bool inked(const vt::Pixels& p, int x, int y) {
    return p.grey(x, y) < 128;
}

// The outline seen from one side: for each row (or column) the first inked pixel from that side,
// -1 where there is none.
std::vector<int> profile(const vt::Pixels& p, bool rows, bool from_far_side) {
    std::vector<int> first;
    for (int i = 0; i < p.height; ++i) {
        int found = -1;
        for (int k = 0; k < p.width && found < 0; ++k) {
            const int j = from_far_side ? p.width - 1 - k : k;
            if (rows ? inked(p, j, i) : inked(p, i, j)) found = k;
        }
        first.push_back(found);
    }
    return first;
}

// Whether a profile climbs in a staircase, as a figure traced from cells does: flat runs, each
// one to two units out from the one before, twice in a row, with at most three units between.
// A smooth slope moves a pixel or two at a time; a crenel goes out and back.
bool has_staircase(const std::vector<int>& first, double unit) {
    struct Flat {
        int at, from, length;
    };
    std::vector<Flat> flats;
    for (std::size_t i = 0; i < first.size();) {
        std::size_t j = i;
        while (j < first.size() && first[j] == first[i]) ++j;
        if (first[i] >= 0 && j - i >= 2)
            flats.push_back({first[i], static_cast<int>(i), static_cast<int>(j - i)});
        i = j;
    }
    auto a_step = [&](int v) { return std::abs(v) >= 0.75 * unit && std::abs(v) <= 2.5 * unit; };
    for (std::size_t i = 2; i < flats.size(); ++i) {
        const int rise = flats[i - 1].at - flats[i - 2].at, next = flats[i].at - flats[i - 1].at;
        if (a_step(rise) && a_step(next) && (rise > 0) == (next > 0) &&
            flats[i - 1].length <= 3 * unit)
            return true;
    }
    return false;
}

// Rows from the figure's top ink to its bottom ink.
int ink_height(const vt::Pixels& p) {
    int top = -1, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (inked(p, x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
    return bottom - top + 1;
}

// A square of a 2000-pixel diagram.
constexpr int LARGE_SQUARE = 2000 * 72 / 592;

TEST(VectorFigures, RooksAreSmoothAndOfOneHeight) {
    const double unit = LARGE_SQUARE / VECTOR_SQUARE_UNITS;
    for (int kind : {WHITE_ROOK, BLACK_ROOK}) {
        const vt::Pixels p = figure(kind, LARGE_SQUARE);
        for (bool rows : {true, false})
            for (bool far_side : {false, true})
                EXPECT_FALSE(has_staircase(profile(p, rows, far_side), unit))
                    << (kind == WHITE_ROOK ? "white" : "black") << " rook, seen from the "
                    << (rows ? (far_side ? "right" : "left") : (far_side ? "bottom" : "top"));
    }
    const int white = ink_height(figure(WHITE_ROOK, LARGE_SQUARE));
    const int black = ink_height(figure(BLACK_ROOK, LARGE_SQUARE));
    EXPECT_NEAR(white, black, 0.01 * black);
}

// Ink share of a light square holding the figure, in a picture of the print style.
double ink_share(int kind, int picture_side) {
    Diagram d = vt::empty_diagram();
    test::set_code(d, 1, 0, code_for(kind, 1, 0)); // b1, a light square
    const vt::Pixels p = vt::decode_png(png_bytes(d, VectorStyle::PRINT, picture_side));
    const VectorLayout l = vector_layout(false);
    const double scale = picture_side / l.side;
    const int x0 = static_cast<int>(std::lround(l.x_edges[1] * scale));
    const int x1 = static_cast<int>(std::lround(l.x_edges[2] * scale));
    const int y0 = static_cast<int>(std::lround(l.y_edges[7] * scale));
    const int y1 = static_cast<int>(std::lround(l.y_edges[8] * scale));
    double ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += 255 - p.grey(x, y);
    return ink / 255 / ((x1 - x0) * (y1 - y0));
}

// A black figure whose white lines are too wide reads as a white one; one without them as a blot.
TEST(VectorFigures, EachBlackFigureInksItsSquareAsItsSiblingsDo) {
    for (int side : {160, 240, 300}) {
        double share[6], mean = 0;
        for (int i = 0; i < 6; ++i) mean += (share[i] = ink_share(BLACK_KING + i, side)) / 6;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(share[i], mean, 0.15 * mean)
                << "black figure " << i << " at " << side << " px: " << share[i]
                << " of the square against " << mean << " for the six";
    }
}

} // namespace
