// The board view: the backing pixmap, its redraw, and the screen images of the colour theme.
#include "ui/board_view.h"
#include "ui/main_window.h"
#include "ui/screen_arrow.h"
#include "ui/large_board.h"

#include "assets/screen_art.h"
#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "core/theme.h"
#include "export/vector/vector_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace ui {

GdkPixmap* backing_pixmap = nullptr;
GdkPixmap* square_images[32] = {};
GdkPixmap* label_images[16] = {};
GdkGC* white_gc = nullptr;
GdkGC* black_gc = nullptr;

namespace {

constexpr int FRAME_LEFT = 16;
constexpr int LABEL_MARGIN_BELOW = 18;
constexpr int COLOUR_AT = 4; // the square colour starts here on the XPM's first colour line

// Where the 16-pixel labels sit: beside the squares' rows and under their columns.
constexpr int LABEL_SIZE = 16;
constexpr int RANK_LABEL_DY = 10;
constexpr int FILE_LABEL_DX = 12;
constexpr int FILE_LABEL_Y = 305;

GdkGC* fixed_colour_gc(GdkWindow* window, const char* colour_name) {
    GdkColor colour;
    gdk_color_parse(colour_name, &colour);
    GdkGC* gc = gdk_gc_new(window);
    gdk_gc_set_rgb_fg_color(gc, &colour);
    return gc;
}

// The view draws with colours of its own rather than by changing the area's style: a style
// change can make the toolkit resize the area, and a configure redraws.
void make_drawing_colours(GtkWidget* widget) {
    if (white_gc) return;
    white_gc = fixed_colour_gc(widget->window, "#FFFFFF");
    black_gc = fixed_colour_gc(widget->window, "#000000");
    gdk_gc_set_line_attributes(black_gc, 1, GDK_LINE_SOLID, GDK_CAP_PROJECTING, GDK_JOIN_BEVEL);
}

// Index into label_images: "1".."8" first, then "a".."h".
int rank_label(int r) {
    return chess_rank(r, diagram.flipped) - 1;
}
int file_label(int c) {
    return 8 + chess_file(c, diagram.flipped);
}

void copy_image(GdkPixmap* image, int x, int y, int size) {
    if (image) gdk_draw_drawable(backing_pixmap, black_gc, image, 0, 0, x, y, size, size);
}

// The marks in the colours the exports draw them in (one table, the vector drawing's): an
// arrow in its colour, a highlight's colour mixed into the square at the exports' opacity.
// The screen has no opacity, so the mix goes into the square artwork's own colour.
constexpr int TINT_PERCENT = int(VECTOR_HIGHLIGHT_ALPHA * 100 + 0.5);

int mark_index(MarkColour colour) {
    const int i = static_cast<int>(colour);
    return i >= 0 && i < MARK_COLOUR_COUNT ? i : 0;
}

// The square's colour with the highlight's tint mixed in, as "#RRGGBB".
std::string tinted(const std::string& square, const char* tint) {
    const unsigned a = std::stoul(square.substr(1), nullptr, 16);
    const unsigned b = std::stoul(std::string(tint + 1), nullptr, 16);
    char out[8];
    unsigned mixed[3];
    for (int k = 0; k < 3; ++k) {
        const unsigned ca = (a >> (16 - 8 * k)) & 0xFF, cb = (b >> (16 - 8 * k)) & 0xFF;
        mixed[k] = (ca * (100 - TINT_PERCENT) + cb * TINT_PERCENT + 50) / 100;
    }
    std::snprintf(out, sizeof out, "#%02X%02X%02X", mixed[0], mixed[1], mixed[2]);
    return out;
}

// Highlighted squares are drawn from the same artwork with the square colour tinted, so the
// piece stands on the highlight; made when first shown, dropped with the theme's images.
GdkPixmap* highlight_images[MARK_COLOUR_COUNT][32] = {};

void drop_highlight_images() {
    for (auto& images : highlight_images)
        for (GdkPixmap*& image : images) {
            if (image) g_object_unref(image);
            image = nullptr;
        }
}

GdkPixmap* highlighted_image(SquareCode code, MarkColour colour) {
    const int m = mark_index(colour);
    if (m == 0 || code < 1 || code > MAX_SQUARE_CODE) return nullptr;
    GdkPixmap*& slot = highlight_images[m][code];
    if (!slot) {
        const bool dark = (code - 1) % 2 == 1;
        const std::string square =
            dark ? dark_colour(diagram.theme_index) : light_colour(diagram.theme_index);
        slot = square_image(main_window, SQUARE_XPMS[(code - 1) / 2],
                            tinted(square, vector_mark_colour(colour)));
    }
    return slot;
}

// The side-to-move mark: a disc in the white corner left of the frame on the mover's side, above
// the rank labels at the top or left of the file labels at the bottom; white with a black
// ring for White, black for Black. The board and its labels keep their places.
constexpr int SIDE_MARK_X = 2;
constexpr int SIDE_MARK_TOP_Y = 1;
constexpr int SIDE_MARK_BOTTOM_Y = 307;
constexpr int SIDE_MARK_SIZE = 12;

void draw_side_mark() {
    if (diagram.side_to_move != WHITE && diagram.side_to_move != BLACK) return;
    const bool mover_at_top = (diagram.side_to_move == BLACK) != (diagram.flipped != 0);
    const int y = mover_at_top ? SIDE_MARK_TOP_Y : SIDE_MARK_BOTTOM_Y;
    const bool white = diagram.side_to_move == WHITE;
    gdk_draw_arc(backing_pixmap, white ? white_gc : black_gc, TRUE, SIDE_MARK_X, y, SIDE_MARK_SIZE,
                 SIDE_MARK_SIZE, 0, 360 * 64);
    if (white)
        gdk_draw_arc(backing_pixmap, black_gc, FALSE, SIDE_MARK_X, y, SIDE_MARK_SIZE - 1,
                     SIDE_MARK_SIZE - 1, 0, 360 * 64);
}

} // namespace

namespace {
GdkGC* arrow_gc(MarkColour colour) {
    static GdkGC* gcs[MARK_COLOUR_COUNT] = {};
    const int m = mark_index(colour);
    if (m == 0) return black_gc;
    if (!gcs[m]) gcs[m] = fixed_colour_gc(board_area->window, vector_mark_colour(colour));
    return gcs[m];
}
} // namespace

void draw_arrow_in_colour(GdkDrawable* drawable, MarkColour colour, const ArrowPoints& p,
                          int* valid) {
    if (colour == MarkColour::DEFAULT)
        draw_screen_arrow(black_gc, drawable, p.x1, p.y1, p.x2, p.y2, valid);
    else
        draw_coloured_screen_arrow(arrow_gc(colour), white_gc, drawable, p.x1, p.y1, p.x2, p.y2,
                                   valid);
}

std::string screen_square_colour(int c, int r) {
    const std::string square =
        is_light(c, r) ? light_colour(diagram.theme_index) : dark_colour(diagram.theme_index);
    const MarkColour colour = highlight_at(diagram, view_square(c, r, diagram.flipped));
    return mark_index(colour) == 0 ? square : tinted(square, vector_mark_colour(colour));
}

std::string screen_arrow_colour(MarkColour colour) {
    return mark_index(colour) == 0 ? "#000000" : vector_mark_colour(colour);
}

void board_view_redraw(GtkWidget* widget) {
    if (!backing_pixmap || !widget) return; // nothing to draw into before the first configure
    int width = widget->allocation.width;
    int height = widget->allocation.height;
    if (board_scale() != 1) {
        draw_large_board(backing_pixmap, width, height);
        gtk_widget_queue_draw(widget);
        return;
    }
    gdk_draw_rectangle(backing_pixmap, white_gc, TRUE, 0, 0, width, height);
    gdk_draw_rectangle(backing_pixmap, black_gc, TRUE, FRAME_LEFT, 0, width - FRAME_LEFT,
                       height - LABEL_MARGIN_BELOW);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            copy_image(square_image_at(c, r), screen_square_x(c), screen_square_y(r),
                       SCREEN_SQUARE_SIZE);
    int count = 0;
    for (const Arrow& a : diagram.arrows) {
        if (count++ == MAX_ARROWS) break;
        if (!a.points && (!is_square(a.from) || !is_square(a.to))) continue;
        const ArrowPoints p = arrow_view_points(a, diagram.flipped);
        int valid = 0;
        draw_arrow_in_colour(backing_pixmap, a.colour, p, &valid);
    }
    for (int a = 0; a < 8; ++a) {
        copy_image(label_images[rank_label(a)], 0, screen_square_y(a) + RANK_LABEL_DY, LABEL_SIZE);
        copy_image(label_images[file_label(a)], screen_square_x(a) + FILE_LABEL_DX, FILE_LABEL_Y,
                   LABEL_SIZE);
    }
    draw_side_mark();
    gtk_widget_queue_draw(widget);
}

gboolean on_board_configure(GtkWidget* widget, GdkEventConfigure*, gpointer) {
    make_drawing_colours(widget);
    if (backing_pixmap) g_object_unref(backing_pixmap);
    backing_pixmap =
        gdk_pixmap_new(widget->window, widget->allocation.width, widget->allocation.height, -1);
    board_view_redraw(widget);
    return FALSE;
}

gboolean on_board_expose(GtkWidget* widget, GdkEventExpose* event, gpointer) {
    if (!backing_pixmap) return FALSE;
    gdk_draw_drawable(widget->window, widget->style->fg_gc[gtk_widget_get_state(widget)],
                      backing_pixmap, event->area.x, event->area.y, event->area.x, event->area.y,
                      event->area.width, event->area.height);
    return FALSE;
}

void load_label_image(GtkWidget* window, int index, const char* const* xpm) {
    GdkColor* transparent = &gtk_widget_get_style(window)->bg[GTK_STATE_NORMAL];
    if (label_images[index]) g_object_unref(label_images[index]);
    label_images[index] = gdk_pixmap_create_from_xpm_d(window->window, nullptr, transparent,
                                                       const_cast<gchar**>(xpm));
}

GdkPixmap* square_image(GtkWidget* window, const char* const* xpm, const std::string& colour) {
    // The artwork is constant, so the square colour goes into a copy of its lines.
    std::vector<std::string> lines(xpm, xpm + SQUARE_XPM_LINES);
    std::vector<gchar*> pointers;
    for (std::string& line : lines) pointers.push_back(line.data());
    std::string& colour_line = lines[1];
    if (colour_line.size() >= COLOUR_AT + 7) colour_line.replace(COLOUR_AT, 7, colour);
    GdkColor* transparent = &gtk_widget_get_style(window)->bg[GTK_STATE_NORMAL];
    return gdk_pixmap_create_from_xpm_d(window->window, nullptr, transparent, pointers.data());
}

void load_square_images(GtkWidget* window, int code, const char* const* xpm) {
    const std::string colours[2] = {light_colour(diagram.theme_index),
                                    dark_colour(diagram.theme_index)};
    for (int shade = 0; shade < 2; ++shade) {
        GdkPixmap*& slot = square_images[code + shade];
        if (slot) g_object_unref(slot);
        slot = square_image(window, xpm, colours[shade]);
    }
}

GdkPixmap* square_image_at(int c, int r) {
    const SquareCode code = code_at_view(diagram, c, r);
    if (code < 1 || code > MAX_SQUARE_CODE) return nullptr;
    const MarkColour colour = highlight_at(diagram, view_square(c, r, diagram.flipped));
    if (colour != MarkColour::DEFAULT)
        if (GdkPixmap* image = highlighted_image(code, colour)) return image;
    return square_images[code];
}

void load_piece_images(GtkWidget* window) {
    drop_highlight_images(); // made again in the new theme when shown
    for (int i = 0; i < 16; ++i) load_label_image(window, i, LABEL_XPMS[i]);
    load_square_images(window, EMPTY_LIGHT, SQUARE_XPMS[0]);
    for (int kind = WHITE_KING; kind <= CROSS; ++kind)
        load_square_images(window, 2 * kind + 1, SQUARE_XPMS[kind]);
}

void reload_piece_images() {
    // The palette buttons hold their own references, so they keep the start-up images.
    for (int code = 1; code <= MAX_SQUARE_CODE; ++code) {
        if (square_images[code]) g_object_unref(square_images[code]);
        square_images[code] = nullptr;
    }
    load_piece_images(main_window);
    board_view_redraw(board_area);
}

void on_colors_clicked(GtkWidget*, gpointer) {
    diagram.theme_index = diagram.theme_index >= 0 && diagram.theme_index < THEME_COUNT - 1
                              ? diagram.theme_index + 1
                              : 0;
    reload_piece_images();
}

} // namespace ui
