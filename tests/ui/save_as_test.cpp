// File/Save As...: the toolkit's file chooser, driven by typing a path as a user may, writes the
// diagram file and the outputs beside each other and remembers the folder.
#include "tests/ui/gui_support.h"

#include "ui/editor_state.h"
#include "files/preferences.h"
#include "ui/main_window.h"
#include "ui/open_dialog.h"
#include "ui/save_as_dialog.h"

#include <string>
#include <sys/stat.h>

namespace {

using gui::EditorTest;

// Save As remembers its proposal and folder outside the fixture, in state that outlives a single
// test, so the set-up has to reset both.
class SaveAs : public EditorTest {
  protected:
    // The base's set-up runs first, so the values set here are the last word before the test body.
    void SetUp() override {
        EditorTest::SetUp();
        // With no proposal and no remembered folder the chooser falls back on the output folder,
        // the starting point the first test checks.
        ui::propose_for_save_as("");
        save_as_folder.clear();
        diagram.coordinates_mode = NO;
        // Only the path is put together here; the test that saves into the folder makes it.
        chosen = folder->root.file("Chosen folder");
    }
    GtkWidget* open_chooser() {
        // Shift sets this apart from plain Ctrl+S, which opens "Diagram Save". Combining two flags
        // gives an integer in C++, so it is cast back.
        gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_s,
                                  GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
        gui::process_events();
        return gui::window_titled("Save Diagram As");
    }
    // Types the path into the chooser's name and presses its "Save".
    void type_and_save(GtkWidget* chooser, const std::string& path) {
        // The chooser may hold hidden or disabled entries too. The loop does not stop at the first
        // match: the last visible and sensitive entry is the one used. A failed ASSERT leaves only
        // this helper, not the calling test.
        GtkWidget* name = nullptr;
        for (GtkWidget* e : gui::descendants(chooser, GTK_TYPE_ENTRY))
            if (gtk_widget_get_visible(e) && gtk_widget_is_sensitive(e)) name = e;
        ASSERT_NE(name, nullptr);
        gtk_entry_set_text(GTK_ENTRY(name), path.c_str());
        // Sought by the stock id, not by the text on screen, which depends on the language.
        GtkWidget* save = gui::button_labelled(chooser, GTK_STOCK_SAVE);
        ASSERT_NE(save, nullptr);
        gtk_button_clicked(GTK_BUTTON(save));
        // The chooser resolves a typed path in the background, so its closing is waited for rather
        // than expected right after the click.
        ASSERT_TRUE(gui::wait_until([] { return !gui::window_titled("Save Diagram As"); }));
    }
    static std::string proposed(GtkWidget* chooser) {
        // Returns an allocated string, or NULL while no folder is set. The folder loads in the
        // background, so callers poll this until it has the value they need.
        gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
        std::string out = folder ? folder : "";
        g_free(folder);
        return out;
    }
    std::string chosen;
};

TEST_F(SaveAs, WritesTheDiagramAndItsOutputsIntoTheChosenFolderAndRemembersIt) {
    set_typical_position();
    mkdir(chosen.c_str(), 0777);
    GtkWidget* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(GTK_IS_FILE_CHOOSER_DIALOG(chooser));
    ASSERT_TRUE(gui::wait_until([&] { return !proposed(chooser).empty(); }));
    // At first the output folder and the save's name.
    gchar* output = g_canonicalize_filename(folder->output("").c_str(), nullptr);
    EXPECT_EQ(proposed(chooser), std::string(output));
    g_free(output);
    // The typed path is absolute and so wins over the folder the chooser is showing. Its ".zar" is
    // taken off for the diagram's name: "mine.zar" gives "mine", and from that mine.bmp and
    // mine.htm.
    type_and_save(chooser, chosen + "/mine.zar");
    for (const char* file : {"mine.zar", "mine.bmp", "mine.htm", "gifs/bbl.gif"})
        EXPECT_TRUE(test::exists(chosen + "/" + file)) << file;
    EXPECT_FALSE(test::exists(folder->output("mine.zar"))) << "File/Save's folder is untouched";
    EXPECT_EQ(diagram.diagram_name, "mine");
    // Kept in the preferences: after a restart the chooser proposes the same folder.
    EXPECT_NE(
        test::read_file(folder->program() + "/prefs.txt").find(chosen + " <==SAVE AS FOLDER\n"),
        std::string::npos);
    // Stands in for a restart: both values in memory are emptied before the preferences are
    // loaded, so the folder can come only from prefs.txt.
    ui::propose_for_save_as("");
    save_as_folder.clear();
    load_preferences();
    EXPECT_EQ(save_as_folder, chosen);
    chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(gui::wait_until([&] { return proposed(chooser) == chosen; }));
    // No button closes this chooser, so the test removes it itself.
    gtk_widget_destroy(chooser);
}

TEST_F(SaveAs, AnOpenedDiagramIsProposedUnderItsOwnNameAndFolder) {
    const std::string elsewhere = folder->root.file("Old games");
    mkdir(elsewhere.c_str(), 0777);
    // A whole small diagram, two kings and no arrows, with the CR LF line ends given here, for the
    // editor to open.
    test::write_file(elsewhere + "/kept.zar",
                     "Veziroza by R.Dozudi <x>\r\nFlipped:            NO\r\n"
                     "Coords:             NO\r\nSize:               MEDIUM\r\n"
                     "Colour theme:       5\r\nWhite Pieces:\r\nKe1 \r\nBlack Pieces:\r\n"
                     "ke8 \r\nDot and Cross:\r\n\r\nArrows:             0\r\nEnd of File\r\n");
    // Opening the file sets both the folder and the name to propose; nothing is typed in this
    // test.
    ui::open_file_at_start(elsewhere + "/kept.zar");
    GtkWidget* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(gui::wait_until([&] { return proposed(chooser) == elsewhere; }));
    GtkWidget* name = nullptr;
    // Again the last match wins, here among the visible entries.
    for (GtkWidget* e : gui::descendants(chooser, GTK_TYPE_ENTRY))
        if (gtk_widget_get_visible(e)) name = e;
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name)), "kept.zar");
    // Cancelled, nothing is written.
    gui::press("Save Diagram As", GTK_STOCK_CANCEL);
    EXPECT_EQ(gui::window_titled("Save Diagram As"), nullptr);
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    // kept.zar was there before, so its presence would prove nothing; a picture beside it could
    // only come from a save.
    EXPECT_FALSE(test::exists(elsewhere + "/kept.bmp"));
}

} // namespace
