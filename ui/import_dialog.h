// File/Import PGN: a PGN file picked, one of its games chosen from a list, and the position
// chosen with a slider and a move list while the board shows it.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

void show_import_dialog();
// Opens the "Import PGN" window for a file; says so in the Attention box when it holds no game.
// Returns whether the window opened. A temporary file goes with the window.
bool show_import_window(const std::string& path, bool temporary = false);
// Whether the text holds more than one PGN game.
bool holds_several_games(const std::string& text);
// The "Import PGN" window on PGN text, kept in a private file that goes with the window.
void show_import_window_for_text(const std::string& text);

} // namespace ui
