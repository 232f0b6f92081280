// The "Set Preferences" window.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

namespace ui {

void show_preferences_dialog();
void on_picture_size_changed(GtkWidget* combo, gpointer data);
void on_coordinates_mode_changed(GtkWidget* combo, gpointer data);
void on_folder_changed(GtkWidget* entry, gpointer data);

} // namespace ui
