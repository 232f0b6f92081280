// Arrows on the board view: a dashed shaft and an open V head at the end point.
#include "ui/screen_arrow.h"

#include "core/arrow_shape.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {
void set_line(GdkGC* gc, int width, GdkLineStyle style) {
    gdk_gc_set_line_attributes(gc, width, style, GDK_CAP_PROJECTING, GDK_JOIN_BEVEL);
}

// The X server takes 16-bit coordinates and the toolkit cuts ours to 16 bits, so a point far
// off the view would wrap round onto it somewhere else. Lines are cut to this square first,
// which holds the view with room to spare; on-board arrows are never cut.
constexpr double DRAWING_LIMIT = 16384;

// Cuts the line to the drawing square (Liang-Barsky); false when none of it lies inside.
bool cut_to_drawing_square(double& x1, double& y1, double& x2, double& y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + DRAWING_LIMIT, DRAWING_LIMIT - x1, y1 + DRAWING_LIMIT,
                         DRAWING_LIMIT - y1};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const double sx = x1, sy = y1;
    x1 = sx + t0 * dx, y1 = sy + t0 * dy;
    x2 = sx + t1 * dx, y2 = sy + t1 * dy;
    return true;
}

void draw_line(GdkDrawable* drawable, GdkGC* gc, double x1, double y1, double x2, double y2) {
    if (!cut_to_drawing_square(x1, y1, x2, y2)) return;
    gdk_draw_line(drawable, gc, int(std::lround(x1)), int(std::lround(y1)), int(std::lround(x2)),
                  int(std::lround(y2)));
}

// Points read from a file may be anything; a difference that does not fit an int is no arrow.
int arrow_case(int x1, int y1, int x2, int y2) {
    long long dx = static_cast<long long>(x2) - x1;
    long long dy = static_cast<long long>(y2) - y1;
    if (dx < INT_MIN || dx > INT_MAX || dy < INT_MIN || dy > INT_MAX) return 0;
    return screen_arrow_case(static_cast<int>(dx), static_cast<int>(dy));
}
} // namespace

namespace {
// The dashed shaft and the V head in lines of the given width; *valid as below.
void draw_arrow_lines(GdkGC* gc, GdkDrawable* drawable, int x1, int y1, int x2, int y2, int width,
                      int* valid) {
    int c = arrow_case(x1, y1, x2, y2);
    *valid = c != 0;
    if (c != 0) {
        const ScreenArrowCase& head = SCREEN_ARROW_CASES[c];
        const double tip_x = x2, tip_y = y2;
        set_line(gc, width, GDK_LINE_ON_OFF_DASH);
        draw_line(drawable, gc, x1, y1, tip_x, tip_y);
        set_line(gc, width, GDK_LINE_SOLID);
        draw_line(drawable, gc, tip_x + head.head1_dx, tip_y + head.head1_dy, tip_x, tip_y);
        draw_line(drawable, gc, tip_x + head.head2_dx, tip_y + head.head2_dy, tip_x, tip_y);
    }
    set_line(gc, 1, GDK_LINE_SOLID);
}
} // namespace

void draw_screen_arrow(GdkGC* gc, GdkDrawable* drawable, int x1, int y1, int x2, int y2,
                       int* valid) {
    draw_arrow_lines(gc, drawable, x1, y1, x2, y2, 3, valid);
}

void draw_coloured_screen_arrow(GdkGC* fill, GdkGC* edge, GdkDrawable* drawable, int x1, int y1,
                                int x2, int y2, int* valid) {
    // The same dashes one pixel wider on each side first: an edge that keeps a dark colour
    // readable on a dark square.
    draw_arrow_lines(edge, drawable, x1, y1, x2, y2, 5, valid);
    draw_arrow_lines(fill, drawable, x1, y1, x2, y2, 3, valid);
}

} // namespace ui
