// The arrows on the screen board.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

namespace ui {

// Draws the arrow when its points make a line, a diagonal or a knight jump; *valid tells which.
void draw_screen_arrow(GdkGC* gc, GdkDrawable* drawable, int x1, int y1, int x2, int y2,
                       int* valid);
// The same arrow in the colour of `fill`, edged in the colour of `edge`.
void draw_coloured_screen_arrow(GdkGC* fill, GdkGC* edge, GdkDrawable* drawable, int x1, int y1,
                                int x2, int y2, int* valid);

} // namespace ui
