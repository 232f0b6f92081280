// The "Open File" window.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

void show_open_dialog();
void on_open_ok(GtkWidget* button, gpointer file_selection);
// Opens the diagram file the editor was started with, at exactly that path; a file that cannot
// be read leaves the board as it is and says why in the Attention box.
void open_file_at_start(const std::string& path);

} // namespace ui
