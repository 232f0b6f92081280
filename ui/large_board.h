// The board view at the larger board sizes: today's layout drawn in proportion with cairo, the
// pieces, markers and labels from their vector outlines, so a large screen gets a sharp board.
// Today's size keeps its own drawing (ui/board_view.cpp) and its pixels.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include "ui/editor_state.h"

namespace ui {

// Shows the board at the size: the board area and the palette's images grow or shrink, the
// window with them, and the choice is stored with the preferences.
void set_board_size(int size);
// The menu's choices of the board size.
template <int SIZE> void choose_board_size() {
    set_board_size(SIZE);
}
template <int SIZE> bool board_size_is() {
    return board_size == SIZE;
}
// A palette button's image: shown at the board size, in the colours of the theme of now.
void add_palette_image(GtkWidget* image, int code);

// How many screen pixels a pixel of today's board view takes at the chosen board size.
double board_scale();
// A pixel of the view at this size, in today's board-view pixels, where the editing works.
int view_pixel(double at);
// Today's board-view pixel v at this size: its left or top edge.
int scaled_pixel(double v);

// Draws the whole board view into the pixmap, width x height pixels, at board_scale().
void draw_large_board(GdkDrawable* drawable, int width, int height);
// One arrow as the larger board draws it, onto the drawable (the window, for a preview).
void draw_large_arrow(GdkDrawable* drawable, const Arrow& arrow);
// A palette image of the code at board_scale(), for the window: its square in the theme's
// colour with the piece or marker on it, scaled_pixel(SCREEN_SQUARE_SIZE) across.
GdkPixmap* large_square_image(GdkWindow* window, int code, int theme);

} // namespace ui
