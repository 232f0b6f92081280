// The "Set Preferences" dialog: what it shows, live changes, "Ok" and "Cancel".
#include "tests/ui/gui_support.h"

#include "ui/editor_state.h"
#include "files/preferences.h"
#include "ui/main_window.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using gui::EditorTest;

// Compared byte for byte with prefs.txt, so the padding counts: the first two values are filled up
// to 15 columns before the "<==", while the folder takes a single space, as "My Diagrams
// <==FOLDER" further down shows.
const char DEFAULT_FILE[] = "MEDIUM         <==Pic size   :SMALL, MEDIUM, LARGE\n"
                            "ASK            <==COORDINATES    :YES, NO, ASK\n"
                            "ChessPositions <==FOLDER\n";

// Drives the dialog through its real widgets and compares three places: what the widgets show,
// what the live `diagram` holds and what prefs.txt stores. The helpers look widgets up afresh on
// each call, because the widgets go away with the dialog they belong to.
class Preferences : public EditorTest {
  protected:
    // The line break is part of the button's label, so it has to be in the text searched for. The
    // result is nullptr when no such window came up.
    GtkWidget* open_dialog() {
        gui::press("Veziroza: R.Dozudi 01 October 2006", "Prefer-\nences");
        return gui::window_titled("Set Preferences");
    }
    // Boxes are counted in the order the widget tree yields them: 0 is the picture size, 1 the
    // coordinates. With too few boxes at() throws instead of reading past the end.
    GtkComboBox* combo(GtkWidget* dialog, int i) {
        return GTK_COMBO_BOX(gui::descendants(dialog, GTK_TYPE_COMBO_BOX).at(i));
    }
    std::string shown(GtkWidget* dialog, int i) {
        // The toolkit hands over a newly allocated string, or NULL when no row is active; hence
        // the g_free and the empty result.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(combo(dialog, i)));
        std::string out = text ? text : "";
        g_free(text);
        return out;
    }
    GtkEntry* folder_entry(GtkWidget* dialog) {
        for (GtkWidget* e : gui::descendants(dialog, GTK_TYPE_ENTRY))
            if (!GTK_IS_COMBO_BOX(gtk_widget_get_parent(e))) return GTK_ENTRY(e);
        return nullptr;
    }
    // Reads the disk again on each call, so a test can tell a stored value from one that is only
    // live.
    std::string prefs() const { return test::read_file(folder->program() + "/prefs.txt"); }
};

TEST_F(Preferences, ShowsTheCurrentSettingsUnderTheirLabels) {
    EXPECT_EQ(prefs(), DEFAULT_FILE) << "a first start writes the defaults";
    GtkWidget* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    // The grab makes the dialog modal: while it holds, input does not reach the main window.
    EXPECT_EQ(gtk_grab_get_current(), dialog);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(ui::main_window));
    std::vector<std::string> labels = gui::label_texts(dialog);
    const std::vector<std::string> wanted = {"Picture Size:", "Show Coordinates (a-h, 1-8):",
                                             "Folder for output files:", "Ok", "Cancel"};
    // Each label is looked for by itself, so neither the order nor further labels in the dialog
    // matter here.
    for (const std::string& w : wanted)
        EXPECT_NE(std::find(labels.begin(), labels.end(), w), labels.end()) << w;
    EXPECT_EQ(shown(dialog, 0), "Medium");
    EXPECT_EQ(shown(dialog, 1), "Ask");
    GtkEntry* folder = folder_entry(dialog);
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(gtk_entry_get_text(folder), "ChessPositions");
    EXPECT_EQ(gtk_entry_get_max_length(folder), 60);
    // Each opening shows the values of the moment.
    gui::press("Set Preferences", "Cancel");
    struct Case {
        PictureSize size;
        int mode;
        const char *size_text, *mode_text;
    };
    const Case cases[] = {
        {SMALL, NO, "Small", "Never"},
        {LARGE, YES, "Large", "Always"},
        {MEDIUM, 9, "Medium", "Ask"}}; // a mode no file gives still shows a choice
    for (const Case& k : cases) {
        // Only the live settings are changed; prefs.txt still holds the defaults. "Small" and
        // "Large" can therefore appear only if the dialog fills itself from `diagram`.
        diagram.picture_size = k.size;
        diagram.coordinates_mode = k.mode;
        dialog = open_dialog();
        EXPECT_EQ(shown(dialog, 0), k.size_text);
        EXPECT_EQ(shown(dialog, 1), k.mode_text);
        // Destroyed rather than cancelled, so no button's handler runs between two cases; the
        // pending events are then worked off before the next dialog is looked up by the same
        // title.
        gtk_widget_destroy(dialog);
        gui::process_events();
    }
}

TEST_F(Preferences, ChangesApplyAtOnceAndOkStoresThem) {
    GtkWidget* dialog = open_dialog();
    // Setting the row emits the same "changed" signal as a user's choice, which is how the live
    // value follows without any button.
    gtk_combo_box_set_active(combo(dialog, 0), 2); // Large
    EXPECT_EQ(diagram.picture_size, LARGE);
    gtk_combo_box_set_active(combo(dialog, 1), 1); // Always
    EXPECT_EQ(diagram.coordinates_mode, YES);
    gtk_entry_set_text(folder_entry(dialog), "My Diagrams");
    EXPECT_EQ(diagram.output_folder, "My Diagrams");
    EXPECT_EQ(prefs(), DEFAULT_FILE) << "nothing is stored before Ok";
    gui::press("Set Preferences", "Ok");
    EXPECT_EQ(gui::window_titled("Set Preferences"), nullptr);
    // A grab left behind would keep the main window from getting input.
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    EXPECT_EQ(prefs(), "LARGE          <==Pic size   :SMALL, MEDIUM, LARGE\n"
                       "YES            <==COORDINATES    :YES, NO, ASK\n"
                       "My Diagrams <==FOLDER\n");
    // A later save uses the live folder whole.
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Empty\nBoard");
    // Ctrl+S is sent through the window's accelerators; the events have to run before "Diagram
    // Save" can be pressed.
    gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_s, GDK_CONTROL_MASK);
    gui::process_events();
    gui::press("Diagram Save", "Okay");
    EXPECT_TRUE(test::exists(folder->root.file("My Diagrams/diagram001.zar")));
}

TEST_F(Preferences, CancelPutsBackWhatTheFileHolds) {
    // Written after the start, so the editor still has the defaults in force. SMALL, NO and "Out"
    // are neither those defaults nor the edits made below, so they can come back only by reading
    // the file at "Cancel".
    test::write_file(folder->program() + "/prefs.txt",
                     "SMALL          <==Pic size   :SMALL, MEDIUM, LARGE\n"
                     "NO             <==COORDINATES    :YES, NO, ASK\n"
                     "Out <==FOLDER\n");
    GtkWidget* dialog = open_dialog();
    gtk_combo_box_set_active(combo(dialog, 0), 2);
    gtk_combo_box_set_active(combo(dialog, 1), 2);
    gtk_entry_set_text(folder_entry(dialog), "Elsewhere");
    gui::press("Set Preferences", "Cancel");
    EXPECT_EQ(gui::window_titled("Set Preferences"), nullptr);
    EXPECT_EQ(diagram.picture_size, SMALL);
    EXPECT_EQ(diagram.coordinates_mode, NO);
    EXPECT_EQ(diagram.output_folder, "Out");
    // Closing with the window manager keeps the live changes without storing them.
    dialog = open_dialog();
    // The live size is SMALL after the "Cancel" above, so row 1, Medium, is a real change.
    gtk_combo_box_set_active(combo(dialog, 0), 1);
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops a reference to the event's window. The extra one taken here balances
    // that; without it the dialog's window would lose a reference the event never owned.
    event->any.window = GDK_WINDOW(g_object_ref(dialog->window));
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Set Preferences"), nullptr);
    EXPECT_EQ(diagram.picture_size, MEDIUM);
    EXPECT_NE(prefs().find("SMALL"), std::string::npos);
}

// A prefs.txt that cannot be read does not keep the editor from starting: the defaults are in
// force, the file is left as it was, and the reason shows over the main window once it is up.
TEST_F(Preferences, AnUnreadableFileIsReportedOnceTheWindowIsUpAndKept) {
    // The name must be free first, as mkfifo fails on an existing one. The relative path relies on
    // the program's folder being the working directory.
    unlink("prefs.txt");
    ASSERT_EQ(mkfifo("prefs.txt", 0644), 0); // nobody writes it: reading must not wait
    // The start is repeated by hand in its two stages, so the test can look between them: the
    // settings are in force after the first, the message appears only after build_main_window.
    ui::start_up_before_toolkit();
    EXPECT_EQ(diagram.coordinates_mode, ASK);
    EXPECT_EQ(diagram.output_folder, "ChessPositions");
    EXPECT_EQ(gui::window_titled("Attention"), nullptr) << "nothing is shown before the window";
    ui::build_main_window();
    gui::process_events();
    GtkWidget* box = gui::window_titled("Attention");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::label_texts(box)[1],
              "ERROR: Cannot read prefs.txt: not a regular file; the default preferences are used");
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)), GTK_WINDOW(ui::main_window));
    struct stat st;
    // lstat looks at the entry without opening it; opening a pipe without a writer could block.
    // That it is still a pipe shows the defaults were not written over it, as they are when there
    // is no file.
    ASSERT_EQ(lstat("prefs.txt", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
