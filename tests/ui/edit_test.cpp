// The Edit menu driven in the editor: undo and redo of every kind of change, Copy FEN and
// Paste Position through the real clipboard (xclip), and the "Set Up Position" window.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "files/diagram_file.h"
#include "files/diagram_position.h"
#include "ui/board_editing.h"
#include "ui/dialogs.h"
#include "ui/edit_menu.h"
#include "ui/main_window.h"

#include <string>
#include <sys/stat.h>

namespace {

using gui::EditorTest;

// Drives the Edit menu through menu entries, shortcuts, buttons and board clicks, and compares the
// diagram before and after. Snapshot reduces the diagram to what undo restores, so a test can keep
// a list of states and walk it back and forth. The clipboard tests exchange text with xclip, a
// separate program, so they wait for a pasted position to arrive before they check it. The tests
// share the global diagram and its undo history, and those that count or compare steps first set a
// starting point with start_undo_history or record_undo_step.
const char MAIN[] = "Veziroza: R.Dozudi 01 October 2006";
const char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The ASSERT needs a function that returns void, and on failure it leaves only this helper: the
// calling test goes on.
void menu(const char* path) {
    GtkWidget* item = gui::menu_item(path);
    ASSERT_NE(item, nullptr) << path;
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    gui::process_events();
}

// Returns whether an accelerator of the main window took the key, so a shortcut that is not
// connected fails the caller's assertion. The modifiers come as a plain number because two flags
// joined with | need a cast back to GdkModifierType.
bool keys(guint key, guint mods) {
    const bool done =
        gtk_accel_groups_activate(G_OBJECT(ui::main_window), key, GdkModifierType(mods));
    gui::process_events();
    return done;
}

// The document the way undo sees it.
struct Snapshot {
    // The squares are copied whole, but of the arrows only the number is kept: two states whose
    // arrows differ in place alone compare equal. Picture size and palette choice are left out, as
    // undo must not touch them.
    Squares board;
    int arrows, flipped, theme, side;
    explicit Snapshot(const Diagram& d)
        : board(d.squares), arrows(test::arrow_count(d)), flipped(d.flipped), theme(d.theme_index),
          side(d.side_to_move) {}
    bool operator==(const Snapshot& o) const {
        return board == o.board && arrows == o.arrows && flipped == o.flipped && theme == o.theme &&
               side == o.side;
    }
};

// When the editor owns the clipboard, it answers requests from its event loop. Waiting for xclip
// without running that loop would leave both sides waiting for each other.
std::string clipboard_text() {
    return gui::run_while_serving("xclip -selection clipboard -o");
}

// xclip stays in the background to serve the text until another program owns the clipboard;
// it is there once the clipboard reads back the text. Its first process ends before the one left
// in the background has taken the clipboard, which on a busy machine can be seconds later.
bool set_clipboard(const std::string& text) {
    // The text stands between single quotes in a shell command, so it must not contain one itself.
    // With %s as the format, a percent sign in the text, as in [%cal, is copied as it is. The
    // output goes to /dev/null so that the xclip left in the background does not hold the
    // command's output open.
    gui::run_while_serving("printf %s '" + text +
                           "' | xclip -selection clipboard -i >/dev/null 2>&1");
    return gui::wait_until([&] { return clipboard_text() == text; }, 20000);
}

// Takes the clipboard back, so the xclip left serving it ends.
void end_clipboard_server() {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "", 0);
    gui::process_events();
}

// Eleven steps give twelve states, with the empty board as states[0]. Each undo must land exactly
// on the state before and each redo on the one after, so a change recorded twice, or not at all,
// shows at once.
TEST_F(EditorTest, EveryKindOfChangeIsOneStepBackAndForth) {
    gui::ProgramFolder& f = *folder;
    clear_board();
    ui::start_undo_history();
    std::vector<Snapshot> states{Snapshot(diagram)};
    // Makes one change and stores the state after it. A change that left the snapshot equal to the
    // one before could not show whether undo had done anything, so that is refused.
    auto step = [&](const std::function<void()>& change) {
        change();
        gui::process_events();
        states.emplace_back(diagram);
        ASSERT_FALSE(states.back() == states[states.size() - 2]) << "step " << states.size();
    };
    step([] { gui::click_square(4, 3); }); // place
    step([] { gui::click_square(4, 3); }); // erase
    step([] { gui::click_square(0, 0); }); // place again
    // Choosing arrow mode and the click on the arrow's start must not become steps of their own:
    // one undo has to go back past all three actions.
    step([] {
        gui::press(MAIN, "Arrow");
        gui::click_square(1, 1);
        gui::click_square(1, 5);
    });
    // Arrow mode is still on from the step before, so the two clicks are enough.
    step([] {
        gui::click_square(1, 1);
        gui::click_square(1, 5);
    }); // the same arrow deletes it
    step([] {
        gui::press(MAIN, "Arrow");
        gui::press(MAIN, "Typical\nPosition");
    });
    step([] { gui::press(MAIN, "Flip\nBoard"); });
    step([] { gui::press(MAIN, "Colors"); });
    step([] { gui::press(MAIN, "Empty\nBoard"); });
    step([] { gui::press(MAIN, "Start\nPosition"); });
    // An ASSERT that fails in here leaves only this lambda; the check in step then finds the
    // diagram unchanged and reports it as well.
    step([&] {
        // Open: a file with other pieces and another theme, in the output folder no save has
        // made yet.
        mkdir(f.output("").c_str(), 0755);
        test::write_file(f.output("o.zar"),
                         "Veziroza by R.Dozudi <x>\r\nFlipped:            NO\r\n"
                         "Coords:             NO\r\nSize:               MEDIUM\r\n"
                         "Colour theme:       5\r\nWhite Pieces:\r\nKe1 \r\nBlack Pieces:\r\n"
                         "ke8 \r\nDot and Cross:\r\n\r\nArrows:             0\r\nEnd of File\r\n");
        menu("/File/Open");
        GtkWidget* selection = gui::window_titled("Open Diagram File");
        ASSERT_NE(selection, nullptr);
        // The name is put into the file selection and its own OK button is clicked, so the file
        // goes through the same handler as a choice made by hand.
        gtk_file_selection_set_filename(GTK_FILE_SELECTION(selection), f.output("o.zar").c_str());
        gtk_button_clicked(GTK_BUTTON(GTK_FILE_SELECTION(selection)->ok_button));
    });
    const int size_before = diagram.picture_size;
    // Set after the last step, and different from the size that held during the steps, so an undo
    // or redo that restored the size would be caught below.
    diagram.picture_size = size_before == LARGE ? SMALL : LARGE; // a preference, not a step
    const SquareCode palette = diagram.selected_code = 21;
    // Runs from the last index, 11, down to 1: the first undo must give states[10] and the last
    // one states[0]. Stopping at 1 keeps the unsigned i - 1 from wrapping round.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(keys(GDK_z, GDK_CONTROL_MASK));
        ASSERT_TRUE(Snapshot(diagram) == states[i - 1]) << "undo to " << i - 1;
    }
    menu("/Edit/Undo"); // nothing left: no change
    EXPECT_TRUE(Snapshot(diagram) == states[0]);
    for (std::size_t i = 1; i < states.size(); ++i) {
        // Both redo shortcuts get their turn: Ctrl+Shift+Z for the odd steps, Ctrl+Y for the even
        // ones.
        if (i % 2)
            ASSERT_TRUE(keys(GDK_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK));
        else
            ASSERT_TRUE(keys(GDK_y, GDK_CONTROL_MASK));
        ASSERT_TRUE(Snapshot(diagram) == states[i]) << "redo to " << i;
    }
    EXPECT_EQ(diagram.picture_size, size_before == LARGE ? SMALL : LARGE);
    EXPECT_EQ(diagram.selected_code, palette);
    // A new change after an undo drops the redo steps.
    menu("/Edit/Undo");
    // The undone step was the opened file. Once the flip is recorded, Redo must not bring that
    // file's position back over it.
    gui::press(MAIN, "Flip\nBoard");
    const Snapshot flipped(diagram);
    menu("/Edit/Redo");
    EXPECT_TRUE(Snapshot(diagram) == flipped);
}

TEST_F(EditorTest, AThousandStepsAreKeptAndUndoDropsAPendingArrowStart) {
    clear_board();
    ui::record_undo_step();
    // Clicks on one square place and erase a piece in turn, so neighbouring states differ. Of the
    // 1100 steps the oldest 100 fall out of the history.
    for (int i = 0; i < 1100; ++i) gui::click_square(2, 2);
    int undone = 0;
    const Snapshot empty(diagram);
    // Counts undos until one changes nothing. The bound of 1200 lies above the number of clicks,
    // so the loop ends even if undo never runs dry.
    while (undone < 1200) {
        const Snapshot before(diagram);
        menu("/Edit/Undo");
        if (Snapshot(diagram) == before) break;
        ++undone;
    }
    EXPECT_EQ(undone, 1000);
    gui::press(MAIN, "Arrow");
    // Only the arrow's start is chosen, and the history has just been used up, so the following
    // undo has nothing but this pending start to drop.
    gui::click_square(0, 0);
    ASSERT_EQ(diagram.edit_mode, ARROW_END);
    menu("/Edit/Undo");
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    (void)empty;
}

TEST_F(EditorTest, CopyFenPutsTheFullFenOnTheClipboard) {
    ASSERT_TRUE(keys(GDK_c, GDK_CONTROL_MASK | GDK_SHIFT_MASK));
    EXPECT_EQ(clipboard_text(), START_FEN);
    gui::press(MAIN, "Flip\nBoard");
    gui::press(MAIN, "Typical\nPosition");
    // Set after the Typical Position button, because that command sets the side itself and would
    // overwrite it.
    diagram.side_to_move = BLACK;
    menu("/Edit/Copy FEN");
    // From White's side whatever the orientation; markers are no pieces; no castling here.
    EXPECT_EQ(clipboard_text(), "r1bk3r/p2p1pNp/n2B1n2/1p1NP2P/6P1/3P4/P1P1K3/q5b1 b - - 0 1");
}

// After a Black-to-move paste the board commands set their own side: the start position is
// White to move, an empty board and the typical position have none.
TEST_F(EditorTest, BoardCommandsSetTheSideOfTheirPosition) {
    ASSERT_TRUE(set_clipboard("8/8/8/4k3/8/8/4P3/4K3 b - - 0 1"));
    ASSERT_TRUE(keys(GDK_v, GDK_CONTROL_MASK));
    // The pasted text comes from another program and arrives through later events, so the side has
    // to be waited for.
    ASSERT_TRUE(gui::wait_until([] { return diagram.side_to_move == ::BLACK; }));
    gui::press(MAIN, "Start\nPosition");
    EXPECT_EQ(diagram.side_to_move, ::WHITE);
    menu("/Edit/Copy FEN");
    EXPECT_EQ(clipboard_text(), START_FEN);
    const struct {
        const char* button;
        Side side;
    } commands[] = {
        {"Empty\nBoard", NO_SIDE}, {"Start\nPosition", ::WHITE}, {"Typical\nPosition", NO_SIDE}};
    for (const auto& c : commands) {
        // Black is the answer of none of the commands, so a command that left the side alone would
        // fail.
        diagram.side_to_move = ::BLACK;
        gui::press(MAIN, c.button);
        EXPECT_EQ(diagram.side_to_move, c.side) << c.button;
    }
    // Takes back the last command, Typical Position. The step before it was Start Position with
    // White to move; the Black written directly into the diagram was never recorded, so it does
    // not come back.
    menu("/Edit/Undo");
    EXPECT_EQ(diagram.side_to_move, ::WHITE) << "one undoable step with the position";
}

TEST_F(EditorTest, PastePositionTakesAFenOrAGameAndRefusesTheRestWithItsReason) {
    clear_board();
    ui::record_undo_step();
    const Snapshot empty(diagram);
    ASSERT_TRUE(set_clipboard("8/8/8/4k3/8/8/4P3/4K3 b - - 0 1"));
    ASSERT_TRUE(keys(GDK_v, GDK_CONTROL_MASK));
    ASSERT_TRUE(gui::wait_until([] { return diagram.side_to_move == BLACK; }));
    EXPECT_EQ(diagram_fen(diagram), "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1");
    menu("/Edit/Undo");
    EXPECT_TRUE(Snapshot(diagram) == empty);

    ASSERT_TRUE(set_clipboard("[Event \"x\"]\n1. e4 e5 2. Nf3 {[%cal Gf3e5]} *"));
    menu("/Edit/Paste Position");
    // The arrow comes from the %cal note in the game's comment and serves as the sign that the
    // paste has arrived.
    ASSERT_TRUE(gui::wait_until([] { return test::arrow_count(diagram) == 1; }));
    // The counters follow from the moves: the two pawn moves leave the half-move clock at 0, Nf3
    // makes it 1, and the move number stays 2 until Black has answered.
    EXPECT_EQ(diagram_fen(diagram),
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    EXPECT_EQ(diagram.side_to_move, BLACK);

    const Snapshot game(diagram);
    // Each text must be refused with the message of its own kind. In the first, seven ranks of
    // "8/" take 14 characters, so the 9 is character 15, and the eighth rank written is rank 1. In
    // the second, the king cannot get from e1 to e3 in one move.
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"8/8/8/8/8/8/8/9 w", "Not a FEN: rank 1: '9' is neither a piece letter (KQRBNPkqrbnp) nor "
                              "a digit 1-8 (at character 15)"},
        {"1. e4 e5 2. Ke3", "Not a whole PGN game: game 1, move 2. Ke3: not a legal move in this "
                            "position"},
    };
    for (const auto& c : bad) {
        ASSERT_TRUE(set_clipboard(c.text)) << c.text;
        menu("/Edit/Paste Position");
        ASSERT_TRUE(gui::wait_until([] { return gui::window_titled("Attention") != nullptr; }))
            << c.text;
        GtkWidget* box = gui::window_titled("Attention");
        const std::vector<std::string> labels = gui::label_texts(box);
        EXPECT_NE(std::find(labels.begin(), labels.end(), c.message), labels.end()) << c.text;
        // Were this box left open, the wait in the next round would find it at once and read the
        // old message.
        gtk_widget_destroy(box);
        gui::process_events();
        EXPECT_TRUE(Snapshot(diagram) == game) << c.text;
    }
    end_clipboard_server();
}

// Goes from a wrong FEN to a valid one, then accepts it with Return, and last changes nothing but
// the side.
TEST_F(EditorTest, SetUpPositionChecksTheFenAsItIsTypedAndSetsTheSide) {
    menu("/Edit/Set Up Position...");
    GtkWidget* window = gui::window_titled("Set Up Position");
    ASSERT_NE(window, nullptr);
    GtkWidget* entry = gui::descendants(window, GTK_TYPE_ENTRY).at(0);
    GtkWidget* okay = gui::button_labelled(window, "Okay");
    // It opens with the diagram's placement, the side "Not shown".
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)),
                 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_TRUE(
        gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(gui::button_labelled(window, "Not shown"))));
    // The X is character 21: the ranks from 8 down to 2 take 18 characters with their slashes, and
    // "4K" takes two more. Okay must be blocked as long as the text is wrong.
    gtk_entry_set_text(GTK_ENTRY(entry), "8/8/8/4k3/8/8/4P3/4KX2 w");
    gui::process_events();
    std::vector<std::string> labels = gui::label_texts(window);
    EXPECT_NE(
        std::find(
            labels.begin(), labels.end(),
            "Character 21: rank 1: 'X' is neither a piece letter (KQRBNPkqrbnp) nor a digit 1-8"),
        labels.end());
    EXPECT_FALSE(gtk_widget_is_sensitive(okay));
    // Placement and side are enough. The b in the text must also move the side buttons to Black.
    gtk_entry_set_text(GTK_ENTRY(entry), "8/8/8/4k3/8/8/4P3/4K3 b");
    gui::process_events();
    EXPECT_TRUE(gtk_widget_is_sensitive(okay));
    EXPECT_TRUE(
        gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(gui::button_labelled(window, "Black"))));
    // The button chosen last wins over the side typed in the text, so the result below has White
    // to move, with the fields that were not typed filled in as "- - 0 1".
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gui::button_labelled(window, "White")), TRUE);
    gtk_widget_activate(entry); // Return
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Set Up Position"), nullptr);
    EXPECT_EQ(diagram_fen(diagram), "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(diagram.side_to_move, WHITE);

    // The same pieces with another side: only the side changes, markers and arrows stay.
    gui::press(MAIN, "Arrow");
    // Columns and rows count from 0, so this is an arrow from e2 to e4; it is there to show
    // whether the coming change leaves the board alone.
    gui::click_square(4, 1);
    gui::click_square(4, 3);
    ASSERT_EQ(test::arrow_count(diagram), 1);
    menu("/Edit/Set Up Position...");
    window = gui::window_titled("Set Up Position");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gui::button_labelled(window, "Not shown")),
                                 TRUE);
    gui::press("Set Up Position", "Okay");
    EXPECT_EQ(diagram.side_to_move, NO_SIDE);
    EXPECT_EQ(test::arrow_count(diagram), 1);
    // A change of side alone is also a step, so undo brings White back.
    menu("/Edit/Undo");
    EXPECT_EQ(diagram.side_to_move, WHITE);
}

} // namespace
