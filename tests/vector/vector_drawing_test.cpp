// The drawing's geometry, checked on the pixels of pictures small enough to reason about: at a
// side of 592 (624 with coordinates) pixels one drawing unit is one pixel.
#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "export/vector/vector_drawing.h"
#include "export/vector/vector_files.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int LIGHT = 0xFF, DARK = 0xC0; // theme 2: #FFFFFF and #C0C0C0

vt::Pixels draw(const Diagram& d, VectorStyle style, int side) {
    return vt::decode_png(png_bytes(d, style, side));
}

TEST(VectorSquares, EachSquareInItsColourInsideTheFrame) {
    const vt::Pixels p = draw(vt::empty_diagram(), VectorStyle::COLOUR, 592);
    ASSERT_EQ(p.width, 592);
    const VectorLayout l = vector_layout(false);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            const int want = is_light(c, r) ? LIGHT : DARK;
            const int x0 = static_cast<int>(l.x_edges[c]), y0 = static_cast<int>(l.y_edges[7 - r]);
            // The square's first and last pixels and its centre.
            for (int dx : {0, 36, 71})
                for (int dy : {0, 36, 71})
                    ASSERT_EQ(p.grey(x0 + dx, y0 + dy), want)
                        << c << "," << r << " +" << dx << "," << dy;
        }
    // Frame 3 units wide round the board, white margin outside it.
    for (int x : {5, 6, 7, 584, 585, 586}) EXPECT_EQ(p.grey(x, 300), 0) << x;
    for (int x : {0, 4, 587, 591}) EXPECT_EQ(p.grey(x, 300), 255) << x;
    for (int y : {5, 7, 584, 586}) EXPECT_EQ(p.grey(300, y), 0) << y;
}

// At sizes where the squares are no whole number of pixels the edges are put on whole pixels:
// every pixel next to an edge is the pure colour of its own square, so no seam shows.
TEST(VectorSquares, NoBlendedPixelsBetweenSquaresAtAnySize) {
    for (int side : {200, 333, 800}) {
        const vt::Pixels p = draw(vt::empty_diagram(), VectorStyle::COLOUR, side);
        ASSERT_EQ(p.width, side);
        const double scale = side / 592.0;
        const VectorLayout l = vector_layout(false);
        int edges[9];
        for (int i = 0; i <= 8; ++i) edges[i] = static_cast<int>(std::lround(l.x_edges[i] * scale));
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                const int want = is_light(c, r) ? LIGHT : DARK;
                const int y = static_cast<int>(std::lround(layout_centre_y(l, r) * scale));
                const int yy = edges[7 - r]; // the square's top row of pixels
                const int x = (edges[c] + edges[c + 1]) / 2;
                ASSERT_EQ(p.grey(edges[c], y), want) << side << ": " << c << "," << r;
                ASSERT_EQ(p.grey(edges[c + 1] - 1, y), want) << side << ": " << c << "," << r;
                ASSERT_EQ(p.grey(x, yy), want) << side << ": " << c << "," << r;
            }
    }
}

TEST(VectorSquares, PrintStyleHatchesDarkSquaresOnly) {
    const vt::Pixels p = draw(vt::empty_diagram(), VectorStyle::PRINT, 592);
    const VectorLayout l = vector_layout(false);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            const int x0 = static_cast<int>(l.x_edges[c]), y0 = static_cast<int>(l.y_edges[7 - r]);
            long ink = 0;
            for (int y = y0; y < y0 + 72; ++y)
                for (int x = x0; x < x0 + 72; ++x) ink += 255 - p.grey(x, y);
            const double cover = ink / (255.0 * 72 * 72);
            if (is_light(c, r))
                EXPECT_EQ(ink, 0) << c << "," << r;
            else // two units of every seven
                EXPECT_NEAR(cover, 2.0 / 7, 0.02) << c << "," << r;
        }
    // The lower-left corner of a dark square is on a stripe, as in the monochrome picture.
    EXPECT_LT(p.grey(static_cast<int>(l.x_edges[0]), static_cast<int>(l.y_edges[8]) - 1), 128);
}

struct ArrowCase {
    const char* name;
    int fc, fr, tc, tr;
    int points; // 0: rejected
    int bend_c, bend_r;
};

TEST(VectorArrows, PathsJoinSquareCentresAndKnightsBend) {
    const VectorLayout l = vector_layout(false);
    const ArrowCase cases[] = {
        {"straight up", 1, 0, 1, 2, 2, 0, 0},
        {"straight left", 6, 3, 2, 3, 2, 0, 0},
        {"long diagonal", 0, 0, 7, 7, 2, 0, 0},
        {"diagonal down-left", 4, 4, 1, 1, 2, 0, 0},
        {"knight one right two up", 5, 0, 6, 2, 3, 5, 2},
        {"knight two left one down", 7, 7, 5, 6, 3, 5, 7},
        {"knight one left two down", 3, 4, 2, 2, 3, 3, 2},
        {"three right two up", 0, 0, 3, 2, 0, 0, 0},
        {"same square", 4, 4, 4, 4, 0, 0, 0},
    };
    for (const ArrowCase& k : cases) {
        VectorArrowPath path{};
        const bool drawn =
            vector_arrow_path(l, vt::arrow_between(k.fc, k.fr, k.tc, k.tr), 0, &path);
        ASSERT_EQ(drawn, k.points != 0) << k.name;
        if (!drawn) continue;
        ASSERT_EQ(path.points, k.points) << k.name;
        EXPECT_EQ(path.x[0], layout_centre_x(l, k.fc)) << k.name;
        EXPECT_EQ(path.y[0], layout_centre_y(l, k.fr)) << k.name;
        EXPECT_EQ(path.x[k.points - 1], layout_centre_x(l, k.tc)) << k.name;
        EXPECT_EQ(path.y[k.points - 1], layout_centre_y(l, k.tr)) << k.name;
        if (k.points == 3) {
            EXPECT_EQ(path.x[1], layout_centre_x(l, k.bend_c)) << k.name;
            EXPECT_EQ(path.y[1], layout_centre_y(l, k.bend_r)) << k.name;
        }
    }
    // Points off the board, as a diagram file may hold them, draw nothing.
    VectorArrowPath path{};
    EXPECT_FALSE(vector_arrow_path(l, arrow_of_view_points({-200, 22, 38, 22}, 0), 0, &path));
    EXPECT_FALSE(vector_arrow_path(l, arrow_of_view_points({38, 22, 38, 400}, 0), 0, &path));
}

// The head's tip stops short of the end square's centre: ink just before the tip, none between
// it and the centre.
TEST(VectorArrows, HeadEndsShortOfTheEndSquareCentre) {
    Diagram d = vt::empty_diagram();
    d.arrows.push_back(vt::arrow_between(1, 0, 1, 2)); // b1-b3, straight up
    d.arrows.push_back(vt::arrow_between(6, 3, 3, 3)); // g4-d4, straight left
    d.arrows.push_back(vt::arrow_between(5, 0, 6, 2)); // f1-g3, knight
    const vt::Pixels p = draw(d, VectorStyle::COLOUR, 592);
    const VectorLayout l = vector_layout(false);
    auto x = [&](int c) { return static_cast<int>(layout_centre_x(l, c)); };
    auto y = [&](int r) { return static_cast<int>(layout_centre_y(l, r)); };
    const int tip = static_cast<int>(VECTOR_ARROW_SHORT);
    // b3: the arrow comes from below.
    EXPECT_LT(p.grey(x(1), y(2) + tip + 3), 100);
    EXPECT_EQ(p.grey(x(1), y(2) + tip - 4), LIGHT);
    EXPECT_EQ(p.grey(x(1), y(2)), LIGHT);
    // d4: it comes from the right.
    EXPECT_LT(p.grey(x(3) + tip + 3, y(3)), 100);
    EXPECT_EQ(p.grey(x(3) + tip - 4, y(3)), DARK);
    // g3: the knight's last leg comes from f3, where the arrow bends; the straight line from f1
    // to g3 stays clear.
    EXPECT_LT(p.grey(x(6) - tip - 3, y(2)), 100);
    EXPECT_EQ(p.grey(x(6) - tip + 4, y(2)), DARK);
    EXPECT_LT(p.grey(x(5), y(2)), 100);
    EXPECT_GT(p.grey((x(5) + x(6)) / 2, y(1)), 150);
    // The start square's centre is covered, and nothing lies beyond it.
    EXPECT_LT(p.grey(x(1), y(0) - 2), 100);
    EXPECT_EQ(p.grey(x(1), y(0) + 6), LIGHT);
}

// A knight's arrow bends where it covers the fewest pieces and markers: its two-square leg first
// unless that way covers more than the other.
TEST(VectorArrows, KnightsBendWhereItHidesLeast) {
    const VectorLayout l = vector_layout(false);
    struct Case {
        const char* name;
        int fc, fr, tc, tr;
        std::vector<std::pair<int, int>> taken; // occupied squares
        int bend_c, bend_r;
    };
    const Case cases[] = {
        {"f1-g3, nothing in the way", 5, 0, 6, 2, {}, 5, 2},
        {"f1-g3 over a cross on f3", 5, 0, 6, 2, {{5, 2}}, 6, 0},
        {"f1-g3 over f2 and g1: a tie keeps the usual way", 5, 0, 6, 2, {{5, 1}, {6, 0}}, 5, 2},
        {"f1-g3 over f2 and g1 and g2", 5, 0, 6, 2, {{5, 1}, {6, 0}, {6, 1}}, 5, 2},
        {"c6-a5 over a pawn on a6", 2, 5, 0, 4, {{0, 5}}, 2, 4},
        {"c6-a5 over b5", 2, 5, 0, 4, {{1, 4}}, 0, 5},
    };
    for (const Case& k : cases) {
        Diagram d = vt::empty_diagram();
        for (const auto& [c, r] : k.taken) test::set_code(d, c, r, code_for(CROSS, c, r));
        VectorArrowPath path{};
        ASSERT_TRUE(vector_arrow_path(l, vt::arrow_between(k.fc, k.fr, k.tc, k.tr), 0, &path, &d))
            << k.name;
        ASSERT_EQ(path.points, 3) << k.name;
        EXPECT_EQ(path.x[1], layout_centre_x(l, k.bend_c)) << k.name;
        EXPECT_EQ(path.y[1], layout_centre_y(l, k.bend_r)) << k.name;
    }
}

// Ink of each label slot: under each column and left of each row.
struct LabelInk {
    long letters[8], digits[8];
};

LabelInk label_ink(int flipped) {
    Diagram d = vt::empty_diagram();
    d.show_coordinates = 1;
    d.flipped = flipped;
    const vt::Pixels p = draw(d, VectorStyle::COLOUR, 624);
    const VectorLayout l = vector_layout(true);
    LabelInk ink{};
    for (int i = 0; i < 8; ++i) {
        for (int y = static_cast<int>(l.y_edges[8]) + 3; y < 624; ++y)
            for (int x = static_cast<int>(l.x_edges[i]); x < l.x_edges[i + 1]; ++x)
                ink.letters[i] += 255 - p.grey(x, y);
        for (int y = static_cast<int>(l.y_edges[7 - i]); y < l.y_edges[8 - i]; ++y)
            for (int x = 0; x < l.x_edges[0] - 3; ++x) ink.digits[i] += 255 - p.grey(x, y);
    }
    return ink;
}

TEST(VectorCoordinates, LabelsFollowTheOrientation) {
    const LabelInk plain = label_ink(0), flipped = label_ink(1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GT(plain.letters[i], 0) << i;
        EXPECT_GT(plain.digits[i], 0) << i;
        EXPECT_EQ(plain.letters[i], flipped.letters[7 - i]) << i;
        EXPECT_EQ(plain.digits[i], flipped.digits[7 - i]) << i;
    }
    // The eight letters differ, so the comparison above tells their order.
    EXPECT_NE(plain.letters[0], plain.letters[7]);
    EXPECT_NE(plain.digits[0], plain.digits[7]);
}

TEST(VectorCoordinates, BoardMovesRightForTheLabelsAndNothingShowsWithout) {
    Diagram d = vt::empty_diagram();
    d.show_coordinates = 1;
    const vt::Pixels with = draw(d, VectorStyle::COLOUR, 624);
    for (int x : {35, 37}) EXPECT_EQ(with.grey(x, 300), 0) << x;
    EXPECT_EQ(with.grey(38, 300), is_light(0, 3) ? LIGHT : DARK);
    d.show_coordinates = 0;
    const vt::Pixels without = draw(d, VectorStyle::COLOUR, 592);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 592; ++x) ASSERT_EQ(without.grey(x, 587 + y), 255) << x << "," << y;
}

// Whether the picture has a line of dark pixels across its middle two-fifths: at the left or the
// right (a column), at the top or the bottom (a row). On an empty print board only the frame
// makes one: light squares are white and the hatching leaves gaps.
struct FrameSides {
    bool left = false, right = false, top = false, bottom = false;
};
FrameSides frame_sides(const vt::Pixels& p) {
    FrameSides f;
    auto dark_column = [&](int x) {
        for (int y = p.height * 3 / 10; y <= p.height * 7 / 10; ++y)
            if (p.grey(x, y) >= 128) return false;
        return true;
    };
    auto dark_row = [&](int y) {
        for (int x = p.width * 3 / 10; x <= p.width * 7 / 10; ++x)
            if (p.grey(x, y) >= 128) return false;
        return true;
    };
    for (int i = 0; i < p.width / 2; ++i) {
        f.left = f.left || dark_column(i);
        f.right = f.right || dark_column(p.width - 1 - i);
        f.top = f.top || dark_row(i);
        f.bottom = f.bottom || dark_row(p.height - 1 - i);
    }
    return f;
}

// The picture of png_bytes, straight from the drawing.
vt::Pixels drawn(const Diagram& d, VectorStyle style, int side) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(s);
    draw_vector_diagram(cr, d, style, 0, 0, side, side, true);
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

TEST(VectorFrame, EverySideShowsAtEverySize) {
    Diagram d = vt::empty_diagram();
    for (int coordinates = 0; coordinates < 2; ++coordinates)
        for (int side = MIN_VECTOR_SIDE; side <= 400; ++side) {
            d.show_coordinates = coordinates;
            const FrameSides f = frame_sides(drawn(d, VectorStyle::PRINT, side));
            EXPECT_TRUE(f.left && f.right && f.top && f.bottom)
                << side << " px" << (coordinates ? " with coordinates" : "") << ": left " << f.left
                << ", right " << f.right << ", top " << f.top << ", bottom " << f.bottom;
        }
}

// Too small to read, the labels are left out: the board takes their room.
TEST(VectorCoordinates, LeftOutBelowTheSideWhereTheyCanBeRead) {
    Diagram with = vt::typical_diagram(), without = with;
    with.show_coordinates = 1;
    without.show_coordinates = 0;
    // Compared as booleans: a failure would print the pictures' bytes.
    for (int side : {MIN_VECTOR_SIDE, 100, 149})
        EXPECT_TRUE(png_bytes(with, VectorStyle::PRINT, side) ==
                    png_bytes(without, VectorStyle::PRINT, side))
            << side;
    EXPECT_FALSE(png_bytes(with, VectorStyle::PRINT, 150) ==
                 png_bytes(without, VectorStyle::PRINT, 150));
    // On paper the same, in points.
    EXPECT_TRUE(pdf_bytes(with, VectorStyle::PRINT, 100) ==
                pdf_bytes(without, VectorStyle::PRINT, 100));
}

// The side to move: a disc in a band right of the board, at the mover's first rank;
// the band makes the diagram wider, and taller by the same, so it stays square.
TEST(VectorSide, MarkBesideTheMoversFirstRank) {
    struct Case {
        Side side;
        int flipped;
        int row;    // view row beside which the mark stands
        int centre; // its grey at the centre
    };
    const Case cases[] = {
        {WHITE, 0, 0, 255}, {BLACK, 0, 7, 0}, {WHITE, 1, 7, 255}, {BLACK, 1, 0, 0}};
    const int side = static_cast<int>(vector_diagram_side(false, true));
    const VectorLayout l = vector_layout(false, true);
    const int x = static_cast<int>(l.x_edges[8] + VECTOR_FRAME + SIDE_MARK_BAND / 2);
    for (const Case& k : cases) {
        Diagram d = vt::empty_diagram();
        d.side_to_move = k.side;
        d.flipped = k.flipped;
        const vt::Pixels p = draw(d, VectorStyle::COLOUR, side);
        const int y = static_cast<int>(layout_centre_y(l, k.row));
        const int other = static_cast<int>(layout_centre_y(l, 7 - k.row));
        EXPECT_EQ(p.grey(x, y), k.centre) << k.side << " " << k.flipped;
        // A disc a third of a square across, edged in black.
        EXPECT_LT(p.grey(x + 11, y), 64) << "the edge of the mark";
        EXPECT_LT(p.grey(x, y - 11), 64) << "the edge of the mark";
        EXPECT_EQ(p.grey(x + 14, y), 255) << "beyond the mark";
        EXPECT_EQ(p.grey(x + 10, y + 10), 255) << "a disc, not a square";
        EXPECT_EQ(p.grey(x, other), 255) << "nothing at the other side";
    }
    Diagram d = vt::empty_diagram();
    const vt::Pixels none = draw(d, VectorStyle::COLOUR, 592);
    EXPECT_EQ(none.grey(590, 40), 255);
}

// The entry for pages of many diagrams: the drawing fills the largest centred square of the
// rectangle it is given and touches nothing outside it.
TEST(VectorDrawing, DrawsIntoTheGivenRectangleOnly) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 500, 300);
    cairo_t* cr = cairo_create(s);
    const Diagram d = vt::typical_diagram();
    draw_vector_diagram(cr, d, VectorStyle::PRINT, 100, 50, 300, 200);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto alpha = [&](int x, int y) { return data[y * stride + 4 * x + 3]; };
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x) {
            const bool inside = x >= 150 && x < 350 && y >= 50 && y < 250;
            ASSERT_EQ(alpha(x, y), inside ? 255 : 0) << x << "," << y;
        }
    cairo_surface_destroy(s);
}

} // namespace
