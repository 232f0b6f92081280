// The main window: its widget tree and menu bar, and the start-up around it.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

namespace ui {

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

} // namespace ui
