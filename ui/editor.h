// The editor window: its widgets, screen images and handlers. Everything here runs on the GUI
// thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

// ---- start-up and main window ----
extern GtkWidget* main_window;
extern GtkWidget* board_area;

// Makes the folder that holds the running executable the working directory.
void enter_program_folder(const char* argv0);
// Before the toolkit starts: the theme from the clock, then the preferences.
void start_up_before_toolkit();
// After gtk_init: the start position, the main window and its widgets, the palette pointer.
void build_main_window();
void create_menu_bar(GtkWidget* window, GtkWidget** menu_bar);
void set_style_recursively(GtkWidget* widget, GtkStyle* style);
// Connects the library's window calls to this window.
void install_editor_window_link();

// ---- board view and themes ----
extern GdkPixmap* backing_pixmap;
extern GdkPixmap* square_images[32]; // indexed by SquareCode; 1..30 in use
extern GdkPixmap* label_images[16];  // "1".."8", then "a".."h"
extern GdkGC* white_gc;
extern GdkGC* black_gc;

void board_view_redraw(GtkWidget* widget);
gboolean on_board_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
gboolean on_board_expose(GtkWidget* widget, GdkEventExpose* event, gpointer data);
void load_piece_images(GtkWidget* window);
void load_square_images(GtkWidget* window, int code, const char* const* xpm);
void load_label_image(GtkWidget* window, int index, const char* const* xpm);
void reload_piece_images();
void on_colors_clicked(GtkWidget* button, gpointer window);

// ---- editing ----
void on_palette_clicked(GtkWidget* button, gpointer code);
void on_arrow_clicked(GtkWidget* button, gpointer data);
void set_palette_cursor();
gboolean on_board_button_press(GtkWidget* widget, GdkEventButton* event, gpointer data);
// Drops an arrow start whose record a board command or an opened file has replaced.
void drop_stale_arrow_start();

// ---- screen arrows ----
// Draws the arrow when its points make a line, a diagonal or a knight jump; *valid tells which.
void draw_screen_arrow(GdkGC* gc, GdkDrawable* drawable, int x1, int y1, int x2, int y2,
                       int* valid);

// ---- dialogs ----
extern int help_window_open;
void show_about();
void show_help();
gboolean on_help_closed(GtkWidget* widget, gpointer window);
void show_attention(const std::string& message);
void confirm_quit();
gboolean on_main_delete(GtkWidget* widget, GdkEvent* event, gpointer data);
// A copy of the default style whose foreground and text are one colour in all five states.
GtkStyle* coloured_style(guint16 red, guint16 green, guint16 blue);
// "delete_event" handler of the small windows: destroys the window.
gboolean on_window_delete(GtkWidget* window, GdkEvent* event, gpointer data);
// Makes the window modal; the grab ends when it is destroyed.
void take_grab(GtkWidget* window);

// ---- Open, Save, Preferences ----
void show_open_dialog();
void on_open_ok(GtkWidget* button, gpointer file_selection);

void show_save_dialog();
void on_format_toggled(GtkWidget* button, gpointer format);
void on_save_okay(GtkWidget* button, gpointer entry);
void on_coordinates_toggled(GtkWidget* button, gpointer data);

void show_preferences_dialog();
void on_picture_size_changed(GtkWidget* combo, gpointer data);
void on_coordinates_mode_changed(GtkWidget* combo, gpointer data);
void on_folder_changed(GtkWidget* entry, gpointer data);

} // namespace ui
