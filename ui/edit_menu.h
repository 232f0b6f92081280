// The Edit menu: undo and redo of every change to the diagram, the position as a FEN on the
// clipboard, a FEN or PGN game pasted from it, and the "Set Up Position" window.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

// The diagram as it is now is where undo stops; called once the start position is set.
void start_undo_history();
// Makes whatever changed in the diagram since the last step one undoable step. Every handler
// that can change the diagram calls it at its end; it does nothing when nothing changed.
void record_undo_step();
void undo_change();
void redo_change();
void copy_fen();
// The position as a one-position PGN game with its arrows and highlights in the comment, the
// way lichess reads them back.
void copy_pgn();
void paste_position();
// What Paste Position does with the clipboard's text: a FEN (also with a "FEN:" label, as a
// lichess address or an EPD line) or a PGN game becomes the diagram as one undoable step; text
// of several games opens Import PGN on them; anything else is refused with the reason.
void take_position_text(const std::string& text);
void show_set_up_position();
// Checks the FEN of the "Set Up Position" entry as it is typed and shows what is wrong under it.
void on_set_up_fen_changed(GtkWidget* entry, gpointer window_parts);

} // namespace ui
