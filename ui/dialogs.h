// About, Help, Attention and the quit question, and what the small windows share.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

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
// Keeps the window above the main window.
void set_transient_for_main_window(GtkWidget* window);
// Makes the window modal; the grab ends when it is destroyed.
void take_grab(GtkWidget* window);
// Escape in the window presses its "Cancel" (or "No", "Okay", "Dismiss"), or closes it.
void close_on_escape(GtkWidget* window);
// Sets up one of the small modal windows: the grab, its title, its place on the screen, kept
// over the main window, closed by Escape, and destroyed by the window manager's close.
void set_up_small_window(GtkWidget* window, const char* title, int x, int y);
// A modal file chooser over the main window with Cancel and `accept` (a stock button),
// local files only, Enter accepting, and for a save the question before replacing a file.
GtkWidget* new_file_chooser(const char* title, GtkFileChooserAction action, const char* accept);

} // namespace ui
