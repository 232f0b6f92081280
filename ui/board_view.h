// The board view: its backing pixmap, the square and label images of the theme, repaints.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include "core/board_geometry.h"

#include <gtk/gtk.h>

#include "core/diagram.h"

#include <string>

namespace ui {

extern GdkPixmap* backing_pixmap;
extern GdkPixmap* square_images[32]; // indexed by SquareCode; 1..30 in use
extern GdkPixmap* label_images[16];  // "1".."8", then "a".."h"
extern GdkGC* white_gc;
extern GdkGC* black_gc;

void board_view_redraw(GtkWidget* widget);
// Draws an arrow of the board view in its colour (today's black one for DEFAULT) onto the
// drawable; *valid tells whether its points make an arrow the screen draws.
void draw_arrow_in_colour(GdkDrawable* drawable, MarkColour colour, const ArrowPoints& p,
                          int* valid);
gboolean on_board_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
gboolean on_board_expose(GtkWidget* widget, GdkEventExpose* event, gpointer data);
void load_piece_images(GtkWidget* window);
void load_square_images(GtkWidget* window, int code, const char* const* xpm);
// A square's image from its artwork, with `colour` ("#RRGGBB") as the square colour.
GdkPixmap* square_image(GtkWidget* window, const char* const* xpm, const std::string& colour);
// What view square (c, r) shows now: its piece or mark, on its highlight when it has one.
GdkPixmap* square_image_at(int c, int r);
// The colour view square (c, r) shows: its theme colour, tinted when it is highlighted.
std::string screen_square_colour(int c, int r);
// The screen colour of an arrow of this colour, "#RRGGBB".
std::string screen_arrow_colour(MarkColour colour);
void load_label_image(GtkWidget* window, int index, const char* const* xpm);
void reload_piece_images();
void on_colors_clicked(GtkWidget* button, gpointer window);

} // namespace ui
