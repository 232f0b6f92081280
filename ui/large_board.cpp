// The board view at 1.5 and 2 times today's size, drawn with cairo in today's layout: every
// place of today's view scaled, the squares' edges on whole pixels.
#include "ui/large_board.h"
#include "ui/board_editing.h"
#include "ui/board_view.h"
#include "ui/editor_state.h"
#include "ui/main_window.h"

#include "assets/piece_outlines.h"
#include "core/arrow_shape.h"
#include "core/board_geometry.h"
#include "core/theme.h"
#include "export/vector/pieces.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace ui {

namespace {

// Today's places of the labels, the side-to-move mark and the arrows' lines (board_view.cpp).
constexpr int LABEL_BOX = 16;
constexpr int RANK_LABEL_DY = 10;
constexpr int FILE_LABEL_DX = 12;
constexpr int FILE_LABEL_Y = 305;
// In today's 16-pixel label images the digits stand 11 pixels high on a baseline 12 pixels
// down, centred across the box.
constexpr double LABEL_DIGIT_HEIGHT = 11;
constexpr double LABEL_BASELINE = 12;
constexpr int SIDE_MARK_X = 2;
constexpr int SIDE_MARK_TOP_Y = 1;
constexpr int SIDE_MARK_BOTTOM_Y = 307;
constexpr int SIDE_MARK_SIZE = 12;
constexpr double ARROW_WIDTH = 3;
constexpr double ARROW_DASH = 4; // the toolkit's dash: 4 on, 4 off

void set_colour(cairo_t* cr, const std::string& hex) {
    const unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
    cairo_set_source_rgb(cr, ((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0,
                         (v & 0xFF) / 255.0);
}

// The square at (left, top) to (right, bottom) in its colour with the figure of the kind on it.
void draw_square(cairo_t* cr, int kind, const std::string& colour, int left, int top, int right,
                 int bottom) {
    set_colour(cr, colour);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
    if (kind < WHITE_KING || kind > CROSS) return;
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, (right - left) / VECTOR_SQUARE_UNITS, (bottom - top) / VECTOR_SQUARE_UNITS);
    draw_piece_figure(cr, kind, 0);
    cairo_restore(cr);
}

// Label i ("1".."8", then "a".."h") in the 16-pixel box of today's view at (x, y).
void draw_label(cairo_t* cr, int i, int x, int y, double s) {
    const LabelOutline& digit = LABEL_OUTLINES[0];
    const double em = LABEL_DIGIT_HEIGHT * s / (digit.y_max - digit.y_min);
    const LabelOutline& label = LABEL_OUTLINES[i];
    cairo_save(cr);
    cairo_translate(cr, s * (x + LABEL_BOX / 2.0) - em * (label.x_min + label.x_max) / 2,
                    s * (y + LABEL_BASELINE));
    cairo_scale(cr, em, em);
    append_outline_path(cr, label.path);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
}

// Today's screen arrow: a dashed shaft and an open V head, 3 pixels wide, scaled; one in a
// colour has a white edge a pixel wide round it. Points from a file may be anything: a
// difference that does not fit an int, or makes none of the shapes, is no arrow.
void draw_arrow_lines(cairo_t* cr, const ArrowPoints& p, double s, double width,
                      const std::string& colour) {
    const long long dx = static_cast<long long>(p.x2) - p.x1;
    const long long dy = static_cast<long long>(p.y2) - p.y1;
    if (dx < INT_MIN || dx > INT_MAX || dy < INT_MIN || dy > INT_MAX) return;
    const int shape = screen_arrow_case(static_cast<int>(dx), static_cast<int>(dy));
    if (shape == 0) return;
    const ScreenArrowCase& head = SCREEN_ARROW_CASES[shape];
    // A line of the toolkit runs through the centres of its pixels.
    auto at = [s](double v) { return s * (v + 0.5); };
    set_colour(cr, colour);
    cairo_set_line_width(cr, width * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    const double dash = ARROW_DASH * s;
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_move_to(cr, at(p.x1), at(p.y1));
    cairo_line_to(cr, at(p.x2), at(p.y2));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, at(p.x2 + head.head1_dx), at(p.y2 + head.head1_dy));
    cairo_line_to(cr, at(p.x2), at(p.y2));
    cairo_line_to(cr, at(p.x2 + head.head2_dx), at(p.y2 + head.head2_dy));
    cairo_stroke(cr);
}

void draw_arrow(cairo_t* cr, const Arrow& a, double s) {
    const ArrowPoints p = arrow_view_points(a, diagram.flipped);
    if (a.colour != MarkColour::DEFAULT) draw_arrow_lines(cr, p, s, ARROW_WIDTH + 2, "#FFFFFF");
    draw_arrow_lines(cr, p, s, ARROW_WIDTH, screen_arrow_colour(a.colour));
}

void draw_side_mark(cairo_t* cr, double s) {
    if (diagram.side_to_move != WHITE && diagram.side_to_move != BLACK) return;
    const bool mover_at_top = (diagram.side_to_move == BLACK) != (diagram.flipped != 0);
    const double y = mover_at_top ? SIDE_MARK_TOP_Y : SIDE_MARK_BOTTOM_Y;
    const double radius = s * SIDE_MARK_SIZE / 2;
    cairo_arc(cr, s * SIDE_MARK_X + radius, s * y + radius, radius, 0, 2 * M_PI);
    const bool white = diagram.side_to_move == WHITE;
    cairo_set_source_rgb(cr, white, white, white);
    cairo_fill_preserve(cr);
    cairo_new_path(cr);
    if (!white) return;
    cairo_arc(cr, s * SIDE_MARK_X + radius, s * y + radius, radius - s / 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, s);
    cairo_stroke(cr);
}

// The palette's images and what they showed at today's size.
struct PaletteImage {
    GtkWidget* image;
    int code;
    int theme;
    GdkPixmap* today; // held while the image shows another
};
std::vector<PaletteImage> palette_images;

void show_palette_image(PaletteImage& p) {
    if (board_scale() == 1) {
        if (p.today) gtk_image_set_from_pixmap(GTK_IMAGE(p.image), p.today, nullptr);
        return;
    }
    if (!p.today) {
        gtk_image_get_pixmap(GTK_IMAGE(p.image), &p.today, nullptr);
        if (p.today) g_object_ref(p.today);
    }
    GdkPixmap* large = large_square_image(main_window->window, p.code, p.theme);
    gtk_image_set_from_pixmap(GTK_IMAGE(p.image), large, nullptr);
    g_object_unref(large);
}

} // namespace

void set_board_size(int size) {
    if (size < 0 || size >= BOARD_SIZE_COUNT) size = 0;
    const bool changed = size != board_size;
    board_size = size;
    for (PaletteImage& p : palette_images) show_palette_image(p);
    if (board_area)
        gtk_widget_set_size_request(board_area, scaled_pixel(SCREEN_AREA_WIDTH),
                                    scaled_pixel(SCREEN_AREA_HEIGHT));
    // The new size comes with the area's next configure, which draws the board again.
    if (changed) save_preferences();
}

void add_palette_image(GtkWidget* image, int code) {
    palette_images.push_back({image, code, diagram.theme_index, nullptr});
    PaletteImage& p = palette_images.back();
    g_signal_connect(image, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer) {
                         for (auto it = palette_images.begin(); it != palette_images.end(); ++it)
                             if (it->image == gone) {
                                 if (it->today) g_object_unref(it->today);
                                 palette_images.erase(it);
                                 break;
                             }
                     }),
                     nullptr);
    if (board_scale() != 1) show_palette_image(p);
}

double board_scale() {
    return BOARD_SCALES[board_size >= 0 && board_size < BOARD_SIZE_COUNT ? board_size : 0];
}

int view_pixel(double at) {
    // Cut towards zero, as today's size always took the pointer's place.
    return static_cast<int>(at / board_scale());
}

int scaled_pixel(double v) {
    return static_cast<int>(std::lround(v * board_scale()));
}

void draw_large_board(GdkDrawable* drawable, int width, int height) {
    const double s = board_scale();
    cairo_t* cr = gdk_cairo_create(drawable);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const int frame_left = scaled_pixel(SCREEN_FRAME_LEFT);
    cairo_rectangle(cr, frame_left, 0, width - frame_left,
                    height - scaled_pixel(SCREEN_AREA_HEIGHT - SCREEN_FRAME_BOTTOM));
    cairo_fill(cr);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            draw_square(cr, kind_at_view(diagram, c, r), screen_square_colour(c, r),
                        scaled_pixel(screen_square_x(c)), scaled_pixel(screen_square_y(r)),
                        scaled_pixel(screen_square_x(c) + SCREEN_SQUARE_SIZE),
                        scaled_pixel(screen_square_y(r) + SCREEN_SQUARE_SIZE));
    int count = 0;
    for (const Arrow& a : diagram.arrows) {
        if (count++ == MAX_ARROWS) break;
        if (!a.points && (!is_square(a.from) || !is_square(a.to))) continue;
        draw_arrow(cr, a, s);
    }
    for (int a = 0; a < 8; ++a) {
        draw_label(cr, chess_rank(a, diagram.flipped) - 1, 0, screen_square_y(a) + RANK_LABEL_DY,
                   s);
        draw_label(cr, 8 + chess_file(a, diagram.flipped), screen_square_x(a) + FILE_LABEL_DX,
                   FILE_LABEL_Y, s);
    }
    draw_side_mark(cr, s);
    cairo_destroy(cr);
}

void draw_large_arrow(GdkDrawable* drawable, const Arrow& arrow) {
    cairo_t* cr = gdk_cairo_create(drawable);
    draw_arrow(cr, arrow, board_scale());
    cairo_destroy(cr);
}

GdkPixmap* large_square_image(GdkWindow* window, int code, int theme) {
    const int side = scaled_pixel(SCREEN_SQUARE_SIZE);
    GdkPixmap* image = gdk_pixmap_new(window, side, side, -1);
    cairo_t* cr = gdk_cairo_create(image);
    const bool light = (code - 1) % 2 == 0;
    draw_square(cr, kind_of(code), light ? light_colour(theme) : dark_colour(theme), 0, 0, side,
                side);
    cairo_destroy(cr);
    return image;
}

} // namespace ui
