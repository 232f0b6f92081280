// Positions from anywhere: several games on the clipboard open Import PGN, Set Up Position takes
// a lichess address, and dropped files and text do what Open, Import PGN or Paste would.
#include "tests/ui/gui_support.h"

#include "ui/editor_state.h"
#include "files/diagram_position.h"
#include "ui/drops.h"
#include "ui/edit_menu.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

using gui::EditorTest;

// Feeds positions in through the clipboard, the Set Up Position entry and the drop functions, and
// reads most results back from the shared diagram as FEN. Clipboard text is put there by xclip, a
// separate process, and set_clipboard() returns only when it reads back or the wait runs out.
// Comparing kept_games() before, during and after an import shows how long the private file lives.
// The drop test calls the ui functions directly, one after another on the same diagram.
const char TWO_GAMES[] = "[White \"Anna\"]\n[Black \"Ben\"]\n\n1. e4 e5 *\n\n"
                         "[White \"Cleo\"]\n[Black \"Dan\"]\n\n1. d4 d5 2. c4 *\n";

// A failed ASSERT leaves only this helper, so the calling test carries on after the failure is
// recorded.
void menu(const char* path) {
    GtkWidget* item = gui::menu_item(path);
    ASSERT_NE(item, nullptr) << path;
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    gui::process_events();
}

// If this program owns the clipboard it must itself answer xclip's request, so events have to be
// served while the command runs; a plain blocking call would wait on itself.
std::string clipboard_text() {
    return gui::run_while_serving("xclip -selection clipboard -o");
}

bool set_clipboard(const std::string& text) {
    const std::string file = g_get_tmp_dir() + std::string("/veziroza-clip-test.txt");
    test::write_file(file, text);
    // The text goes through a file so that its quotes and line breaks need no shell escaping.
    // xclip stays in the background to serve the selection, and with its output redirected it does
    // not hold open the pipe being read.
    gui::run_while_serving("xclip -selection clipboard -i < '" + file + "' >/dev/null 2>&1");
    const bool there = gui::wait_until([&] { return clipboard_text() == text; }, 20000);
    std::remove(file.c_str());
    return there;
}

// The private files that hold pasted games: "veziroza-XXXXXX.pgn" in the temporary folder.
std::set<std::string> kept_games() {
    std::set<std::string> names;
    // The extension matters as well as the prefix: the file set_clipboard() writes also begins
    // with "veziroza-" but ends in .txt.
    for (const std::string& name : test::names_in(g_get_tmp_dir()))
        if (name.rfind("veziroza-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".pgn") == 0)
            names.insert(name);
    return names;
}

TEST_F(EditorTest, SeveralGamesOnTheClipboardOpenImportPgnOnThem) {
    const std::string before = diagram_fen(diagram);
    // The temporary folder may already hold such files, so later checks compare with this snapshot
    // instead of expecting an empty set.
    const std::set<std::string> earlier = kept_games();
    ASSERT_TRUE(set_clipboard(TWO_GAMES));
    menu("/Edit/Paste Position");
    ASSERT_TRUE(gui::wait_until([] { return gui::window_titled("Import PGN") != nullptr; }));
    GtkWidget* window = gui::window_titled("Import PGN");
    GtkWidget* games = gui::descendants(window, GTK_TYPE_TREE_VIEW).at(0);
    EXPECT_EQ(
        gtk_tree_model_iter_n_children(gtk_tree_view_get_model(GTK_TREE_VIEW(games)), nullptr), 2);
    EXPECT_EQ(kept_games().size(), earlier.size() + 1) << "the games are kept while it is open";
    gui::press("Import PGN", "Cancel");
    EXPECT_EQ(diagram_fen(diagram), before);
    EXPECT_EQ(kept_games(), earlier) << "and go with the window";
    // Taking the clipboard over with empty text keeps the two games from reaching a later test's
    // paste.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "", 0);
    gui::process_events();
}

TEST_F(EditorTest, SetUpPositionTakesALichessAddress) {
    menu("/Edit/Set Up Position...");
    GtkWidget* window = gui::window_titled("Set Up Position");
    ASSERT_NE(window, nullptr);
    GtkWidget* entry = gui::descendants(window, GTK_TYPE_ENTRY).at(0);
    // The address writes the spaces of the FEN as underscores, so "_b_" is the side to move. The
    // Black button must follow from the text alone, before Okay is pressed.
    gtk_entry_set_text(GTK_ENTRY(entry),
                       "https://lichess.org/analysis/8/8/8/4k3/8/8/4P3/4K3_b_-_-_0_1");
    gui::process_events();
    EXPECT_TRUE(
        gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(gui::button_labelled(window, "Black"))));
    gui::press("Set Up Position", "Okay");
    EXPECT_EQ(diagram_fen(diagram), "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1");
}

// What a drop hands over: a file by its extension, or text as Paste takes it.
TEST_F(EditorTest, DroppedFilesAndTextDoWhatOpenImportOrPasteWould) {
    const std::string zar = folder->root.file("drop.zar");
    test::write_file(zar, "Veziroza by R.Dozudi <x>\r\nFlipped:            NO\r\n"
                          "Coords:             NO\r\nSize:               MEDIUM\r\n"
                          "Colour theme:       0\r\nWhite Pieces:\r\nKe1 \r\nBlack Pieces:\r\n"
                          "ke8 \r\nDot and Cross:\r\n\r\nArrows:             0\r\nEnd of File\r\n");
    ui::open_dropped_file(zar);
    // The first 19 characters are exactly the board field, so the side to move and the counters
    // are left out of this check.
    EXPECT_EQ(diagram_fen(diagram).substr(0, 19), "4k3/8/8/8/8/8/8/4K3");
    ui::undo_change();
    EXPECT_EQ(diagram_fen(diagram).substr(0, 8), "rnbqkbnr") << "a drop is one undoable step";

    const std::string fen = folder->root.file("Puzzles.EPD");
    // The upper-case extension must be recognised too. The comment and the blank line are passed
    // over, the operation "bm Ra8#;" is dropped, and the missing counters become "0 1".
    test::write_file(fen, "# mate in one\n\n6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n8/8/8/8 w\n");
    ui::open_dropped_file(fen);
    EXPECT_EQ(diagram_fen(diagram), "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1") << "its first position";

    const std::string pgn = folder->root.file("games.pgn");
    test::write_file(pgn, TWO_GAMES);
    ui::open_dropped_file(pgn);
    ASSERT_NE(gui::window_titled("Import PGN"), nullptr);
    gui::press("Import PGN", "Okay");

    ui::take_position_text("FEN: 8/8/8/4k3/8/8/4P3/4K3 b - - 0 1");
    EXPECT_EQ(diagram_fen(diagram), "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1");

    // This file is never written, so the message about its kind shows that the extension alone is
    // enough to refuse it.
    ui::open_dropped_file(folder->root.file("notes.txt"));
    GtkWidget* box = gui::window_titled("Attention");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::label_texts(box)[1],
              "ERROR: " + folder->root.file("notes.txt") +
                  " is no diagram (.zar), PGN (.pgn) or FEN (.fen, .epd) file");
}

} // namespace
