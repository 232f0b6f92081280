// File/Open: the file selection in the output folder, and what its buttons do.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "files/diagram_file.h"
#include "ui/board_view.h"

#include <sys/stat.h>

namespace {

using gui::EditorTest;

// Drives File/Open through the real file selection window and compares the shared diagram with
// copies taken earlier. The fixture writes an unusual diagram to kept.zar and then puts the shared
// diagram back to other values, so a later match with the saved copies can only come from reading
// the file. Tests open the window with open_selection(), set a name, click a button and let the
// events run before they look at windows or the diagram. One test follows a successful read; the
// others check that cancelling, closing or an unreadable choice changes nothing.
class Open : public EditorTest {
  protected:
    // A flipped diagram with a few pieces, an arrow and theme 5, saved as name.zar.
    void SetUp() override {
        EditorTest::SetUp();
        mkdir(folder->root.file("ChessPositions").c_str(), 0777);
        set_typical_position();
        flip_board();
        // Codes come in pairs, piece * 2 + 1 on a light square and piece * 2 + 2 on a dark one, so
        // 28 is piece 13 on dark. The corner at 0, 0 is dark from either side of the board.
        test::set_code(diagram, 0, 0, 28);
        diagram.theme_index = 5;
        diagram.picture_size = LARGE;
        saved_board = diagram.squares;
        saved_arrow = diagram.arrows[0];
        // The path is relative, so it reaches the folder made above only while the working
        // directory lies beside ChessPositions.
        diagram_path = "../ChessPositions/kept.zar";
        write_diagram_file(1);
        // From here on the values just written are replaced: theme 5 by 0, LARGE by MEDIUM,
        // flipped by unflipped. Without this the checks after a load would pass even if nothing
        // was read.
        diagram.theme_index = 0;
        diagram.picture_size = MEDIUM;
        reset_to_start_position();
        // flip_board() toggles, so calling it without this condition could turn an upright board
        // round.
        if (diagram.flipped) flip_board();
        reload_piece_images();
        gui::process_events();
    }
    // Returns null when no window with the title appeared, so callers assert before using the
    // result.
    GtkFileSelection* open_selection() {
        gtk_menu_item_activate(GTK_MENU_ITEM(gui::menu_item("/File/Open")));
        gui::process_events();
        GtkWidget* w = gui::window_titled("Open Diagram File");
        return w ? GTK_FILE_SELECTION(w) : nullptr;
    }
    Squares saved_board{};
    Arrow saved_arrow{};
};

TEST_F(Open, StartsInTheOutputFolderListingDiagramFilesAndOkReadsTheChoice) {
    test::write_file(folder->output("notes.txt"), "not a diagram");
    GtkFileSelection* fs = open_selection();
    ASSERT_NE(fs, nullptr);
    // A modal window would hold the GTK grab, so a null grab shows that the selection does not
    // block the others.
    EXPECT_EQ(gtk_grab_get_current(), nullptr) << "the main window stays usable";
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(fs)), nullptr);
    // Hiding the file-operation buttons takes them away.
    EXPECT_EQ(fs->fileop_c_dir, nullptr);
    EXPECT_EQ(fs->fileop_del_file, nullptr);
    EXPECT_EQ(fs->fileop_ren_file, nullptr);
    // The expected folder is resolved to an absolute path without symbolic links, to compare with
    // the name the selection reports. realpath() needs an existing folder, which SetUp() made, and
    // allocates the result, which must be freed.
    char* real_output = realpath(folder->root.file("ChessPositions").c_str(), nullptr);
    std::string chosen = gtk_file_selection_get_filename(fs);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The added slash rules out a sibling folder whose name merely begins the same way.
    EXPECT_EQ(chosen.rfind(std::string(real_output) + "/", 0), 0u) << chosen;
    free(real_output);
    // The list shows the diagram file and hides the other one.
    std::vector<std::string> shown;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(fs->file_list));
    GtkTreeIter it;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &it); ok;
         ok = gtk_tree_model_iter_next(model, &it)) {
        gchar* name = nullptr;
        // gtk_tree_model_get() hands out a copy of the string, which is why each name is freed
        // after it is stored.
        gtk_tree_model_get(model, &it, 0, &name, -1);
        shown.push_back(name);
        g_free(name);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"kept.zar"});

    gtk_file_selection_set_filename(fs, folder->output("kept").c_str()); // without the extension
    gtk_button_clicked(GTK_BUTTON(fs->ok_button));
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Open Diagram File"), nullptr);
    EXPECT_EQ(diagram.flipped, 1);
    EXPECT_EQ(diagram.theme_index, 5);
    EXPECT_EQ(diagram.picture_size, LARGE);
    EXPECT_EQ(diagram.show_coordinates, 1);
    EXPECT_EQ(diagram.squares, saved_board);
    ASSERT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(diagram.arrows[0], saved_arrow);
    EXPECT_EQ(diagram.diagram_name, "diagram001")
        << "opening keeps the name the next save proposes";
    // The view shows the file's position in the file's theme (away from the arrow).
    auto view = board();
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            // The arrow covers pixels here, so these four squares would not match their plain
            // images; the other 60 are compared.
            if (c >= 3 && c <= 4 && r >= 1 && r <= 2) continue;
            gui::Picture image(ui::square_images[code_at_view(diagram, c, r)]);
            ASSERT_TRUE(view->shows(image, gui::square_left(c), gui::square_top(r)));
        }
    // SetUp() loaded the images for theme 0, so this colour also shows that opening the file
    // loaded them anew for theme 5.
    EXPECT_EQ(gui::Picture(ui::square_images[EMPTY_DARK]).at(1, 1), gui::parse_colour("#DBA79D"));
}

TEST_F(Open, CancelOrClosingLeavesTheDiagramAlone) {
    Squares before = diagram.squares;
    GtkFileSelection* fs = open_selection();
    ASSERT_NE(fs, nullptr);
    gtk_button_clicked(GTK_BUTTON(fs->cancel_button));
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Open Diagram File"), nullptr);
    fs = open_selection();
    ASSERT_NE(fs, nullptr);
    GtkFileSelection* second = open_selection(); // a second one may be open beside it
    EXPECT_EQ(gui::windows_titled("Open Diagram File").size(), 2u);
    (void)second;
    // This is the event a window manager's close button causes. gdk_event_free() drops a reference
    // to the event's window, so one is added first; otherwise the widget would lose its own. Only
    // the window in fs gets the event, so the count falls from two to one.
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(GTK_WIDGET(fs)->window));
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::process_events();
    EXPECT_EQ(gui::windows_titled("Open Diagram File").size(), 1u);
    EXPECT_EQ(diagram.squares, before);
}

// One stray OK, on the pre-filled pattern or a mistyped name, must not lose the diagram.
TEST_F(Open, AFileThatCannotBeReadIsReportedAndTheDiagramStaysAsItWas) {
    set_typical_position();
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Arrow");
    gui::click_square(0, 0); // an arrow start is pending
    const Squares before = diagram.squares;
    const int arrows_before = test::arrow_count(diagram);
    char* real_output = realpath(folder->root.file("ChessPositions").c_str(), nullptr);
    const std::string output = real_output;
    free(real_output);
    test::write_file(folder->output("text.zar"), "just some notes\nwithout the labels\n");
    // The first two names match no file, while text.zar exists but lacks the labels, so both kinds
    // of message are covered. The messages hold the absolute path and are therefore built at run
    // time.
    const std::pair<const char*, std::string> cases[] = {
        {"gone.zar", output + "/gone.zar missing"},
        {"*.zar", output + "/*.zar missing"},
        {"text.zar", output + "/text.zar is not a diagram file"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        GtkFileSelection* fs = open_selection();
        ASSERT_NE(fs, nullptr);
        gtk_file_selection_set_filename(fs, folder->output(name).c_str());
        gtk_button_clicked(GTK_BUTTON(fs->ok_button));
        gui::process_events();
        EXPECT_EQ(gui::window_titled("Open Diagram File"), nullptr);
        GtkWidget* box = gui::window_titled("Attention");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gui::label_texts(box)[1], message);
        // Each round must remove its box, or the lookup by title in the next round could find this
        // one and read the old message.
        gtk_widget_destroy(box);
        gui::process_events();
        EXPECT_EQ(diagram.squares, before);
        EXPECT_EQ(test::arrow_count(diagram), arrows_before);
        EXPECT_EQ(diagram.edit_mode, ARROW_END) << "the pending start stays";
    }
}

// A folder named like a diagram file is no diagram: the board stays as it was and the Attention
// box names the folder.
TEST_F(Open, AFolderNamedLikeADiagramLeavesTheDiagramAndSaysSo) {
    set_typical_position();
    mkdir(folder->output("folder.zar").c_str(), 0777);
    const DiagramState before = diagram;
    GtkFileSelection* fs = open_selection();
    ASSERT_NE(fs, nullptr);
    gtk_file_selection_set_filename(fs, folder->output("folder.zar").c_str());
    gtk_button_clicked(GTK_BUTTON(fs->ok_button));
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Open Diagram File"), nullptr);
    GtkWidget* box = gui::window_titled("Attention");
    ASSERT_NE(box, nullptr);
    char* real_output = realpath(folder->root.file("ChessPositions").c_str(), nullptr);
    EXPECT_EQ(gui::label_texts(box)[1],
              std::string(real_output) + "/folder.zar is a folder, not a diagram file");
    free(real_output);
    // The cast selects the comparison of the Diagram part, so anything DiagramState holds beyond
    // it is not compared.
    EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before);
    auto view = board();
    // Code 18 is piece 8 on a dark square (8 * 2 + 2). Comparing its pixels shows that the screen,
    // and not just the data, still has the old position.
    gui::Picture white_bishop(ui::square_images[18]); // a1 of the typical position
    EXPECT_TRUE(view->shows(white_bishop, gui::square_left(0), gui::square_top(0)));
}

} // namespace
