// Editing with the mouse: the palette, the pointer shapes, and arrow mode.
#include "ui/board_editing.h"
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/screen_arrow.h"
#include "ui/edit_menu.h"
#include "ui/large_board.h"

#include "assets/screen_art.h"
#include "core/arrow_shape.h"
#include "core/board_geometry.h"
#include "ui/editor_state.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// The pending arrow start: its view square, which stays where it is on the screen when the
// board turns, and the length of the arrow list when it was chosen (-1 when none is pending),
// so that a list changed under it ends it.
int pending_start_column = 0, pending_start_row = 0;
int pending_start_index = -1;

struct PaletteButton {
    GtkWidget* button;
    SquareCode code;
};
std::vector<PaletteButton> palette_buttons;
GtkWidget* arrow_button = nullptr;
// While the buttons are set to show the state, their "clicked" is no choice of the user.
bool showing_state = false;

void set_board_cursor(GdkCursorType type) {
    GdkCursor* cursor = gdk_cursor_new(type);
    gdk_window_set_cursor(board_area->window, cursor);
    gdk_cursor_unref(cursor);
}

void enter_arrow_start() {
    diagram.edit_mode = ARROW_START;
    pending_start_index = -1;
    set_board_cursor(GDK_IRON_CROSS);
    show_edit_state();
}

void draw_circle(GdkDrawable* d, GdkGC* gc, bool filled, int x, int y, int radius) {
    gdk_draw_arc(d, gc, filled, x - radius, y - radius, 2 * radius, 2 * radius, 0, 360 * 64);
}

// A white dot in a black ring in a thin white ring, and around it a wide ring of a colour that
// no square, piece or theme has, edged in black, so the mark shows on every square and piece.
void mark_arrow_start(int x, int y) {
    // On a larger board every size of the mark grows with it.
    auto k = [](int v) { return scaled_pixel(v); };
    x = k(x);
    y = k(y);
    GdkWindow* window = board_area->window;
    static GdkGC* mark_gc = nullptr;
    if (!mark_gc) {
        GdkColor colour;
        gdk_color_parse("#E0109B", &colour);
        mark_gc = gdk_gc_new(window);
        gdk_gc_set_rgb_fg_color(mark_gc, &colour);
    }
    gdk_gc_set_line_attributes(mark_gc, k(3), GDK_LINE_SOLID, GDK_CAP_PROJECTING, GDK_JOIN_BEVEL);
    draw_circle(window, black_gc, FALSE, x, y, k(13));
    draw_circle(window, mark_gc, FALSE, x, y, k(11));
    gdk_gc_set_line_attributes(black_gc, k(2), GDK_LINE_SOLID, GDK_CAP_PROJECTING, GDK_JOIN_BEVEL);
    draw_circle(window, white_gc, TRUE, x, y, k(6));
    draw_circle(window, black_gc, FALSE, x, y, k(7));
    draw_circle(window, white_gc, FALSE, x, y, k(8));
    gdk_gc_set_line_attributes(black_gc, 1, GDK_LINE_SOLID, GDK_CAP_PROJECTING, GDK_JOIN_BEVEL);
}

int arrow_count() {
    return static_cast<int>(diagram.arrows.size());
}

void start_step(int c, int r) {
    diagram.edit_mode = ARROW_END;
    pending_start_index = arrow_count();
    pending_start_column = c;
    pending_start_row = r;
    mark_arrow_start(square_centre_x(c), square_centre_y(r));
    set_board_cursor(GDK_PENCIL);
}

void end_step(int c, int r) {
    const int n = arrow_count();
    if (n != pending_start_index || n >= MAX_ARROWS) {
        // The list changed under the pending start (a board command or an opened file):
        // that start is gone, so this click only ends the wait.
        enter_arrow_start();
        return;
    }
    const Arrow arrow{view_square(pending_start_column, pending_start_row, diagram.flipped),
                      view_square(c, r, diagram.flipped), MarkColour::DEFAULT, std::nullopt};
    Diagram& d = diagram;
    // An arrow between the same squares goes (or, drawn with the right button in a colour,
    // takes today's colour), so the whole board is drawn again.
    if (std::any_of(d.arrows.begin(), d.arrows.end(), [&](const Arrow& a) {
            return a.from == arrow.from && a.to == arrow.to && !a.points;
        })) {
        d = toggled_arrow(d, arrow, MAX_ARROWS);
        board_view_redraw(board_area);
        enter_arrow_start();
        return;
    }
    const ArrowPoints p = arrow_view_points(arrow, diagram.flipped);
    int valid = 0;
    if (board_scale() == 1)
        draw_screen_arrow(black_gc, backing_pixmap, p.x1, p.y1, p.x2, p.y2, &valid);
    else
        valid = screen_arrow_case(p.x2 - p.x1, p.y2 - p.y1) != 0;
    if (valid) {
        d = toggled_arrow(d, arrow, MAX_ARROWS);
        enter_arrow_start();
    }
    // A larger board is drawn whole.
    if (board_scale() != 1) board_view_redraw(board_area);
    // The repaint from the pixmap also takes the start mark off the screen.
    gtk_widget_queue_draw(board_area);
}

// A press on a piece or marker may become a drag: once the pointer moves past the toolkit's
// drag threshold with the first button held, the press's change is taken back and the piece
// travels with the pointer; released on a square it moves there, off the board it is gone.
struct PieceDrag {
    bool armed = false;  // pressed on a piece, not yet moved far
    bool moving = false; // the piece travels with the pointer
    int c = 0, r = 0;    // the square pressed
    int kind = 0;        // what stood there before the press
    int x = 0, y = 0;    // where the press was
};
PieceDrag drag;

void set_piece_cursor(SquareCode code) {
    GdkPixmap* image = code >= 1 && code <= MAX_SQUARE_CODE ? square_images[code] : nullptr;
    GdkPixbuf* picture = image
                             ? gdk_pixbuf_get_from_drawable(nullptr, image, nullptr, 0, 0, 0, 0,
                                                            SCREEN_SQUARE_SIZE, SCREEN_SQUARE_SIZE)
                             : nullptr;
    if (!picture) return;
    GdkCursor* cursor = gdk_cursor_new_from_pixbuf(gdk_display_get_default(), picture,
                                                   SCREEN_SQUARE_SIZE / 2, SCREEN_SQUARE_SIZE / 2);
    gdk_window_set_cursor(board_area->window, cursor);
    gdk_cursor_unref(cursor);
    g_object_unref(picture);
}

void lift_piece() {
    drag.moving = true;
    // The press put the palette choice there or took the piece away: that is undone first.
    undo_change();
    diagram.squares[view_square(drag.c, drag.r, diagram.flipped)] = NO_KIND;
    board_view_redraw(board_area);
    set_piece_cursor(code_for(drag.kind, drag.c, drag.r));
}

void drop_piece(int x, int y) {
    if (on_screen_board(x, y)) {
        const int c = clicked_column(x), r = clicked_row(y);
        diagram.squares[view_square(c, r, diagram.flipped)] = drag.kind;
    }
    board_view_redraw(board_area);
    set_palette_cursor();
    record_undo_step();
}

void placement_step(int c, int r) {
    const SquareCode chosen = is_light(c, r) ? diagram.selected_code : diagram.selected_code + 1;
    Diagram& d = diagram;
    d = toggled_kind(d, view_square(c, r, diagram.flipped), kind_of(chosen));
    if (board_scale() != 1)
        board_view_redraw(board_area);
    else if (GdkPixmap* image = square_image_at(c, r))
        gdk_draw_drawable(backing_pixmap, black_gc, image, 0, 0, screen_square_x(c),
                          screen_square_y(r), SCREEN_SQUARE_SIZE, SCREEN_SQUARE_SIZE);
    gtk_widget_queue_draw(board_area);
}

// The right button, once "Right Button Marks" is on: a click on a square toggles its
// highlight, a drag from one square to another toggles an arrow between them; the colour is
// the one lichess users know, chosen by the modifiers held at the press.
struct ModifierColour {
    bool shift, alt;
    MarkColour colour;
};
constexpr ModifierColour MODIFIER_COLOURS[] = {
    {false, false, MarkColour::GREEN},
    {true, false, MarkColour::RED},
    {false, true, MarkColour::BLUE},
    {true, true, MarkColour::YELLOW},
};

MarkColour colour_of_modifiers(guint state) {
    const bool shift = state & GDK_SHIFT_MASK, alt = state & GDK_MOD1_MASK;
    for (const ModifierColour& m : MODIFIER_COLOURS)
        if (m.shift == shift && m.alt == alt) return m.colour;
    return MarkColour::GREEN;
}

struct MarkPress {
    bool down = false;
    int c = 0, r = 0;
    MarkColour colour = MarkColour::GREEN;
    int shown_c = -2, shown_r = -2; // the square the preview was drawn for
};
MarkPress mark_press;

// While the right button is held the window shows the arrow that letting go there would draw
// (or take away), over the board as the pixmap holds it; the pixmap itself is left alone.
void show_mark_preview(int x, int y) {
    int c = -1, r = -1;
    if (on_screen_board(x, y)) c = clicked_column(x), r = clicked_row(y);
    if (c == mark_press.shown_c && r == mark_press.shown_r) return;
    mark_press.shown_c = c, mark_press.shown_r = r;
    GdkWindow* window = board_area->window;
    gdk_draw_drawable(window, black_gc, backing_pixmap, 0, 0, 0, 0, scaled_pixel(SCREEN_AREA_WIDTH),
                      scaled_pixel(SCREEN_AREA_HEIGHT));
    int pc = 0, pr = 0;
    if (pending_arrow_start(&pc, &pr)) mark_arrow_start(square_centre_x(pc), square_centre_y(pr));
    if (c < 0 || (c == mark_press.c && r == mark_press.r)) return;
    const Arrow arrow{view_square(mark_press.c, mark_press.r, diagram.flipped),
                      view_square(c, r, diagram.flipped), mark_press.colour, std::nullopt};
    int valid = 0;
    if (board_scale() != 1)
        draw_large_arrow(window, arrow);
    else
        draw_arrow_in_colour(window, mark_press.colour, arrow_view_points(arrow, diagram.flipped),
                             &valid);
}

void mark_step(int c, int r) {
    const int from = view_square(mark_press.c, mark_press.r, diagram.flipped);
    const int to = view_square(c, r, diagram.flipped);
    Diagram& d = diagram;
    if (from == to) {
        d = toggled_highlight(d, to, mark_press.colour);
    } else {
        const Arrow arrow{from, to, mark_press.colour, std::nullopt};
        const ArrowPoints p = arrow_view_points(arrow, diagram.flipped);
        // The screen draws lines, diagonals and knight jumps only, as in arrow mode.
        if (screen_arrow_case(p.x2 - p.x1, p.y2 - p.y1) == 0) return;
        d = toggled_arrow(d, arrow);
    }
    drop_stale_arrow_start();
    board_view_redraw(board_area);
}

} // namespace

void set_right_button_marks(bool on) {
    if (on == right_button_marks) return;
    right_button_marks = on;
    mark_press = MarkPress{};
    save_preferences();
}

bool pending_arrow_start(int* c, int* r) {
    if (diagram.edit_mode != ARROW_END) return false;
    *c = pending_start_column;
    *r = pending_start_row;
    return true;
}

void set_palette_cursor() {
    SquareCode code = diagram.selected_code;
    bool palette_code = code >= EMPTY_LIGHT && code <= MAX_PALETTE_CODE && code % 2 == 1;
    int shape_index = palette_code ? (code - 1) / 2 : 1; // anything else: the white king
    GdkWindow* window = board_area->window;
    GdkBitmap* shape = gdk_bitmap_create_from_data(
        window, reinterpret_cast<const gchar*>(POINTER_BITS[shape_index]), 24, 24);
    GdkBitmap* mask =
        gdk_bitmap_create_from_data(window, reinterpret_cast<const gchar*>(POINTER_MASK), 24, 24);
    GdkColor black = {0, 0, 0, 0};
    GdkColor white = {0, 0xFFFF, 0xFFFF, 0xFFFF};
    GdkCursor* cursor = gdk_cursor_new_from_pixmap(shape, mask, &black, &white, 12, 12);
    gdk_window_set_cursor(window, cursor);
    gdk_cursor_unref(cursor);
    g_object_unref(shape);
    g_object_unref(mask);
}

void add_palette_button(GtkWidget* button, int code) {
    palette_buttons.push_back({button, code});
    g_signal_connect(
        button, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer) {
            palette_buttons.erase(
                std::remove_if(palette_buttons.begin(), palette_buttons.end(),
                               [gone](const PaletteButton& p) { return p.button == gone; }),
                palette_buttons.end());
        }),
        nullptr);
}

void set_arrow_button(GtkWidget* button) {
    arrow_button = button;
    g_signal_connect(button, "destroy", G_CALLBACK(gtk_widget_destroyed), &arrow_button);
}

void show_edit_state() {
    showing_state = true;
    for (const PaletteButton& p : palette_buttons)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p.button), p.code == diagram.selected_code);
    if (arrow_button)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(arrow_button), diagram.edit_mode != PIECES);
    showing_state = false;
}

void on_palette_clicked(GtkWidget*, gpointer code) {
    if (showing_state) return;
    diagram.selected_code = GPOINTER_TO_INT(code);
    set_palette_cursor();
    diagram.edit_mode = PIECES;
    pending_start_index = -1;
    show_edit_state();
}

void on_arrow_clicked(GtkWidget*, gpointer) {
    if (showing_state) return;
    if (diagram.edit_mode != PIECES) {
        diagram.edit_mode = PIECES;
        pending_start_index = -1;
        set_palette_cursor();
        show_edit_state();
    } else {
        enter_arrow_start();
    }
}

void drop_arrow_start() {
    if (diagram.edit_mode == ARROW_END) enter_arrow_start();
}

void drop_stale_arrow_start() {
    if (diagram.edit_mode == ARROW_END && arrow_count() != pending_start_index) enter_arrow_start();
}

gboolean on_board_button_press(GtkWidget*, GdkEventButton* event, gpointer) {
    if (!backing_pixmap) return FALSE;
    int x = view_pixel(event->x);
    int y = view_pixel(event->y);
    if (right_button_marks && event->button == 3) {
        if (event->type == GDK_BUTTON_PRESS && on_screen_board(x, y))
            mark_press = MarkPress{true, clicked_column(x), clicked_row(y),
                                   colour_of_modifiers(event->state)};
        return FALSE;
    }
    if (!on_screen_board(x, y)) return FALSE;
    int c = clicked_column(x);
    int r = clicked_row(y);
    if (diagram.edit_mode == ARROW_START && arrow_count() < MAX_DRAWN_ARROWS) {
        start_step(c, r);
    } else if (diagram.edit_mode == ARROW_END) {
        end_step(c, r);
    } else {
        const int kind = kind_at_view(diagram, c, r);
        if (event->type == GDK_BUTTON_PRESS && event->button == 1 && kind != 0 && !drag.moving)
            drag = PieceDrag{true, false, c, r, kind, x, y};
        placement_step(c, r);
    }
    record_undo_step();
    return FALSE;
}

gboolean on_board_motion(GtkWidget* widget, GdkEventMotion* event, gpointer) {
    const int x = view_pixel(event->x), y = view_pixel(event->y);
    if (mark_press.down && backing_pixmap && (event->state & GDK_BUTTON3_MASK))
        show_mark_preview(x, y);
    if (drag.armed && !drag.moving && (event->state & GDK_BUTTON1_MASK) &&
        gtk_drag_check_threshold(widget, drag.x, drag.y, x, y))
        lift_piece();
    return FALSE;
}

gboolean on_board_button_release(GtkWidget*, GdkEventButton* event, gpointer) {
    if (event->button == 3 && mark_press.down) {
        mark_press.down = false;
        const int x = view_pixel(event->x), y = view_pixel(event->y);
        if (backing_pixmap && on_screen_board(x, y)) {
            mark_step(clicked_column(x), clicked_row(y));
            record_undo_step();
        }
        if (board_area) gtk_widget_queue_draw(board_area); // the preview goes
        return FALSE;
    }
    if (event->button != 1) return FALSE;
    if (drag.moving) drop_piece(view_pixel(event->x), view_pixel(event->y));
    drag = PieceDrag{};
    return FALSE;
}

} // namespace ui
