// The About, help, Attention and quit windows.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "ui/editor_state.h"
#include "ui/window_link.h"
#include "ui/main_window.h"
#include "ui/dialogs.h"
#include "ui/preferences_dialog.h"
#include "ui/save_dialog.h"

#include <functional>
#include <string>

namespace {

using gui::EditorTest;

// Opens the editor's small windows in a live GTK session and checks their texts, colours, places,
// grabs and ways of closing. A test calls a ui:: function or a menu entry, processes the pending
// events, finds the window by its title and then closes it by a button, a delete event or
// gtk_widget_destroy. The windows share state that the tests read directly: GTK's current grab,
// ui::help_window_open and the diagram behind the main window.
const gui::Rgb RED = {0xFF, 0, 0};

// A button's own label is among the results, so a count taken from this list is one higher than
// the number of text lines in a window with one button.
std::vector<GtkWidget*> labels_of(GtkWidget* window) {
    return gui::descendants(window, GTK_TYPE_LABEL);
}

// Follows the window through its whole life: the grab is held while it is open and the board
// ignores clicks, then Okay releases the grab and the board answers again.
TEST_F(EditorTest, AboutShowsItsColouredLinesAndHoldsTheGrab) {
    ui::show_about();
    gui::process_events();
    GtkWidget* about = gui::window_titled("About Veziroza");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(gtk_grab_get_current(), about);
    std::vector<GtkWidget*> labels = labels_of(about);
    ASSERT_EQ(labels.size(), 9u); // eight lines and the button's label
    struct Line {
        const char* text; // nullptr: any text
        gui::Rgb colour;
    };
    const gui::Rgb green = {0, 0x77, 0}, blue = {0, 0, 0xAA};
    const Line lines[] = {
        {"Veziroza", RED},
        {nullptr, green},
        {nullptr, green},
        {"", blue},
        {"", blue},
        {"This program generates chess diagrams in BMP and HTM files", RED},
        {"Useful for inserting in Word files for print publication", RED},
        {"and in HTM files for web publication", RED},
    };
    // Index 8 is the button's label and has no entry in the table. A null text skips the text
    // comparison only; the colour is still checked.
    for (size_t i = 0; i < 8; ++i) {
        if (lines[i].text) {
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(labels[i])), lines[i].text);
        }
        EXPECT_EQ(gui::foreground(labels[i]), lines[i].colour) << "line " << i;
    }
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test
    // that leaves the rest of the line open.
    EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(labels[1]))).rfind("R.Dozudi", 0), 0u);
    EXPECT_EQ(gui::descendants(about, GTK_TYPE_HSEPARATOR).size(), 2u);
    // While it is open the board takes no clicks.
    gui::click_square(4, 4);
    EXPECT_EQ(code_at_view(diagram, 4, 4), EMPTY_DARK);
    gui::press("About Veziroza", "Okay");
    EXPECT_EQ(gui::window_titled("About Veziroza"), nullptr);
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    gui::click_square(4, 4);
    // The same click now places a piece. Without this half, a click that missed the square would
    // pass for one that the grab had stopped.
    EXPECT_EQ(code_at_view(diagram, 4, 4), 4);
}

// Five lines give six pieces: the 200 characters split into 114 and 86, the carriage return of the
// Windows line is dropped, the empty line keeps a label of its own, and the last line counts
// although no line end follows it.
TEST_F(EditorTest, HelpShowsTheFileInPiecesOfAtMost114CharactersInThreeColours) {
    std::string long_line(200, 'x');
    long_line[113] = 'A'; // last of the first piece
    long_line[114] = 'B'; // first of the second
    folder->write_readme("First line\n" + long_line + "\nWindows line\r\n\nlast line without end");
    ui::show_help();
    gui::process_events();
    GtkWidget* help = gui::window_titled("Veziroza Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(ui::help_window_open, 1);
    EXPECT_NE(gtk_grab_get_current(), help) << "the help window takes no grab";
    std::vector<GtkWidget*> labels = labels_of(help);
    ASSERT_EQ(labels.size(), 7u); // six pieces and "Okay"
    const std::string texts[] = {
        "First line", long_line.substr(0, 114), long_line.substr(114), "Windows line",
        "",           "last line without end"};
    const gui::Rgb colours[] = {RED, {0, 0x55, 0}, {0, 0, 0x99}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(gtk_label_get_text(GTK_LABEL(labels[i])), texts[i]) << "piece " << i;
        // The colour goes by piece, not by line: the rest of the long line is piece 2 and takes
        // the third colour, and piece 3 starts again with red.
        EXPECT_EQ(gui::foreground(labels[i]), colours[i % 3]) << "piece " << i;
    }
    EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(labels[1]))).size(), 114u);
    // A second Help does nothing while the window is open.
    ui::show_help();
    gui::process_events();
    EXPECT_EQ(gui::windows_titled("Veziroza Help").size(), 1u);
    gui::press("Veziroza Help", "Okay");
    EXPECT_EQ(gui::window_titled("Veziroza Help"), nullptr);
    // The flag has to return to 0 on closing, because a Help call made while the window counts as
    // open does nothing.
    EXPECT_EQ(ui::help_window_open, 0);
    // Open again: the file is read anew.
    folder->write_readme("changed\n");
    ui::show_help();
    gui::process_events();
    help = gui::window_titled("Veziroza Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(gui::label_texts(help), (std::vector<std::string>{"changed", "Okay"}));
    // Closing it with the window manager counts as "Okay".
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
    // Otherwise the help window would lose a reference that it still counts on.
    event->any.window = GDK_WINDOW(g_object_ref(help->window));
    // GTK hands the delete event to the window and destroys the window itself if no handler claims
    // the event, the same path as a real close request.
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Veziroza Help"), nullptr);
    EXPECT_EQ(ui::help_window_open, 0);
}

TEST_F(EditorTest, HelpWithBytesThatAreNoTextStillShowsEveryPiece) {
    std::string line(113, 'x');
    // The limit counts bytes: 113 letters and 0xC3 fill the first piece, and 0xA9 starts the
    // second. Neither half is valid UTF-8 alone, and GTK labels need valid UTF-8.
    line += "\xC3\xA9"; // the piece ends in the middle of a two-byte character
    folder->write_readme(line + "\n\xFF\xFEok\n");
    ui::show_help();
    gui::process_events();
    GtkWidget* help = gui::window_titled("Veziroza Help");
    ASSERT_NE(help, nullptr);
    std::vector<std::string> texts = gui::label_texts(help);
    // Three pieces and the button's label.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], std::string(113, 'x') + "?");
    EXPECT_EQ(texts[1], "?");
    // Each bad byte turns into one question mark, so 0xFF and 0xFE give two, and the readable rest
    // of the piece is kept.
    EXPECT_EQ(texts[2], "??ok");
}

// No readme has been written when Help is first called. The flag must stay 0 on this path: a 1
// with no window to close would block the second try.
TEST_F(EditorTest, HelpWithoutReadmeSaysSoAndCanBeTriedAgain) {
    ui::show_help();
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Veziroza Help"), nullptr);
    EXPECT_EQ(ui::help_window_open, 0);
    GtkWidget* box = gui::window_titled("Attention");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::label_texts(box),
              (std::vector<std::string>{"------ATTENTION-------", "File readme.txt is missing!",
                                        "Dismiss"}));
    gui::press("Attention", "Dismiss");
    folder->write_readme("now here\n");
    ui::show_help();
    gui::process_events();
    EXPECT_NE(gui::window_titled("Veziroza Help"), nullptr);
}

// Both calls come before events are processed here, so the second box could not be asked for if
// the first call waited for an answer.
TEST_F(EditorTest, AttentionIsAModalBoxOverTheMainWindowAndReturnsAtOnce) {
    show_attention("ERROR: File gifs/bbl.gif not found"); // through the library's link
    show_attention("second");
    gui::process_events();
    std::vector<GtkWidget*> boxes = gui::windows_titled("Attention");
    ASSERT_EQ(boxes.size(), 2u);
    // The order of the two boxes in the list is not relied on. The message is the second label,
    // after the heading, and tells them apart.
    GtkWidget* first = nullptr;
    for (GtkWidget* b : boxes)
        if (gui::label_texts(b)[1] == "ERROR: File gifs/bbl.gif not found") first = b;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(GTK_IS_DIALOG(first));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(first)), GTK_WINDOW(ui::main_window));
    // With two boxes open the test does not say which one holds the grab, only that the grab is
    // held.
    EXPECT_NE(gtk_grab_get_current(), nullptr);
    // The button is taken from this very box, because both windows carry the same title.
    gtk_button_clicked(GTK_BUTTON(gui::button_labelled(first, "Dismiss")));
    gui::process_events();
    EXPECT_EQ(gui::windows_titled("Attention").size(), 1u);
    gui::press("Attention", "Dismiss");
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
}

// Every small window opens at its own fixed place on the screen.
TEST_F(EditorTest, EachWindowOpensAtItsPlace) {
    folder->write_readme("help\n");
    const char main_title[] = "Veziroza: R.Dozudi 01 October 2006";
    struct Case {
        const char* title;
        std::function<void()> open;
        int x, y;
    };
    const Case cases[] = {
        {"About Veziroza", [] { ui::show_about(); }, 350, 200},
        {"Veziroza Help", [] { ui::show_help(); }, 536, 10},
        {"Attention", [] { ui::show_attention("message"); }, 415, 280},
        {"Are you sure?", [] { ui::confirm_quit(); }, 415, 280},
        {"Diagram Save", [] { ui::show_save_dialog(); }, 200, 140},
        {"Save File",
         [] {
             // The question comes out of the save window, so this case opens that one first; the
             // loop below then looks for the question's title.
             ui::show_save_dialog();
             gui::process_events();
             gui::press("Diagram Save", "Okay"); // the mode is ASK: the question follows
         },
         375, 140},
        {"Set Preferences", [&] { gui::press(main_title, "Prefer-\nences"); }, 300, 280},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        k.open();
        GtkWidget* window = nullptr;
        // The place is read only after the window is mapped, since coordinates taken earlier need
        // not be those it is shown at.
        ASSERT_TRUE(gui::wait_until([&] {
            window = gui::window_titled(k.title);
            return window && gtk_widget_get_mapped(window);
        }));
        // None of the expected places is -1, so coordinates that were never filled in cannot pass.
        int x = -1, y = -1;
        gdk_window_get_root_origin(window->window, &x, &y);
        EXPECT_EQ(x, k.x);
        EXPECT_EQ(y, k.y);
        if (std::string(k.title) == "Are you sure?") {
            EXPECT_EQ(window->allocation.width, 300);
            EXPECT_EQ(window->allocation.height, 100);
        }
        gtk_widget_destroy(window);
        gui::process_events();
    }
    ui::help_window_open = 0;
}

// Plays a window manager's close request. The window must be realized, because its GdkWindow goes
// into the event, and the reference taken here is the one gdk_event_free gives back. Whether the
// window then disappears is up to its delete handler.
void send_delete(GtkWidget* window) {
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(window->window));
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::process_events();
}

TEST_F(EditorTest, ClosingTheMainWindowAsksAndNoChangesNothing) {
    // This position has one arrow, and the count at the end uses it to show that the board was
    // left alone.
    set_typical_position();
    send_delete(ui::main_window);
    GtkWidget* question = gui::window_titled("Are you sure?");
    ASSERT_NE(question, nullptr);
    // The delete event has to be claimed by a handler, or GTK would destroy the main window before
    // the question could be answered.
    EXPECT_TRUE(gtk_widget_get_visible(ui::main_window));
    EXPECT_EQ(gui::label_texts(question),
              (std::vector<std::string>{"Are you sure you want to quit?", "Yes", "No"}));
    EXPECT_EQ(gtk_grab_get_current(), question);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(question)), GTK_WINDOW(ui::main_window));
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(question)), gui::button_labelled(question, "No"))
        << "a stray Return does not quit";
    gui::press("Are you sure?", "No");
    EXPECT_EQ(gui::window_titled("Are you sure?"), nullptr);
    EXPECT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
}

// Yes must end gtk_main, so it has to be pressed from inside a running loop. The idle function
// waits until the loop starts; the timer ends the loop after 3 seconds if Yes did not, so a
// failure shows as a failed check and not as a hang.
TEST_F(EditorTest, YesEndsTheMainLoop) {
    gtk_menu_item_activate(GTK_MENU_ITEM(gui::menu_item("/File/Quit")));
    gui::process_events();
    ASSERT_NE(gui::window_titled("Are you sure?"), nullptr);
    bool timed_out = false;
    g_idle_add(
        [](gpointer) -> gboolean {
            gui::press("Are you sure?", "Yes");
            return FALSE;
        },
        nullptr);
    // GLib takes a plain function pointer, so the lambda captures nothing and gets the flag
    // through the data argument. The flag is a local variable, but it outlives the loop.
    guint guard = g_timeout_add(
        3000,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            gtk_main_quit();
            return FALSE;
        },
        &timed_out);
    gtk_main();
    EXPECT_FALSE(timed_out);
    // A timer that has fired is already gone, as its function returned FALSE, and removing its id
    // again would make GLib complain.
    if (!timed_out) g_source_remove(guard);
}

// A window manager keeps a transient window above its parent, so a click on the main window
// cannot bury a window that holds the grab (seen under a real one in desktop_test.cpp).
TEST_F(EditorTest, EverySmallWindowIsTransientForTheMainWindow) {
    // Without a readme, Help would open the Attention box and the title looked up below would not
    // be found.
    folder->write_readme("help\n");
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"About Veziroza", ui::show_about},
        {"Veziroza Help", ui::show_help},
        {"Attention", [] { ui::show_attention("message"); }},
        {"Are you sure?", ui::confirm_quit},
        {"Set Preferences", ui::show_preferences_dialog},
        {"Diagram Save", ui::show_save_dialog},
    };
    for (const auto& [title, show] : windows) {
        show();
        gui::process_events();
        GtkWidget* window = gui::window_titled(title);
        ASSERT_NE(window, nullptr) << title;
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(window)), GTK_WINDOW(ui::main_window))
            << title;
        gtk_widget_destroy(window);
        gui::process_events();
    }
}

// The window goes without Okay and without a delete event, so the flag has to be cleared by the
// destruction itself. If it stayed 1, the second call would open nothing.
TEST_F(EditorTest, HelpOpensAgainAfterItsWindowIsDestroyedFromOutside) {
    folder->write_readme("help\n");
    ui::show_help();
    gui::process_events();
    GtkWidget* help = gui::window_titled("Veziroza Help");
    ASSERT_NE(help, nullptr);
    gtk_widget_destroy(help);
    gui::process_events();
    EXPECT_EQ(ui::help_window_open, 0);
    ui::show_help();
    gui::process_events();
    EXPECT_NE(gui::window_titled("Veziroza Help"), nullptr);
}

} // namespace
