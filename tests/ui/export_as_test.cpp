// File/Export As...: the toolkit's file chooser, driven by typing a name as a user may, writes
// one output of any format of the outputs table where it is named, read back by real readers.
#include "tests/ui/gui_support.h"

#include "ui/editor_state.h"
#include "export/outputs.h"
#include "files/diagram_file.h"
#include "ui/export_as_dialog.h"
#include "ui/main_window.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using gui::EditorTest;

// The title serves twice: the chooser is found by it, and its disappearance is how a save is known
// to be through.
constexpr const char TITLE[] = "Export Diagram As";

// Each test opens the chooser with open_chooser and drives it with type_and_save, which leaves its
// wishes in answer for a timer callback and reads back from asked whether the question came. The
// file written is then compared with expected, which renders the same diagram in memory.
class ExportAs : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The remembered folder outlives a test, and the test of the chooser's first opening
        // expects the output folder, so each test starts with nothing remembered.
        ui::forget_export_as_folder();
        set_typical_position();
        // The spaces in the name also put every path through the quoting in command_reads.
        chosen = folder->root.file("For the book");
        mkdir(chosen.c_str(), 0777);
    }
    GtkWidget* open_chooser() {
        // Ctrl+Shift+E is activated on the window's accelerator groups directly, so no keyboard
        // focus is needed.
        gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_e,
                                  GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
        gui::process_events();
        return gui::window_titled(TITLE);
    }
    // Takes the last entry that is both visible and sensitive, or null when there is none.
    static GtkWidget* name_entry(GtkWidget* chooser) {
        GtkWidget* name = nullptr;
        for (GtkWidget* e : gui::descendants(chooser, GTK_TYPE_ENTRY))
            if (gtk_widget_get_visible(e) && gtk_widget_is_sensitive(e)) name = e;
        return name;
    }
    // A chooser without a folder yet gives null, which becomes an empty string, so callers can
    // poll until the folder is there.
    static std::string current_folder(GtkWidget* chooser) {
        gchar* f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
        std::string out = f ? f : "";
        g_free(f);
        return out;
    }
    // The chooser's filter for the extension.
    static GtkFileFilter* filter_for(GtkWidget* chooser, const std::string& extension) {
        // The list belongs to the caller but the filters in it stay the chooser's: only the list
        // is freed, and the result is good as long as the chooser lives.
        GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
        GtkFileFilter* found = nullptr;
        for (GSList* l = filters; l; l = l->next) {
            const char* name = gtk_file_filter_get_name(GTK_FILE_FILTER(l->data));
            // The brackets make the whole extension match, as in "(*.png)".
            if (std::string(name).find("(*." + extension + ")") != std::string::npos)
                found = GTK_FILE_FILTER(l->data);
        }
        g_slist_free(filters);
        return found;
    }
    // Types the name and presses "Save"; `replace` answers the chooser's question whether to
    // replace a file that is there (1 replace, 0 cancel, -1 no question expected).
    void type_and_save(GtkWidget* chooser, const std::string& text, int replace = -1) {
        GtkWidget* name = name_entry(chooser);
        ASSERT_NE(name, nullptr);
        gtk_entry_set_text(GTK_ENTRY(name), text.c_str());
        // Both fields are set before the timer starts, since answer_question reads one and writes
        // the other; asked is cleared because one test may save several times.
        answer = replace;
        asked = false;
        // The question runs a loop of its own: it is answered from a timer.
        const guint timer = g_timeout_add(20, answer_question, this);
        gtk_button_clicked(GTK_BUTTON(gui::button_labelled(chooser, GTK_STOCK_SAVE)));
        // After a refusal the chooser stays open, so the wait is for the question itself;
        // otherwise it is for the chooser to go.
        if (replace == 0)
            gui::wait_until([&] { return asked; });
        else
            EXPECT_TRUE(gui::wait_until([] { return !gui::window_titled(TITLE); }));
        // answer_question keeps itself running and holds this fixture, so the timer has to be
        // removed here. The check above is an EXPECT, which lets a failed wait still reach this
        // line.
        g_source_remove(timer);
        // With -1 a question is a failure; with 0 or 1 its absence is.
        EXPECT_EQ(asked, replace != -1);
    }
    static gboolean answer_question(gpointer data) {
        ExportAs* self = static_cast<ExportAs*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* l = windows; l; l = l->next)
            if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
                self->asked = true;
                // Anything but 1 cancels, so an unexpected question under -1 is closed instead of
                // holding its loop forever, and asked reports it.
                gtk_dialog_response(GTK_DIALOG(l->data),
                                    self->answer == 1 ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
            }
        g_list_free(windows);
        // TRUE keeps the timer going, as the question may come later than the first tick.
        return TRUE;
    }
    std::string expected(const char* extension, int coordinates) const {
        // Starts from the current export settings but fixes the coordinates, so a wrongly stored
        // tick shows as a difference.
        RenderOptions options = render_options(export_settings);
        options.show_coordinates = coordinates;
        return output_format(extension)->bytes(diagram, options);
    }
    std::string chosen;
    int answer = -1;
    bool asked = false;
};

// The reader's command on the file exits 0.
bool command_reads(const std::string& command, const std::string& path) {
    // A reader that is not installed also gives a nonzero status and fails the test. The single
    // quotes allow spaces in the path, but not an apostrophe.
    return std::system((command + " '" + path + "' >/dev/null 2>&1").c_str()) == 0;
}

bool pixbuf_reads(const std::string& path) {
    GdkPixbuf* picture = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    const bool read = picture && gdk_pixbuf_get_width(picture) > 0;
    if (picture) g_object_unref(picture);
    return read;
}

TEST_F(ExportAs, EveryFormatOfTheTableIsWrittenByTheNamesExtensionWhereItIsNamed) {
    struct Case {
        const char* file;
        const char* format;
        bool (*reads)(const std::string& path);
    };
    // The file's extension picks the format whatever filter is set, and "Upper.PNG" shows that its
    // case does not matter.
    const Case cases[] = {
        {"d.zar", "zar",
         [](const std::string& p) {
             const DiagramFileReading r = read_diagram_text(test::read_file(p));
             return r.is_diagram_file && r.unread.empty();
         }},
        {"d.bmp", "bmp", pixbuf_reads},
        {"d.htm", "htm", [](const std::string& p) { return command_reads("xmllint --html", p); }},
        {"d.svg", "svg", [](const std::string& p) { return command_reads("rsvg-convert", p); }},
        {"d.pdf", "pdf", [](const std::string& p) { return command_reads("pdfinfo", p); }},
        {"Upper.PNG", "png", pixbuf_reads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GtkWidget* chooser = open_chooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(GTK_IS_FILE_CHOOSER_DIALOG(chooser));
        // The chooser holds the grab while open, which keeps input from the main window.
        EXPECT_EQ(gtk_grab_get_current(), chooser);
        type_and_save(chooser, chosen + "/" + c.file);
        const std::string path = chosen + "/" + c.file;
        ASSERT_TRUE(test::exists(path));
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary files.
        EXPECT_TRUE(test::read_file(path) == expected(c.format, 0));
        EXPECT_TRUE(c.reads(path));
    }
    // The page's images beside it; nothing in the output folder, and the diagram keeps its name.
    EXPECT_TRUE(test::exists(chosen + "/gifs/bbl.gif"));
    EXPECT_FALSE(test::exists(folder->output("d.zar")));
    EXPECT_EQ(diagram.diagram_name, "diagram001");
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
}

TEST_F(ExportAs, TheChooserOpensWhereTheLastExportWentWithItsFormatAndCoordinates) {
    GtkWidget* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    // At first: the output folder, File/Export's format, the diagram's name.
    gchar* output = g_canonicalize_filename(folder->output("").c_str(), nullptr);
    // The chooser may load its folder late, so it is polled. The path is made canonical first to
    // compare with the one the chooser reports.
    EXPECT_TRUE(gui::wait_until([&] { return current_folder(chooser) == output; }));
    g_free(output);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name_entry(chooser))), "diagram001.png");
    EXPECT_EQ(gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser)), filter_for(chooser, "png"));
    // Another filter renames the file.
    gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), filter_for(chooser, "svg"));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name_entry(chooser))), "diagram001.svg");
    gtk_toggle_button_set_active(
        GTK_TOGGLE_BUTTON(gui::button_labelled(chooser, "Show _Coordinates (a-h, 1-8)")), TRUE);
    type_and_save(chooser, chosen + "/with labels.svg");
    EXPECT_TRUE(test::read_file(chosen + "/with labels.svg") == expected("svg", 1));
    EXPECT_EQ(export_settings.show_coordinates, 1);

    chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(gui::wait_until([&] { return current_folder(chooser) == chosen; }));
    // Only the format carries over: the name is the diagram's again, not the "with labels" typed
    // before.
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name_entry(chooser))), "diagram001.svg");
    EXPECT_TRUE(gtk_toggle_button_get_active(
        GTK_TOGGLE_BUTTON(gui::button_labelled(chooser, "Show _Coordinates (a-h, 1-8)"))));
    gui::press(TITLE, GTK_STOCK_CANCEL);
    EXPECT_EQ(gui::window_titled(TITLE), nullptr);
}

TEST_F(ExportAs, ANameWithoutAKnownExtensionTakesTheFiltersFormatAndAsksBeforeReplacing) {
    GtkWidget* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), filter_for(chooser, "pdf"));
    type_and_save(chooser, chosen + "/plain");
    EXPECT_TRUE(test::read_file(chosen + "/plain.pdf") == expected("pdf", 0));
    EXPECT_TRUE(command_reads("pdfinfo", chosen + "/plain.pdf"));
    EXPECT_FALSE(test::exists(chosen + "/plain"));

    // Unknown extensions are part of the name; a file already there is asked about.
    test::write_file(chosen + "/game.1.pdf", "old");
    chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    // No filter is set this time: pdf is remembered from the last export, so "game.1" becomes
    // "game.1.pdf" and meets the old file.
    type_and_save(chooser, chosen + "/game.1", 0);
    EXPECT_EQ(test::read_file(chosen + "/game.1.pdf"), "old");
    ASSERT_EQ(gui::window_titled(TITLE), chooser) << "the chooser stays for another name";
    type_and_save(chooser, chosen + "/game.1", 1);
    EXPECT_TRUE(test::read_file(chosen + "/game.1.pdf") == expected("pdf", 0));
}

rlimit file_size_limit_before{};
GLogLevelFlags fatal_before{};

// Undoes limit_file_size from the values it saved; FALSE makes it run once.
gboolean lift_file_size_limit(gpointer) {
    setrlimit(RLIMIT_FSIZE, &file_size_limit_before);
    signal(SIGXFSZ, SIG_DFL);
    g_log_set_always_fatal(fatal_before);
    return FALSE;
}

// A file-size limit makes writes fail as on a full disk: set as the chooser goes and lifted
// before anything else runs. The toolkit's own list of recent files, saved as the chooser
// goes, fails to be written too, and warns of it.
void limit_file_size(GtkWidget*, gpointer) {
    // Leaves warnings out of the fatal levels, or the toolkit's warning about its recent files
    // could abort the test.
    fatal_before = g_log_set_always_fatal(G_LOG_LEVEL_CRITICAL);
    getrlimit(RLIMIT_FSIZE, &file_size_limit_before);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; ignored, the write
    // fails with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = file_size_limit_before;
    // Only the soft limit drops, since an ordinary process may raise that again up to the hard
    // one.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    // The limit lasts until the main loop next runs its idle calls, so the export must be written
    // before that to meet it.
    g_idle_add_full(G_PRIORITY_HIGH, lift_file_size_limit, nullptr, nullptr);
}

TEST_F(ExportAs, AFailedWriteKeepsTheFileThereAndSaysWhy) {
    const std::string path = chosen + "/kept.png";
    test::write_file(path, "old");
    GtkWidget* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    g_signal_connect(chooser, "destroy", G_CALLBACK(limit_file_size), nullptr);
    type_and_save(chooser, path, 1);
    EXPECT_EQ(test::read_file(path), "old");
    GtkWidget* attention = gui::window_titled("Attention");
    ASSERT_NE(attention, nullptr);
    bool said = false;
    // The label has to begin with this text but may go on after it. The words in brackets are the
    // system's message for EFBIG.
    for (const std::string& label : gui::label_texts(attention))
        said = said || label.find("ERROR: Couldnt create " + path +
                                  " (File too large), nothing replaced") == 0;
    EXPECT_TRUE(said);
    gui::press("Attention", "Dismiss");
}

} // namespace
