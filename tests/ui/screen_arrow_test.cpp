// Arrows drawn on a scratch pixmap: which point pairs are arrows, their heads and shafts, and
// the line attributes left behind.
#include "tests/ui/gui_support.h"

#include "core/arrow_shape.h"
#include "ui/screen_arrow.h"

#include <climits>

namespace {

using gui::BLACK;
using gui::WHITE;

class ScreenArrow : public ::testing::Test {
  protected:
    void SetUp() override {
        GdkWindow* root = gdk_get_default_root_window();
        pixmap = gdk_pixmap_new(root, 320, 322, -1);
        gc = gdk_gc_new(pixmap);
        GdkColor black = {0, 0, 0, 0};
        gdk_gc_set_rgb_fg_color(gc, &black);
    }
    void TearDown() override {
        g_object_unref(gc);
        g_object_unref(pixmap);
    }
    void clear() {
        GdkGC* white = gdk_gc_new(pixmap);
        GdkColor colour = {0, 0xFFFF, 0xFFFF, 0xFFFF};
        gdk_gc_set_rgb_fg_color(white, &colour);
        gdk_draw_rectangle(pixmap, white, TRUE, 0, 0, 320, 322);
        g_object_unref(white);
    }
    int draw(int x1, int y1, int x2, int y2) {
        clear();
        int valid = -1;
        ui::draw_screen_arrow(gc, pixmap, x1, y1, x2, y2, &valid);
        GdkGCValues values;
        gdk_gc_get_values(gc, &values);
        EXPECT_EQ(values.line_width, 1);
        EXPECT_EQ(values.line_style, GDK_LINE_SOLID);
        EXPECT_EQ(values.cap_style, GDK_CAP_PROJECTING);
        EXPECT_EQ(values.join_style, GDK_JOIN_BEVEL);
        return valid;
    }
    int black_pixels() const {
        gui::Picture p(pixmap);
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += p.at(x, y) == BLACK;
        return n;
    }

    GdkPixmap* pixmap = nullptr;
    GdkGC* gc = nullptr;
};

TEST_F(ScreenArrow, SixteenCasesEachWithItsHead) {
    struct Case {
        int dx, dy, number;
    };
    // From d4's centre: down, up, right, left, the four diagonals, the eight knight jumps.
    const Case cases[] = {
        {0, 74, 1},    {0, -111, 2},  {74, 0, 3},     {-111, 0, 4},   {74, -74, 5}, {37, 37, 6},
        {-74, -74, 7}, {-37, 37, 8},  {37, -74, 9},   {74, -37, 10},  {74, 37, 11}, {37, 74, 12},
        {-37, 74, 13}, {-74, 37, 14}, {-74, -37, 15}, {-37, -74, 16},
    };
    const int x1 = 149, y1 = 170;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        ASSERT_EQ(screen_arrow_case(k.dx, k.dy), k.number);
        EXPECT_EQ(draw(x1, y1, x1 + k.dx, y1 + k.dy), 1);
        gui::Picture p(pixmap);
        const ScreenArrowCase& head = SCREEN_ARROW_CASES[k.number];
        int tx = x1 + k.dx, ty = y1 + k.dy;
        EXPECT_EQ(p.at(tx, ty), BLACK) << "tip";
        EXPECT_EQ(p.at(tx + head.head1_dx / 2, ty + head.head1_dy / 2), BLACK) << "first stroke";
        EXPECT_EQ(p.at(tx + head.head2_dx / 2, ty + head.head2_dy / 2), BLACK) << "second stroke";
    }
}

TEST_F(ScreenArrow, PairsThatAreNoArrowDrawNothing) {
    struct Case {
        int x1, y1, x2, y2;
        int valid;
    };
    const Case cases[] = {
        {38, 281, 38, 22, 1},        // a1 to a8
        {38, 281, 297, 22, 1},       // the long diagonal
        {38, 281, 75, 207, 1},       // one right, two up
        {38, 281, 112, 207, 1},      // two right, two up: a diagonal
        {38, 281, 149, 207, 0},      // three right, two up
        {75, 207, 75, 207, 0},       // the same point
        {0, 0, 10, 10, 1},           // off the centres, still a diagonal
        {0, 0, 37, 73, 0},           // off by one from a knight jump
        {38, 281, 149, 244, 0},      // three right, one up
        {INT_MIN, 0, INT_MAX, 0, 0}, // a difference that fits no int
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << " to " << k.x2 << "," << k.y2);
        EXPECT_EQ(draw(k.x1, k.y1, k.x2, k.y2), k.valid);
        if (k.valid)
            EXPECT_GT(black_pixels(), 0);
        else
            EXPECT_EQ(black_pixels(), 0);
    }
}

// A damaged file may put an end point far off the board; the part of the arrow that lies on
// the view is drawn where it is, and nothing lands anywhere else.
TEST_F(ScreenArrow, PointsFarOffTheViewDrawOnlyWhatLiesOnIt) {
    struct Case {
        int x1, y1, x2, y2;
        const char* what;
        int on_x, on_y;   // a point of the shaft on the view, or -1
        int off_x, off_y; // a point the arrow must not touch
    };
    const Case cases[] = {
        {38, 100, 40038, 100, "right, far", 200, 100, 10, 100},
        {38, 100, 70038, 100, "right, farther", 200, 100, 10, 100},
        {100, 100, -40038, 40238, "down and left, far", 80, 120, 120, 80},
        {150, 40100, 150, 65636, "down, all of it below the view", -1, -1, 150, 100},
        {65636, 100, 65636, 200, "down, all of it right of the view", -1, -1, 100, 150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(draw(k.x1, k.y1, k.x2, k.y2), 1);
        gui::Picture p(pixmap);
        if (k.on_x >= 0) {
            bool near_shaft = false; // the dashes leave gaps, so look a few pixels along
            for (int d = -4; d <= 4; ++d) {
                int x = k.x1 == k.x2 ? k.on_x : k.on_x + d;
                int y = k.y1 == k.y2 ? k.on_y : k.on_y + (k.x1 == k.x2 ? d : -d);
                near_shaft |= p.at(x, y) == BLACK;
            }
            EXPECT_TRUE(near_shaft);
        }
        EXPECT_EQ(p.at(k.off_x, k.off_y), WHITE);
        if (k.on_x < 0) {
            EXPECT_EQ(black_pixels(), 0);
        }
    }
}

TEST_F(ScreenArrow, ShaftIsDashedThreePixelsWide) {
    ASSERT_EQ(draw(20, 150, 300, 150), 1);
    gui::Picture p(pixmap);
    int on = 0, off = 0;
    for (int x = 25; x < 280; ++x) (p.at(x, 150) == BLACK ? on : off) += 1;
    // The toolkit's own dash pattern with projecting ends leaves short gaps.
    EXPECT_GT(on, 150);
    EXPECT_GT(off, 15);
    // Where the dash is on it covers three rows.
    for (int x = 25; x < 280; ++x)
        if (p.at(x, 150) == BLACK) {
            EXPECT_EQ(p.at(x, 149), BLACK);
            EXPECT_EQ(p.at(x, 151), BLACK);
            EXPECT_NE(p.at(x, 148), BLACK);
            EXPECT_NE(p.at(x, 152), BLACK);
            break;
        }
}

} // namespace
