// The "Open File" window.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

namespace ui {

void show_open_dialog();
void on_open_ok(GtkWidget* button, gpointer file_selection);

} // namespace ui
