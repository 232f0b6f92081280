// File/Import PGN driven in the editor: the file chooser, the game list, the slider and the
// move list with the board following them, Okay as one undoable step, Cancel changing nothing.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "export/game_frames.h"
#include "export/game_gif.h"
#include "ui/editor_state.h"
#include "files/diagram_position.h"
#include "files/game_replay.h"
#include "files/pgn.h"
#include "ui/edit_menu.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using gui::EditorTest;

// Read only in the failure message of the column-width check, where c numbers both the view's
// column and the entry here, so the order must follow the list's columns.
constexpr const char* GAME_COLUMNS[] = {"No.", "White", "Black", "Event", "Date", "Result"};

// Each game carries its own traps. The first has a Result tag that disagrees with the end of its
// moves, the second has no Date and an arrow comment after its third half-move, and the third has
// a Latin-1 name, no Result tag and a king move of two squares, which stops the replay after 1. d4
// d5. The tests count on this order and on these exact tags.
const char GAMES[] =
    "[Event \"Club\"]\n[Date \"2024.01.02\"]\n[White \"Anna\"]\n[Black \"Ben\"]\n"
    "[Result \"1-0\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n\n"
    "[Event \"Open\"]\n[White \"Cleo\"]\n[Black \"Dan\"]\n[Result \"*\"]\n\n"
    "1. e4 e5 2. Nf3 {[%cal Gf3e5]} Nc6 *\n\n"
    "[Event \"Broken\"]\n[White \"Eve\"]\n[Black \"M\xFCller\"]\n\n1. d4 d5 2. Ke3 *\n";

// Reads the model the view shows at the moment, so the rows come in displayed order, with sorting
// and filtering applied. Integer cells become decimal text, so a whole list compares with plain
// strings.
std::vector<std::vector<std::string>> rows_of(GtkWidget* view) {
    std::vector<std::vector<std::string>> rows;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
    GtkTreeIter iter;
    for (bool more = gtk_tree_model_get_iter_first(model, &iter); more;
         more = gtk_tree_model_iter_next(model, &iter)) {
        std::vector<std::string> row;
        // Walks the model's columns rather than the view's, so an extra column in the model would
        // show up in each compared row.
        for (int c = 0; c < gtk_tree_model_get_n_columns(model); ++c) {
            // The value has to start zeroed, because the model gives it the type of the column. It
            // is unset after each cell, which also frees a string it holds.
            GValue value = G_VALUE_INIT;
            gtk_tree_model_get_value(model, &iter, c, &value);
            // The string cells must not be null, since a std::string is built from the pointer. A
            // missing tag is therefore expected as an empty string.
            row.push_back(G_VALUE_HOLDS_INT(&value) ? std::to_string(g_value_get_int(&value))
                                                    : g_value_get_string(&value));
            g_value_unset(&value);
        }
        rows.push_back(row);
    }
    return rows;
}

// The row is a zero-based place in the list as shown now, not a game number: once the list is
// sorted or filtered, the same row can be another game. The events are run so that what depends on
// the selection is up to date on return.
void select_row(GtkWidget* view, int row) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), path);
    gtk_tree_path_free(path);
    gui::process_events();
}

class Import : public EditorTest {
  protected:
    // File/Import PGN..., the file chosen in the file selection; the "Import PGN" window.
    GtkWidget* import(const std::string& path) {
        gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_i, GDK_CONTROL_MASK);
        gui::process_events();
        GtkWidget* chooser = gui::window_titled("Import PGN File");
        EXPECT_TRUE(GTK_IS_FILE_CHOOSER_DIALOG(chooser));
        if (!chooser) return nullptr;
        // The chooser selects the file once it has read its folder.
        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), path.c_str());
        EXPECT_TRUE(gui::wait_until([&] {
            gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
            // The name is null as long as nothing is selected, so that is tested before the
            // comparison.
            const bool there = chosen && path == chosen;
            g_free(chosen);
            return there;
        }));
        gtk_button_clicked(GTK_BUTTON(gui::button_labelled(chooser, GTK_STOCK_OPEN)));
        gui::process_events();
        // Null when no such window came up. The tests of refused files rely on that and then look
        // for the message box.
        return gui::window_titled("Import PGN");
    }
    // Describes the shared diagram, not a window, so it also gives the position previewed while
    // the import window is still open.
    std::string fen() const { return diagram_fen(diagram); }
};

// The steps build on one another: each starts from the game and slider position the step before
// left behind. Row n of the move list, slider value n and the position after n half-moves must
// name the same moment, whichever control was moved.
TEST_F(Import, GameListSliderAndMovesChooseThePositionOkayKeepsItAsOneStep) {
    const std::string path = folder->root.file("games.pgn");
    test::write_file(path, GAMES);
    // Taken before the window opens, because opening it already puts the first game on the board.
    const std::string before = fen();
    GtkWidget* window = import(path);
    ASSERT_NE(window, nullptr);
    // The views are told apart only by the order in which the window's children are walked: the
    // games first, then the moves.
    std::vector<GtkWidget*> views = gui::descendants(window, GTK_TYPE_TREE_VIEW);
    ASSERT_EQ(views.size(), 2u);
    GtkWidget* games = views[0];
    GtkWidget* moves = views[1];
    // The cells come from the tags alone. Game 1 keeps its tag's 1-0 although its moves end in
    // 0-1, and game 3 has an empty result although its moves end in an asterisk.
    EXPECT_EQ(rows_of(games),
              (std::vector<std::vector<std::string>>{
                  {"1", "Anna", "Ben", "Club", "2024.01.02", "1-0"},
                  {"2", "Cleo", "Dan", "Open", "", "*"},
                  {"3", "Eve", "M\xC3\xBCller", "Broken", "", ""}})); // Latin-1 shown as UTF-8
    // The first game's last position shows at once, with its side to move.
    EXPECT_EQ(fen(), "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    EXPECT_EQ(diagram.side_to_move, WHITE);

    select_row(games, 1);
    // Four half-moves and the Start row make five rows, so the row index equals the number of
    // half-moves played.
    EXPECT_EQ(rows_of(moves), (std::vector<std::vector<std::string>>{
                                  {"Start"}, {"1. e4"}, {"1... e5"}, {"2. Nf3"}, {"2... Nc6"}}));
    EXPECT_EQ(fen(), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    GtkWidget* slider = gui::descendants(window, GTK_TYPE_HSCALE).at(0);
    // Three half-moves are 1. e4 e5 2. Nf3, so Black is to move. The FEN's last numbers are 1, for
    // the knight move since the last pawn move, and 2, as the second move is not complete.
    gtk_range_set_value(GTK_RANGE(slider), 3);
    gui::process_events();
    EXPECT_EQ(fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    EXPECT_EQ(test::arrow_count(diagram), 1) << "the arrow of the comment after 2. Nf3";
    std::vector<std::string> labels = gui::label_texts(window);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "After 2. Nf3"), labels.end());
    // The link is tried the other way round here: picking a row must move the slider and the board
    // with it. Row 0 is the game's start, which equals the diagram from before the import.
    select_row(moves, 0);
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(slider)), 0);
    EXPECT_EQ(fen(), before);
    select_row(moves, 2);
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(slider)), 2);

    // A broken game shows its error and its moves up to the last good one.
    select_row(games, 2);
    labels = gui::label_texts(window);
    EXPECT_NE(std::find(labels.begin(), labels.end(),
                        "game 3, move 2. Ke3: not a legal move in this position"),
              labels.end());
    // Start, 1. d4 and 1... d5. The illegal 2. Ke3 gets no row.
    EXPECT_EQ(rows_of(moves).size(), 3u);

    // Picking a game goes to its last position, so the slider is set back to 3 afterwards. Okay
    // must then keep the position at the slider, not the end of the game.
    select_row(games, 1);
    gtk_range_set_value(GTK_RANGE(slider), 3);
    gui::press("Import PGN", "Okay");
    EXPECT_EQ(gui::window_titled("Import PGN"), nullptr);
    const std::string chosen = fen();
    EXPECT_EQ(chosen, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    // Many positions have been on the board since the window opened, yet one undo must lead
    // straight back to the first. A preview that recorded an undo step of its own would fail here.
    ui::undo_change();
    EXPECT_EQ(fen(), before);
    // The import changed the side to move from none to White or Black, so undo has to restore that
    // as well as the pieces.
    EXPECT_EQ(diagram.side_to_move, NO_SIDE);
    ui::redo_change();
    EXPECT_EQ(fen(), chosen);
}

TEST_F(Import, CancelPutsTheDiagramBackAndAFileWithoutGamesSaysSo) {
    const std::string path = folder->root.file("one.pgn");
    test::write_file(path, "1. d4 d5 *\n");
    // Something other than the start position, so that putting the diagram back can be told from
    // resetting it.
    set_typical_position();
    // A full copy, so the comparisons below cover what Diagram's equality covers and not just the
    // FEN.
    const Diagram before = diagram;
    GtkWidget* window = import(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui::descendants(window, GTK_TYPE_TREE_VIEW).size(), 1u) << "no list for one game";
    // Shows that the preview did change the diagram. Without this, the equality after Cancel would
    // prove nothing.
    EXPECT_FALSE(static_cast<const Diagram&>(diagram) == before);
    gui::press("Import PGN", "Cancel");
    EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before);

    const std::string empty = folder->root.file("empty.pgn");
    // Two line ends and no more: the file can be read but has neither tags nor moves.
    test::write_file(empty, "\n\n");
    EXPECT_EQ(import(empty), nullptr);
    GtkWidget* box = gui::window_titled("Attention");
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> labels = gui::label_texts(box);
    EXPECT_NE(std::find(labels.begin(), labels.end(), empty + " holds no PGN game"), labels.end());
    EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before);
}

TEST_F(Import, FifoDeviceOrForeignEncodingIsRefusedAtOnceAndTheDiagramStays) {
    const std::string fifo = folder->root.file("fifo.pgn");
    const std::string zero = folder->root.file("zero.pgn");
    const std::string utf16 = folder->root.file("utf16.pgn");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0); // without a writer a blocking open never returns
    // This device has no end, so a reader that went on until the end of the file would not return.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // The length is given because the text contains zero bytes; without it the string would stop
    // after the first bracket. The tag has 11 characters of two bytes each, which makes 22.
    test::write_file(utf16, std::string("[\0E\0v\0e\0n\0t\0 \0\"\0x\0\"\0]\0", 22));
    // Each path is paired with the whole message expected, path included, so a refusal for another
    // reason does not pass.
    const struct {
        std::string path, message;
    } cases[] = {
        {fifo, fifo + ": not a regular file"},
        {zero, zero + ": not a regular file"},
        {utf16, utf16 + ": UTF-16 (little-endian) without a byte-order mark, which is not "
                        "supported: save it as UTF-8 or UTF-16 with a byte-order mark"},
    };
    set_typical_position();
    const Diagram before = diagram;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(import(c.path), nullptr);
        GtkWidget* box = gui::window_titled("Attention");
        ASSERT_NE(box, nullptr);
        const std::vector<std::string> labels = gui::label_texts(box);
        EXPECT_NE(std::find(labels.begin(), labels.end(), c.message), labels.end());
        EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before);
        // The editor goes on answering: the box is dismissed and the next import starts.
        gui::press("Attention", "Dismiss");
        EXPECT_EQ(gui::window_titled("Attention"), nullptr);
    }
}

// The list of a longer file: twelve rows and more at once, sorted by a column's header,
// filtered by the words typed in the search entry; the window keeps its size whichever game is
// picked, and the game's moves read in numbered pairs.
TEST_F(Import, TheGameListSortsFindsAndKeepsTheWindowsSize) {
    std::string text;
    // The names repeat every four games, giving each player four of the sixteen. The first and the
    // third are not in alphabetical place, so sorting visibly changes the order.
    const char* const players[] = {"Petrosian", "Anna", "Zukertort", "Cleo"};
    // Game i + 1 is dated 2010 + i. Only i = 5, the sixth game, gets the event name of 150
    // letters.
    for (int i = 0; i < 16; ++i)
        text += "[Event \"" + std::string(i == 5 ? std::string(150, 'E') : "Club") +
                "\"]\n[Date \"" + std::to_string(2010 + i) + ".01.01\"]\n[White \"" +
                players[i % 4] +
                "\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n";
    const std::string path = folder->root.file("many.pgn");
    test::write_file(path, text);
    // Opens the file directly, without the chooser that import() goes through.
    ASSERT_TRUE(ui::show_import_window(path));
    GtkWidget* window = gui::window_titled("Import PGN");
    ASSERT_NE(window, nullptr);
    gui::process_events();
    GtkWidget* games = gui::descendants(window, GTK_TYPE_TREE_VIEW).at(0);
    GdkRectangle cell;
    GtkTreePath* first = gtk_tree_path_new_first();
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(games), first, nullptr, &cell);
    gtk_tree_path_free(first);
    ASSERT_GT(cell.height, 0);
    // The height of the list's frame divided by the height of one row. The division rounds down,
    // so a row only partly in sight is not counted.
    EXPECT_GE(gtk_widget_get_parent(games)->allocation.height / cell.height, 13)
        << "a header and 12 rows";
    EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(window)));

    GtkTextView* score = GTK_TEXT_VIEW(gui::descendants(window, GTK_TYPE_TEXT_VIEW).at(0));
    GtkTextIter from, to;
    gtk_text_buffer_get_bounds(gtk_text_view_get_buffer(score), &from, &to);
    // The text comes back as a copy, which the caller has to free.
    gchar* moves = gtk_text_buffer_get_text(gtk_text_view_get_buffer(score), &from, &to, FALSE);
    // The moves are joined in pairs under their number, and the closing 1-0 is left out.
    EXPECT_STREQ(moves, "1. e4 e5 2. Nf3 Nc6");
    g_free(moves);

    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    // Row 5 is the sixth game only while the list is in file order, so this has to come before the
    // click on the header.
    select_row(games, 5); // the long event name
    int after_width = 0, after_height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &after_width, &after_height);
    EXPECT_EQ(after_width, width);
    EXPECT_EQ(after_height, height);

    // Column 1 holds White's name, and the first click on its header sorts upwards.
    gtk_tree_view_column_clicked(gtk_tree_view_get_column(GTK_TREE_VIEW(games), 1));
    gui::process_events();
    EXPECT_EQ(rows_of(games).front()[1], "Anna");
    EXPECT_EQ(rows_of(games).back()[1], "Zukertort");

    GtkWidget* search = gui::descendants(window, GTK_TYPE_ENTRY).at(0);
    // Both words must be found, though in different fields and in whatever case. Anna plays games
    // 2, 6, 10 and 14, dated 2011, 2015, 2019 and 2023, so only game 2 is left.
    gtk_entry_set_text(GTK_ENTRY(search), "anna 2011");
    gui::process_events();
    EXPECT_EQ(rows_of(games), (std::vector<std::vector<std::string>>{
                                  {"2", "Anna", "B", "Club", "2011.01.01", "1-0"}}));
    gtk_entry_set_text(GTK_ENTRY(search), "cleo");
    gui::process_events();
    EXPECT_EQ(rows_of(games).size(), 4u);
    // In the file row 1 is a game of Anna's. The label below names Cleo only if the row is looked
    // up in the filtered list.
    select_row(games, 1);
    const std::vector<std::string> labels = gui::label_texts(window);
    // Only the end of the label is compared: its start has the game's number, which depends on how
    // the sort orders the four games of the same player.
    EXPECT_NE(std::find_if(labels.begin(), labels.end(),
                           [](const std::string& l) { return l.find(": Cleo - B") != l.npos; }),
              labels.end())
        << "the game picked in the filtered list";
    gui::press("Import PGN", "Cancel");
}

// A file of thousands of games: the list holds every game's number and tags as the file has
// them, each column is as wide as its widest text, the view knows of every row the search
// takes away and brings back, and the game chosen at the end of a sorted list is loaded.
TEST_F(Import, ALongFileListsEveryGameAndTheChosenOneLoads) {
    // The expected final position and half-move count are written out for each opening, so they do
    // not depend on the replay code under test. Game i + 1 plays entry i % 3.
    const struct {
        const char* moves;
        int plies;
        const char* fen;
    } OPENINGS[] = {
        {"1. e4 e5 2. Nf3 Nc6", 4,
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
        {"1. f3 e5 2. g4 Qh4#", 4, "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"},
        {"1. d4 d5", 2, "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 2"},
    };
    const char* const RESULTS[] = {"1-0", "0-1", "1/2-1/2", "*"};
    // Hides the three-game text of the same name for the rest of this test.
    constexpr int GAMES = 3000;
    std::string text;
    // The rows as the list should show them, kept in file order. Later the searches are checked
    // against these rows, not against the window.
    std::vector<std::vector<std::string>> expected;
    // The fields repeat with different periods, such as 97 for White, 89 for Black and 7 for the
    // event, so neighbouring games differ and many games share a name.
    for (int i = 0; i < GAMES; ++i) {
        const std::string white = "Player " + std::to_string(i % 97);
        // A long name in the middle, and a Latin-1 one, shown as UTF-8.
        const std::string black = i == GAMES / 2 ? std::string(70, 'W')
                                  : i % 10 == 3  ? "M\xFCller " + std::to_string(i)
                                                 : "Opponent " + std::to_string(i % 89);
        const std::string event = "Open " + std::to_string(i % 7);
        // One game in five has no date. Its tag is then left out of the file altogether, and the
        // expected cell is empty.
        const std::string date = i % 5 == 0 ? "" : std::to_string(1900 + i % 100) + ".01.01";
        const char* result = RESULTS[i % 4];
        text += "[Event \"" + event + "\"]\n" + (date.empty() ? "" : "[Date \"" + date + "\"]\n") +
                "[White \"" + white + "\"]\n[Black \"" + black + "\"]\n[Result \"" + result +
                "\"]\n\n" + OPENINGS[i % 3].moves + " " + result + "\n\n";
        // The file gets the name with the single Latin-1 byte, while the list must show the
        // two-byte UTF-8 form, so the expected text is built separately.
        const std::string shown_black =
            i % 10 == 3 && i != GAMES / 2 ? "M\xC3\xBCller " + std::to_string(i) : black;
        expected.push_back({std::to_string(i + 1), white, shown_black, event, date, result});
    }
    const std::string path = folder->root.file("long.pgn");
    test::write_file(path, text);
    GtkWidget* window = import(path);
    ASSERT_NE(window, nullptr);
    gui::process_events();
    GtkWidget* games = gui::descendants(window, GTK_TYPE_TREE_VIEW).at(0);
    EXPECT_EQ(rows_of(games), expected);

    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(games));
    for (int c = 0; c < 6; ++c) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(games), c);
        int widest = 0;
        GtkTreeIter iter;
        for (bool more = gtk_tree_model_get_iter_first(model, &iter); more;
             more = gtk_tree_model_iter_next(model, &iter)) {
            // Loads the row's values into the column's renderers. The size asked for next is that
            // of whatever was loaded last, so the order of the two calls matters.
            gtk_tree_view_column_cell_set_cell_data(column, model, &iter, FALSE, FALSE);
            gint width = 0;
            gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, &width, nullptr);
            widest = std::max(widest, width);
        }
        // At least, not exactly: a column may be wider than its texts, for instance because of its
        // header.
        EXPECT_GE(gtk_tree_view_column_get_width(column), widest) << GAME_COLUMNS[c];
    }

    // The rows the view lays out, each as high as the first.
    auto view_rows = [&] {
        // The tree view works out row heights while idle, so pending events have to run before its
        // total height is read.
        gui::process_events();
        GdkRectangle cell;
        GtkTreePath* first = gtk_tree_path_new_first();
        gtk_tree_view_get_background_area(GTK_TREE_VIEW(games), first, nullptr, &cell);
        gtk_tree_path_free(first);
        // The adjustment's upper bound is the height of the whole list, including what is scrolled
        // out of sight. Divided by the height of one row and rounded, it gives the number of rows.
        const double height = gtk_tree_view_get_vadjustment(GTK_TREE_VIEW(games))->upper;
        // With no first row to measure the answer is -1, so callers ask only when the list has
        // rows.
        return cell.height > 0 ? static_cast<int>(height / cell.height + 0.5) : -1;
    };
    EXPECT_EQ(view_rows(), GAMES);

    // The comparison is strict in both directions, so equal names may stand side by side. That is
    // needed, as each White name belongs to about 31 of the 3000 games.
    auto whites_sorted = [&](bool descending) {
        const std::vector<std::vector<std::string>> rows = rows_of(games);
        return std::is_sorted(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const int c = g_utf8_collate(a[1].c_str(), b[1].c_str());
            return descending ? c > 0 : c < 0;
        });
    };
    gtk_tree_view_column_clicked(gtk_tree_view_get_column(GTK_TREE_VIEW(games), 1));
    gui::process_events();
    EXPECT_TRUE(whites_sorted(false));

    // Game 5 chosen, at its first move: a search that keeps it, whether the view is told of
    // each row or given the list anew, leaves it chosen and the position as it is.
    GtkWidget* slider = gui::descendants(window, GTK_TYPE_HSCALE).at(0);
    const std::vector<std::vector<std::string>> sorted = rows_of(games);
    // Game 5 has i = 4: Open 4, Player 4 against Opponent 4. Its place after sorting is looked up
    // by its number.
    const int fourth = static_cast<int>(
        std::find_if(sorted.begin(), sorted.end(), [](const auto& row) { return row[0] == "5"; }) -
        sorted.begin());
    GtkTreePath* at = gtk_tree_path_new_from_indices(fourth, -1);
    // Sets the cursor as well as the selection, because the checks below read the cursor back.
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(games), at, nullptr, FALSE);
    gtk_tree_path_free(at);
    gui::process_events();
    // Away from the last position, where choosing a game puts the slider. If a search loaded the
    // game again, the slider and the FEN would both give it away.
    gtk_range_set_value(GTK_RANGE(slider), 1);
    gui::process_events();
    const std::string at_first_move = fen();
    // Gives 0 when nothing is selected, which is no game's number. The iterator is read through
    // the model that came with the selection, since it is valid only there.
    auto chosen_number = [&] {
        GtkTreeModel* shown = nullptr;
        GtkTreeIter iter;
        int number = 0;
        if (gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(games)),
                                            &shown, &iter))
            gtk_tree_model_get(shown, &iter, 0, &number, -1);
        return number;
    };
    GtkWidget* search = gui::descendants(window, GTK_TYPE_ENTRY).at(0);
    // Each word may match in whichever field has it, so a 4 in a date is enough for the first
    // search. The second also asks for opponent, which drops the Latin-1 names and the long one.
    for (const char* words : {"open 4 player 4", "open 4 player 4 opponent 4"}) {
        SCOPED_TRACE(words);
        gtk_entry_set_text(GTK_ENTRY(search), words);
        gui::process_events();
        EXPECT_EQ(chosen_number(), 5);
        GtkTreePath *first = nullptr, *last = nullptr, *cursor = nullptr;
        gtk_tree_view_get_cursor(GTK_TREE_VIEW(games), &cursor, nullptr);
        ASSERT_TRUE(cursor && gtk_tree_view_get_visible_range(GTK_TREE_VIEW(games), &first, &last));
        EXPECT_TRUE(gtk_tree_path_compare(first, cursor) <= 0 &&
                    gtk_tree_path_compare(cursor, last) <= 0)
            << "the chosen game in sight";
        // The cursor must have followed the game to its new row, as the selection did.
        EXPECT_EQ(rows_of(games).at(gtk_tree_path_get_indices(cursor)[0])[0], "5");
        gtk_tree_path_free(first);
        gtk_tree_path_free(last);
        gtk_tree_path_free(cursor);
        EXPECT_EQ(fen(), at_first_move);
        EXPECT_EQ(gtk_range_get_value(GTK_RANGE(slider)), 1);
    }
    // From many rows to a few, to others, to many, to none and back to all.
    for (const char* words :
         {"open 3", "open 3 player 5", "m\xC3\x9CLLER 0-1", "OPPONENT", "nobody", ""}) {
        SCOPED_TRACE(words);
        gtk_entry_set_text(GTK_ENTRY(search), words);
        gui::process_events();
        gchar* folded = g_utf8_casefold(words, -1);
        std::vector<std::string> wanted;
        gchar** split = g_strsplit(folded, " ", -1);
        // Empty pieces are dropped, so the empty search has no words and every game matches it.
        for (gchar** w = split; *w; ++w)
            if (**w) wanted.push_back(*w);
        g_strfreev(split);
        g_free(folded);
        std::vector<std::string> numbers;
        // Works out the matches a second time, from the rows written above. The game's number in
        // column 0 is not searched, and the line end after each field keeps a word from matching
        // across two fields.
        for (const auto& row : expected) {
            std::string fields;
            for (int c = 1; c < 6; ++c) {
                gchar* f = g_utf8_casefold(row[c].c_str(), -1);
                fields += std::string(f) + "\n";
                g_free(f);
            }
            if (std::all_of(wanted.begin(), wanted.end(),
                            [&](const std::string& w) { return fields.find(w) != fields.npos; }))
                numbers.push_back(row[0]);
        }
        std::vector<std::string> shown;
        for (const auto& row : rows_of(games)) shown.push_back(row[0]);
        // The window lists the numbers in White's order and the loop above in file order. Sorting
        // both as text leaves only the question whether the same games are there.
        std::sort(shown.begin(), shown.end());
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(shown, numbers);
        EXPECT_TRUE(whites_sorted(false));
        if (!numbers.empty()) {
            EXPECT_EQ(view_rows(), static_cast<int>(numbers.size()));
        }
    }
    // Every date begins with 19, so the 9 keeps all dated games. Only undated ones without a 9
    // elsewhere are hidden while the second click turns the order round, and clearing the search
    // must then fit them in.
    gtk_entry_set_text(GTK_ENTRY(search), "player 9");
    gui::process_events();
    gtk_tree_view_column_clicked(gtk_tree_view_get_column(GTK_TREE_VIEW(games), 1));
    gtk_entry_set_text(GTK_ENTRY(search), "");
    gui::process_events();
    EXPECT_EQ(rows_of(games).size(), static_cast<std::size_t>(GAMES));
    EXPECT_TRUE(whites_sorted(true)) << "the rows brought back take their places in the order";
    EXPECT_EQ(view_rows(), GAMES);

    const std::vector<std::string> last = rows_of(games).back();
    select_row(games, GAMES - 1);
    const int number = std::stoi(last[0]);
    // Game numbers start at 1, so number - 1 is the i it was written with. Whichever game stands
    // last, its opening can be found this way.
    const auto& opening = OPENINGS[(number - 1) % 3];
    EXPECT_EQ(fen(), opening.fen);
    EXPECT_EQ(rows_of(gui::descendants(window, GTK_TYPE_TREE_VIEW).at(1)).size(),
              static_cast<std::size_t>(opening.plies + 1));
    const std::vector<std::string> labels = gui::label_texts(window);
    // Put together from the cells of the chosen row. The date and its comma are left out for a
    // game without a date.
    EXPECT_NE(std::find(labels.begin(), labels.end(),
                        "Game " + last[0] + ": " + last[1] + " - " + last[2] + ", " + last[3] +
                            (last[4].empty() ? "" : ", " + last[4])),
              labels.end());
    gui::press("Import PGN", "Cancel");
}

// Chooses `name` in the folder in a "Save Game as ..." file chooser and presses Save or Cancel.
void answer_chooser(const std::string& title, const std::string& folder, const std::string& name,
                    gint response) {
    GtkWidget* chooser = gui::window_titled(title);
    // A fatal check in a helper leaves only the helper, so the calling test goes on from there.
    ASSERT_NE(chooser, nullptr) << title;
    ASSERT_TRUE(GTK_IS_FILE_CHOOSER_DIALOG(chooser));
    EXPECT_EQ(GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(chooser))),
              gui::window_titled("Import PGN"));
    // The chooser changes folder in its own time, so the name is set only after it reports the new
    // folder.
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
    EXPECT_TRUE(gui::wait_until([&] {
        gchar* now = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
        const bool there = now && folder == now;
        g_free(now);
        return there;
    }));
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.c_str());
    gtk_dialog_response(GTK_DIALOG(chooser), response);
    // Save first looks whether the file is there, and answers when it knows.
    EXPECT_TRUE(gui::wait_until([&] { return gui::window_titled(title) == nullptr; }));
}

TEST_F(Import, TheChosenGameIsSavedAsAnAnimatedGifAndAsAWebPage) {
    // The file chooser adds what it saved to the recent files, and warns when their folder is
    // missing, as on a fresh machine.
    g_mkdir_with_parents(g_get_user_data_dir(), 0700);
    const std::string path = folder->root.file("games.pgn");
    test::write_file(path, GAMES);
    GtkWidget* window = import(path);
    ASSERT_NE(window, nullptr);
    select_row(gui::descendants(window, GTK_TYPE_TREE_VIEW).at(0), 1);
    const std::string gif = folder->root.file("game.gif");
    const std::string page = folder->root.file("game.html");

    gui::press("Import PGN", "Save Game as _GIF...");
    GtkWidget* chooser = gui::window_titled("Save Game as GIF");
    ASSERT_NE(chooser, nullptr);
    std::vector<std::string> names;
    // The chooser does not say which of its entries holds the file name, so the texts of all are
    // collected and searched.
    for (GtkWidget* entry : gui::descendants(chooser, GTK_TYPE_ENTRY))
        names.push_back(gtk_entry_get_text(GTK_ENTRY(entry)));
    EXPECT_NE(std::find(names.begin(), names.end(), "Cleo-Dan.gif"), names.end())
        << "the name offered comes from the players";
    answer_chooser("Save Game as GIF", folder->root.path(), "game.gif", GTK_RESPONSE_ACCEPT);
    // The second game, seen as the board shows it, in the style of File/Export.
    PgnGame second;
    // The same file is read again in binary mode, so the expected GIF starts from the same bytes
    // as the window did.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(read_pgn_game(in, 2, second));
    // Theme, coordinates and style must be those the window uses, because the two GIFs are
    // compared byte for byte.
    GameLook look;
    look.theme_index = diagram.theme_index;
    look.show_coordinates = export_settings.show_coordinates;
    GifSettings settings;
    settings.style = export_settings.style;
    const std::string expected =
        game_gif_bytes(game_animation(second, replay_game(second), look, true), settings);
    // Two empty strings would be equal, so an empty expected GIF has to end the test before the
    // comparison.
    ASSERT_FALSE(expected.empty());
    // Compared inside EXPECT_TRUE, so a failure does not print the binary data.
    EXPECT_TRUE(test::read_file(gif) == expected) << "the GIF of the second game";

    gui::press("Import PGN", "Save Game as _Web Page...");
    answer_chooser("Save Game as Web Page", folder->root.path(), "game.html", GTK_RESPONSE_ACCEPT);
    const std::string html = test::read_file(page);
    EXPECT_EQ(html.compare(0, 15, "<!DOCTYPE html>"), 0);
    EXPECT_NE(html.find("Cleo \u2013 Dan"), std::string::npos);
    // Anna plays only in the first game, so her name would show that more than the chosen game was
    // written.
    EXPECT_EQ(html.find("Anna"), std::string::npos);
    // The game has four half-moves, so ply 4 is its last position.
    EXPECT_NE(html.find("href=\"#ply=4\""), std::string::npos);

    // Cancel writes nothing; closing the window takes an open chooser with it.
    gui::press("Import PGN", "Save Game as _GIF...");
    answer_chooser("Save Game as GIF", folder->root.path(), "cancelled.gif", GTK_RESPONSE_CANCEL);
    EXPECT_FALSE(test::exists(folder->root.file("cancelled.gif")));
    gui::press("Import PGN", "Save Game as _Web Page...");
    ASSERT_NE(gui::window_titled("Save Game as Web Page"), nullptr);
    gui::press("Import PGN", "Cancel");
    EXPECT_EQ(gui::window_titled("Save Game as Web Page"), nullptr);
    EXPECT_EQ(gui::window_titled("Import PGN"), nullptr);
}

} // namespace
