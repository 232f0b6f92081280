// The "Diagram Save" window and its questions.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

namespace ui {

// The radio buttons' labels, index = SaveFormat.
extern const char* const SAVE_FORMAT_LABELS[3];

void show_save_dialog();
void on_format_toggled(GtkWidget* button, gpointer format);
void on_save_okay(GtkWidget* button, gpointer entry);
void on_coordinates_toggled(GtkWidget* button, gpointer data);

} // namespace ui
