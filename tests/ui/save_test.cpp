// File/Save: "Diagram Save", the "Save File" questions, and the files a save leaves behind.
#include "tests/ui/gui_support.h"

#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "ui/main_window.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

using gui::EditorTest;

// The order carries meaning: the position is both that of the radio button in the dialog and the
// value of the save format, so HTM picks entry 1, "Save HTM (Colour web page)".
const char* const FORMAT_LABELS[] = {"Save BMP (Black and white picture)",
                                     "Save HTM (Colour web page)", "Save both"};

// Saves go through the dialogs as a user's would. The files are then compared with what the
// library writes for the same `diagram`, so the tests need no stored copies of the outputs.
class Save : public EditorTest {
  protected:
    // A board with pieces on it gives the outputs something to show; a test that needs a second,
    // different diagram clears it.
    void SetUp() override {
        EditorTest::SetUp();
        set_typical_position();
    }
    GtkWidget* open_dialog() {
        gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_s, GDK_CONTROL_MASK);
        gui::process_events();
        return gui::window_titled("Diagram Save");
    }
    void choose_format(GtkWidget* dialog, int format) {
        // Radio buttons of one group exclude each other, so switching one on switches the former
        // choice off.
        gtk_toggle_button_set_active(
            GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, FORMAT_LABELS[format])), TRUE);
    }
    GtkWidget* entry(GtkWidget* dialog) { return gui::descendants(dialog, GTK_TYPE_ENTRY).at(0); }
    // Opens "Diagram Save", types the name, picks the format and presses "Okay".
    void save_as(const std::string& name, int format = BOTH) {
        GtkWidget* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        choose_format(dialog, format);
        gtk_entry_set_text(GTK_ENTRY(entry(dialog)), name.c_str());
        gui::press("Diagram Save", "Okay");
        EXPECT_EQ(gui::window_titled("Diagram Save"), nullptr);
    }
    GtkWidget* coordinates_check(GtkWidget* window) {
        return gui::button_labelled(window, "Show Coordinates (a-h, 1-8)");
    }
    // Looks in the default output folder. A test that sets another folder checks its paths from
    // the root instead.
    bool written(const std::string& file) const { return test::exists(folder->output(file)); }
    // What the library's writers make of the same diagram with this coordinates flag.
    std::string expected(const std::string& extension, int coordinates) {
        std::string saved_folder = diagram.output_folder;
        // The order matters: the folder is set first, since the folder's path and the output paths
        // are worked out from it, and it has to exist before the writers run.
        diagram.output_folder = "Expected";
        make_folder(output_folder_path());
        build_output_paths();
        write_outputs_with(coordinates);
        diagram.output_folder = saved_folder;
        std::string bytes =
            test::read_file(folder->root.file("Expected/" + diagram.diagram_name + extension));
        // The output paths are kept apart from the folder's name, so putting the name back is not
        // enough; unless they are built again they would still lead to "Expected".
        build_output_paths();
        return bytes;
    }
};

TEST_F(Save, DiagramSaveOffersTheThreeChoicesAndTheName) {
    GtkWidget* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gtk_grab_get_current(), dialog);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(ui::main_window));
    std::vector<GtkWidget*> radios = gui::descendants(dialog, GTK_TYPE_RADIO_BUTTON);
    ASSERT_EQ(radios.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(radios[i])), FORMAT_LABELS[i]);
        // Only the third button, "Save both", may be on.
        EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(radios[i])), i == 2);
    }
    // The whole list is compared, button labels included, so an extra line such as the complaint
    // about a "/" would fail here.
    EXPECT_EQ(gui::label_texts(dialog),
              (std::vector<std::string>{FORMAT_LABELS[0], FORMAT_LABELS[1], FORMAT_LABELS[2],
                                        "File name:", "Okay", "Cancel"}));
    GtkWidget* name = entry(dialog);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name)), "diagram001");
    EXPECT_EQ(gtk_entry_get_max_length(GTK_ENTRY(name)), 20);
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(dialog)), name) << "typing goes into the name";
    // The entry cuts at its limit even when the text is set by the program: "a name much longer t"
    // is exactly 20 characters.
    gtk_entry_set_text(GTK_ENTRY(name), "a name much longer than twenty characters");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name)), "a name much longer t");
    // "Cancel" keeps the radio choice and nothing else.
    choose_format(dialog, HTM);
    // The choice is stored as soon as the button is switched, which is why "Cancel" does not undo
    // it.
    EXPECT_EQ(diagram.save_format, HTM);
    gui::press("Diagram Save", "Cancel");
    EXPECT_EQ(gui::window_titled("Diagram Save"), nullptr);
    EXPECT_EQ(diagram.save_format, HTM);
    EXPECT_EQ(diagram.diagram_name, "diagram001");
    // Not even the output folder is made by a save that was cancelled.
    EXPECT_FALSE(test::exists(folder->root.file("ChessPositions")));
    // The next opening selects "Save both" again.
    dialog = open_dialog();
    EXPECT_TRUE(
        gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, "Save both"))));
    // Opening the dialog sets the stored format back as well, not just the button, so the HTM left
    // by "Cancel" lasts only until here.
    EXPECT_EQ(diagram.save_format, BOTH);
}

TEST_F(Save, FirstSaveWithAskAsksOnlyForCoordinatesThenWritesAllThree) {
    // The test rests on the default mode; with any other there would be no question to look at.
    ASSERT_EQ(diagram.coordinates_mode, ASK);
    save_as("diagram001");
    GtkWidget* question = gui::window_titled("Save File");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gtk_grab_get_current(), question);
    EXPECT_EQ(gui::label_texts(question),
              (std::vector<std::string>{"Show Coordinates (a-h, 1-8)", "Okay", "Cancel"}));
    GtkWidget* check = coordinates_check(question);
    ASSERT_TRUE(GTK_IS_CHECK_BUTTON(check));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check)));
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(question)), check);
    // The text belongs to the label inside the check button, so the colour is read from that
    // child.
    EXPECT_EQ(gui::foreground(gtk_bin_get_child(GTK_BIN(check))), (gui::Rgb{0, 0, 0x99}));
    // Neither the image set nor the outputs are there before the question is answered.
    EXPECT_FALSE(written("gifs"));
    EXPECT_FALSE(written("diagram001.zar"));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), TRUE);
    EXPECT_EQ(diagram.show_coordinates, 1) << "the check button applies at once";
    gui::press("Save File", "Okay");
    EXPECT_EQ(gui::window_titled("Save File"), nullptr);
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    EXPECT_TRUE(written("gifs/bbl.gif"));
    EXPECT_TRUE(written("gifs/wrs.gif"));
    // All three files are compared with outputs written with flag 1, the state ticked above, so
    // the answer has to reach the writers and not only the check button.
    for (const char* extension : {".zar", ".bmp", ".htm"})
        EXPECT_EQ(test::read_file(folder->output(std::string("diagram001") + extension)),
                  expected(extension, 1))
            << extension;
}

TEST_F(Save, YesOrNoWithANewNameWritesAtOnce) {
    for (int mode : {NO, YES}) {
        diagram.coordinates_mode = mode;
        // The flag is set against the mode on purpose: for YES it starts as 0, for NO as 1. A save
        // that took the old flag instead of the mode would write other bytes than expected.
        diagram.show_coordinates = 1 - mode;
        std::string name = mode == YES ? "with" : "without";
        save_as(name);
        EXPECT_EQ(gui::window_titled("Save File"), nullptr);
        for (const char* extension : {".zar", ".bmp", ".htm"})
            EXPECT_EQ(test::read_file(folder->output(name + extension)), expected(extension, mode))
                << name << extension;
    }
}

TEST_F(Save, AnExistingDiagramIsQuestionedInRed) {
    // Without a question about coordinates, the one about overwriting stands alone in the window.
    diagram.coordinates_mode = NO;
    save_as("again");
    std::string first = test::read_file(folder->output("again.zar"));
    // The second save would now write an empty board, so an unchanged again.zar proves that
    // "Cancel" wrote nothing.
    clear_board();
    save_as("again");
    GtkWidget* question = gui::window_titled("Save File");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::label_texts(question),
              (std::vector<std::string>{"Overwrite diagram again?", "Okay", "Cancel"}));
    EXPECT_EQ(gui::foreground(gui::descendants(question, GTK_TYPE_LABEL)[0]),
              (gui::Rgb{0xFF, 0, 0}));
    // With no check button in the window the focus goes to "Okay".
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(question)), gui::button_labelled(question, "Okay"));
    gui::press("Save File", "Cancel");
    EXPECT_EQ(test::read_file(folder->output("again.zar")), first) << "Cancel writes nothing";
    // With ASK both questions stand in one window.
    diagram.coordinates_mode = ASK;
    save_as("again");
    question = gui::window_titled("Save File");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::label_texts(question),
              (std::vector<std::string>{"Show Coordinates (a-h, 1-8)", "Overwrite diagram again?",
                                        "Okay", "Cancel"}));
    gui::press("Save File", "Okay");
    // The check button was left alone, so the flag is 0, and the file now holds the cleared board.
    EXPECT_EQ(test::read_file(folder->output("again.zar")), expected(".zar", 0));
}

TEST_F(Save, APictureOrPageWithoutItsDiagramIsReplacedWithoutAQuestion) {
    diagram.coordinates_mode = YES;
    // No save has made the output folder yet, so the test makes it before placing the old files
    // there.
    mkdir(folder->root.file("ChessPositions").c_str(), 0777);
    test::write_file(folder->output("lone.bmp"), "old picture");
    test::write_file(folder->output("lone.htm"), "old page");
    save_as("lone");
    // Only a .zar of that name counts as an existing diagram; the other two outputs are replaced
    // silently.
    EXPECT_EQ(gui::window_titled("Save File"), nullptr);
    EXPECT_EQ(test::read_file(folder->output("lone.bmp")), expected(".bmp", 1));
    EXPECT_EQ(test::read_file(folder->output("lone.htm")), expected(".htm", 1));
}

// A folder set in the preferences whose parents do not exist yet is made with them.
TEST_F(Save, ANestedOutputFolderIsMadeWithItsParents) {
    diagram.coordinates_mode = NO;
    // Neither "Book" nor the folder inside it exists. The image set goes one level deeper still,
    // into "gifs" below both.
    diagram.output_folder = "Book/Chapter 1";
    save_as("first");
    EXPECT_TRUE(gui::windows_titled("Attention").empty());
    for (const char* file : {"first.zar", "first.bmp", "first.htm", "gifs/bbm.gif", "gifs/bbl.gif"})
        EXPECT_TRUE(test::exists(folder->root.file(std::string("Book/Chapter 1/") + file))) << file;
}

// A "/" in the name would aim the files at another folder: the dialog says why and "Okay" is
// off until it is gone; Return does nothing meanwhile. After the first "." it is cut off anyway.
TEST_F(Save, ANameWithASlashIsRefusedInTheDialogWithTheReason) {
    diagram.coordinates_mode = NO;
    GtkWidget* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    GtkWidget* name = entry(dialog);
    GtkWidget* okay = gui::button_labelled(dialog, "Okay");
    const std::string reason = "A file name cannot hold \"/\": the files go into the output folder";
    // Setting the text emits "changed", the same signal as typing, so the check runs without a key
    // press.
    gtk_entry_set_text(GTK_ENTRY(name), "sub/name");
    std::vector<std::string> labels = gui::label_texts(dialog);
    EXPECT_NE(std::find(labels.begin(), labels.end(), reason), labels.end());
    EXPECT_FALSE(gtk_widget_is_sensitive(okay));
    // Activating the entry is what Return does. It has to obey the same check as the button, or it
    // would be a way around it.
    gtk_widget_activate(name);
    gui::process_events();
    EXPECT_NE(gui::window_titled("Diagram Save"), nullptr);
    EXPECT_FALSE(written("sub"));
    EXPECT_FALSE(test::exists(folder->root.file("ChessPositions/sub/name.zar")));
    // The name ends at its first ".", so "name.v1/2" becomes "name" and the "/" goes with the
    // rest; "Okay" comes back on.
    gtk_entry_set_text(GTK_ENTRY(name), "name.v1/2");
    EXPECT_TRUE(gtk_widget_is_sensitive(okay));
    EXPECT_EQ(gui::label_texts(dialog),
              (std::vector<std::string>{FORMAT_LABELS[0], FORMAT_LABELS[1], FORMAT_LABELS[2],
                                        "File name:", "Okay", "Cancel"}));
    gui::press("Diagram Save", "Okay");
    EXPECT_TRUE(written("name.zar"));
    // The library refuses it as well, with the same reason.
    save_as("a/b");
    // The press inside save_as reaches the handler although "Okay" is off for this name, so the
    // dialog closes and the library gets to judge the name itself.
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Diagram Save"), nullptr);
    std::vector<GtkWidget*> boxes = gui::windows_titled("Attention");
    ASSERT_EQ(boxes.size(), 1u);
    // The first label of the box is not the message, which is the second.
    EXPECT_EQ(gui::label_texts(boxes[0])[1], "ERROR: " + reason + ", nothing saved");
}

// Cancelled at its question, a save leaves neither outputs nor the image set behind.
TEST_F(Save, ACancelledSaveLeavesNoImageSet) {
    // With ASK even a new name stops at the question, which gives the save a point to be cancelled
    // at.
    ASSERT_EQ(diagram.coordinates_mode, ASK);
    save_as("never");
    gui::press("Save File", "Cancel");
    EXPECT_FALSE(written("gifs"));
    EXPECT_FALSE(written("never.zar"));
    save_as("kept");
    // The same save confirmed does copy the images, so their absence above is due to "Cancel".
    gui::press("Save File", "Okay");
    EXPECT_TRUE(written("kept.htm"));
    EXPECT_TRUE(test::exists(folder->output("gifs/bbl.gif")));
}

TEST_F(Save, ANameWithADotIsCutThereAndProposedNextTime) {
    diagram.coordinates_mode = NO;
    save_as("my.diagram");
    EXPECT_TRUE(written("my.bmp"));
    EXPECT_TRUE(written("my.htm"));
    EXPECT_TRUE(written("my.zar"));
    GtkWidget* dialog = open_dialog();
    // The dialog proposes the name as it was cut, not as it was typed.
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry(dialog))), "my");
}

TEST_F(Save, OnlyAWebPageCopiesTheImagesAndFillsInWhatIsMissing) {
    diagram.coordinates_mode = NO;
    // The diagram file is written with each format; only the web page needs the images, so a
    // picture alone leaves no "gifs" folder.
    save_as("picture", BMP);
    EXPECT_TRUE(written("picture.bmp"));
    EXPECT_TRUE(written("picture.zar"));
    EXPECT_FALSE(written("picture.htm"));
    EXPECT_FALSE(written("gifs"));
    save_as("page", HTM);
    EXPECT_TRUE(written("page.htm"));
    EXPECT_FALSE(written("page.bmp"));
    // The program's images in the test folder are short texts naming their file, so a copy can be
    // told from an altered file.
    EXPECT_EQ(test::read_file(folder->output("gifs/wkl.gif")), "GIF89a wkl.gif");
    // Once bbl.gif is there, only an image that went missing is copied again.
    remove(folder->output("gifs/wkl.gif").c_str());
    // bbl.gif marks a complete set. While it is there, images that exist are left alone, so this
    // change must outlast the next save, whereas the removed wkl.gif comes back.
    test::write_file(folder->output("gifs/wql.gif"), "changed by the user");
    save_as("page2", HTM);
    EXPECT_EQ(test::read_file(folder->output("gifs/wkl.gif")), "GIF89a wkl.gif");
    EXPECT_EQ(test::read_file(folder->output("gifs/wql.gif")), "changed by the user");
    // Without it, the whole set is copied again.
    remove(folder->output("gifs/bbl.gif").c_str());
    // With the marker gone the set counts as incomplete and everything is copied over, the altered
    // wql.gif included.
    save_as("page3", HTM);
    EXPECT_EQ(test::read_file(folder->output("gifs/wql.gif")), "GIF89a wql.gif");
    EXPECT_EQ(test::read_file(folder->output("gifs/bbl.gif")), "GIF89a bbl.gif");
    EXPECT_EQ(gui::window_titled("Attention"), nullptr);
}

TEST_F(Save, MissingImagesAreReportedInOneBoxAndTheSaveGoesOn) {
    diagram.coordinates_mode = NO;
    // Taken from the program's own set, the source of the copies, so no save can supply them.
    remove((folder->program() + "/gifs/bbm.gif").c_str());
    remove((folder->program() + "/gifs/wrs.gif").c_str());
    save_as("short");
    // The marker is held back while the set is not whole.
    std::vector<GtkWidget*> boxes = gui::windows_titled("Attention");
    ASSERT_EQ(boxes.size(), 1u);
    // The first failure is named and the others counted: bbm.gif, then wrs.gif and the held back
    // bbl.gif as the "2 more".
    EXPECT_EQ(gui::label_texts(boxes[0])[1],
              "ERROR: File gifs/bbm.gif not found (and 2 more images)");
    EXPECT_FALSE(written("gifs/bbl.gif"));
    // Images that can be copied still are, and the outputs are written despite the gaps.
    EXPECT_TRUE(written("gifs/wrm.gif"));
    EXPECT_TRUE(written("short.htm"));
    EXPECT_TRUE(written("short.bmp"));
    gtk_widget_destroy(boxes[0]);

    // Without the program's image set, still one box, and again at the next save.
    ASSERT_EQ(system(("rm -rf '" + folder->program() + "/gifs'").c_str()), 0);
    // The copies already made have to go as well, since an image that is in place is not missed.
    ASSERT_EQ(system(("rm -rf '" + folder->output("gifs") + "'").c_str()), 0);
    for (const char* name : {"bare", "bare2"}) {
        save_as(name);
        boxes = gui::windows_titled("Attention");
        ASSERT_EQ(boxes.size(), 1u);
        // The set has 61 images: one named and 60 counted.
        EXPECT_EQ(gui::label_texts(boxes[0])[1],
                  "ERROR: File gifs/bbm.gif not found (and 60 more images)");
        // Removed before the next save, so that the single box found there belongs to that save.
        gtk_widget_destroy(boxes[0]);
    }
}

// An output folder that cannot be made fails every image and every writer: still one box for
// the save, whether it writes at once or after its questions; cancelled, it tried nothing.
TEST_F(Save, AFolderThatCannotBeMadeGivesOneBoxPerSave) {
    // A plain file stands where a folder is needed, so "plain/sub" can never be made below it.
    test::write_file(folder->root.file("plain"), "a file, not a folder");
    diagram.output_folder = "plain/sub";
    // The images are tried before the outputs, so the first of them, bbm.gif, is the file named.
    const std::string first = "ERROR: Couldnt create ../plain/sub/gifs/bbm.gif (disk full?)";
    struct Case {
        int mode;
        const char* answer; // the button of "Save File", nullptr when it does not ask
        const char* more;   // nullptr: no box
    };
    // The count covers the whole save: 61 images and the three outputs make 64 failures, one named
    // and 63 more. The diagram file is never written, so no case meets the question about
    // overwriting.
    const Case cases[] = {
        {NO, nullptr, " (and 63 more files)"},
        {ASK, "Okay", " (and 63 more files)"},
        {ASK, "Cancel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "at once");
        diagram.coordinates_mode = c.mode;
        save_as("lost");
        if (c.answer) {
            // When the save asks first, nothing may be reported before the answer.
            EXPECT_TRUE(gui::windows_titled("Attention").empty()) << "held until the answer";
            gui::press("Save File", c.answer);
        }
        gui::process_events();
        std::vector<GtkWidget*> boxes = gui::windows_titled("Attention");
        if (!c.more) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        // In this message the count is followed by a line break, which belongs to the label's
        // text.
        EXPECT_EQ(gui::label_texts(boxes[0])[1], first + c.more + "\n");
        gtk_widget_destroy(boxes[0]);
        gui::process_events();
    }
}

TEST_F(Save, TheCheckButtonOpensAsItWasLastLeft) {
    save_as("one");
    GtkWidget* check = coordinates_check(gui::window_titled("Save File"));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), TRUE);
    gui::press("Save File", "Cancel");
    EXPECT_FALSE(written("one.zar"));
    // The tick is stored when it is made, and "Cancel" takes back only the save; the name typed in
    // "Diagram Save" stays too.
    EXPECT_EQ(diagram.show_coordinates, 1);
    EXPECT_EQ(diagram.diagram_name, "one");
    save_as("two");
    check = coordinates_check(gui::window_titled("Save File"));
    // The name is new, so the question is there only for the coordinates, and it opens with the
    // tick left by the cancelled save.
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check)));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), FALSE);
    // Closing the window keeps the state as well.
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // The event gives up a reference to its window when freed, so it is given one of its own.
    event->any.window = GDK_WINDOW(g_object_ref(gui::window_titled("Save File")->window));
    // Delivers what the window manager sends when a window is closed, so neither of the window's
    // buttons takes part.
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Save File"), nullptr);
    EXPECT_EQ(diagram.show_coordinates, 0);
    // Closing this way must let go of the grab just as the buttons do.
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
}

} // namespace

namespace {

TEST_F(Save, ReturnInTheNameDoesWhatOkayDoes) {
    diagram.coordinates_mode = NO;
    GtkWidget* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    gtk_entry_set_text(GTK_ENTRY(entry(dialog)), "by-return");
    // The entry is looked up again rather than kept; nothing has closed the dialog, so it is the
    // one just filled in.
    gtk_widget_activate(entry(dialog)); // what Return in the entry sends
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Diagram Save"), nullptr);
    // No format was picked, so the dialog's own default, "Save both", decides that all three files
    // are written.
    for (const char* extension : {".zar", ".bmp", ".htm"})
        EXPECT_TRUE(written(std::string("by-return") + extension)) << extension;
}

} // namespace
