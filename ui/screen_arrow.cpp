// Arrows on the board view: a dashed shaft and an open V head at the end point.
#include "ui/editor.h"

#include "core/arrow_shape.h"

#include <climits>

namespace ui {

namespace {
void set_line(GdkGC* gc, int width, GdkLineStyle style) {
    gdk_gc_set_line_attributes(gc, width, style, GDK_CAP_PROJECTING, GDK_JOIN_BEVEL);
}

// Points read from a file may be anything; a difference that does not fit an int is no arrow.
int arrow_case(int x1, int y1, int x2, int y2) {
    long long dx = static_cast<long long>(x2) - x1;
    long long dy = static_cast<long long>(y2) - y1;
    if (dx < INT_MIN || dx > INT_MAX || dy < INT_MIN || dy > INT_MAX) return 0;
    return screen_arrow_case(static_cast<int>(dx), static_cast<int>(dy));
}
} // namespace

void draw_screen_arrow(GdkGC* gc, GdkDrawable* drawable, int x1, int y1, int x2, int y2,
                       int* valid) {
    int c = arrow_case(x1, y1, x2, y2);
    *valid = c != 0;
    if (c != 0) {
        const ScreenArrowCase& head = SCREEN_ARROW_CASES[c];
        set_line(gc, 3, GDK_LINE_ON_OFF_DASH);
        gdk_draw_line(drawable, gc, x1, y1, x2, y2);
        set_line(gc, 3, GDK_LINE_SOLID);
        gdk_draw_line(drawable, gc, x2 + head.head1_dx, y2 + head.head1_dy, x2, y2);
        gdk_draw_line(drawable, gc, x2 + head.head2_dx, y2 + head.head2_dy, x2, y2);
    }
    set_line(gc, 1, GDK_LINE_SOLID);
}

} // namespace ui
