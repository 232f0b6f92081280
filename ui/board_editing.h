// Clicks on the board and the palette: placing pieces and drawing arrows.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

namespace ui {

void on_palette_clicked(GtkWidget* button, gpointer code);
void on_arrow_clicked(GtkWidget* button, gpointer data);
void set_palette_cursor();
// The palette's toggle buttons and "Arrow": the button of the current choice shows pressed, and
// "Arrow" while arrow mode is on.
void add_palette_button(GtkWidget* button, int code);
void set_arrow_button(GtkWidget* button);
void show_edit_state();
gboolean on_board_button_press(GtkWidget* widget, GdkEventButton* event, gpointer data);
// Dragging a piece with the first button: it moves to the square where it is let go, or off
// the board when let go beside it; one undoable step.
gboolean on_board_motion(GtkWidget* widget, GdkEventMotion* event, gpointer data);
gboolean on_board_button_release(GtkWidget* widget, GdkEventButton* event, gpointer data);
// "Right Button Marks" in the Edit menu (right_button_marks, off unless the preferences say
// on): while on, the right button no longer acts like the left one but toggles a highlight (a
// click) or an arrow (a drag), in green, red with Shift, blue with Alt, yellow with both. A
// change is kept in the preferences at once.
void set_right_button_marks(bool on);
// The view square of the arrow start that waits for its end; false when none waits.
bool pending_arrow_start(int* c, int* r);
// Drops a pending arrow start, staying in arrow mode.
void drop_arrow_start();
// Drops an arrow start whose record a board command or an opened file has replaced.
void drop_stale_arrow_start();

} // namespace ui
