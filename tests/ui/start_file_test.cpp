// `veziroza FILE`: the editor starts with the diagram file it is given, read at exactly that
// path, or with the start position and the reason when the file cannot be read.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "files/diagram_file.h"
#include "ui/edit_menu.h"
#include "ui/open_dialog.h"

#include <sys/stat.h>

namespace {

using gui::EditorTest;

TEST_F(EditorTest, StartsWithTheGivenFileWhateverItsName) {
    // A name that File/Open would cut at its first dot, in a folder of its own.
    std::string file = folder->root.file("games/Round 3. Squares 1");
    mkdir(folder->root.file("games").c_str(), 0777);
    set_typical_position();
    test::set_code(diagram, 0, 0, 28);
    diagram.theme_index = 6;
    Squares expected = diagram.squares;
    diagram_path = file;
    write_diagram_file(0);
    reset_to_start_position();
    diagram.theme_index = 0;

    ui::open_file_at_start(file);
    gui::process_events();
    EXPECT_EQ(diagram.squares, expected);
    EXPECT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(diagram.theme_index, 6);
    EXPECT_EQ(gui::window_titled("Attention"), nullptr);
    // The board view shows it: the dot on a1 is drawn black in the middle of its square.
    EXPECT_EQ(board()->at(gui::square_left(0) + 18, gui::square_top(0) + 18), gui::BLACK);
    // It is where undo stops: there is no start position behind it.
    ui::undo_change();
    EXPECT_EQ(diagram.squares, expected);
}

TEST_F(EditorTest, AFileThatCannotBeReadLeavesTheStartPositionAndSaysWhy) {
    Squares start = diagram.squares;
    struct Case {
        std::string path, message;
    };
    mkdir(folder->root.file("a folder.zar").c_str(), 0777);
    const Case cases[] = {
        {folder->root.file("gone.zar"),
         "ERROR: Couldnt read " + folder->root.file("gone.zar") + " (No such file or directory)"},
        {folder->root.file("a folder.zar"),
         folder->root.file("a folder.zar") + " is a folder, not a diagram file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui::open_file_at_start(c.path);
        gui::process_events();
        EXPECT_EQ(diagram.squares, start);
        GtkWidget* box = gui::window_titled("Attention");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gui::label_texts(box)[1], c.message);
        gtk_widget_destroy(box);
        gui::process_events();
    }
}

} // namespace
