// Files and text dropped on the main window: what File/Open, File/Import PGN or Edit/Paste
// Position would do with them.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

// The extension of a file name in lower case: "pgn" for "Games.PGN", "" for none.
std::string file_extension(const std::string& path);
// Makes the window take drops of files (text/uri-list) and of text.
void accept_drops(GtkWidget* window);
// A dropped file by its extension: a .zar diagram is opened, a .pgn file goes to Import PGN, a
// .fen or .epd file gives its first position; anything else is refused with the reason.
void open_dropped_file(const std::string& path);

} // namespace ui
