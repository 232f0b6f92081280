// The "Open File" window.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

void show_open_dialog();
// A file selection in the output folder listing the files of the pattern ("*.zar"); its OK
// calls on_ok with the button and the selection, then closes it.
void show_file_selection(const char* title, const char* pattern,
                         void (*on_ok)(GtkWidget*, gpointer));
void on_open_ok(GtkWidget* button, gpointer file_selection);
// Opens the diagram file the editor was started with, at exactly that path; a file that cannot
// be read leaves the board as it is and says why in the Attention box.
void open_file_at_start(const std::string& path);
// The same for a file dropped on the window, as one undoable step.
void open_dropped_diagram(const std::string& path);

} // namespace ui
