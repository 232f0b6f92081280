// The editor's small windows under a real window manager on a 1366 x 768 screen (see
// desktop_main.cpp): what the user sees of them, not only what the toolkit was told.
#include "tests/ui/gui_support.h"

#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/preferences_dialog.h"

#include <gdk/gdkx.h>

#include <functional>
#include <string>

namespace {

using gui::EditorTest;

// desktop_main.cpp waits for it to start.
bool window_manager_running() {
    return gui::wait_until(
        [] {
            return gdk_x11_screen_supports_net_wm_hint(
                       gdk_screen_get_default(),
                       gdk_atom_intern("_NET_CLIENT_LIST_STACKING", FALSE)) == TRUE;
        },
        5000);
}

// Where the window manager keeps the window, bottom to top; -1 when it is not listed.
int stacking_place(GtkWidget* window) {
    GList* stack = gdk_screen_get_window_stack(gdk_screen_get_default());
    int place = -1, i = 0;
    for (GList* l = stack; l; l = l->next, ++i) {
        if (GDK_WINDOW(l->data) == window->window) place = i;
        g_object_unref(l->data);
    }
    g_list_free(stack);
    return place;
}

void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(EditorTest, HelpFitsTheScreenWithOkayOnIt) {
    folder->write_readme(test::read_file(VEZIROZA_SOURCE_DIR "/assets/readme.txt"));
    ASSERT_EQ(gdk_screen_get_height(gdk_screen_get_default()), 768);
    ASSERT_TRUE(window_manager_running());
    ui::show_help();
    GtkWidget* help = nullptr;
    ASSERT_TRUE(gui::wait_until(
        [&] {
            help = gui::window_titled("Veziroza Help");
            return help && gtk_widget_get_mapped(help);
        },
        10000));
    // Mapped first, then framed and given its size by the window manager.
    GdkRectangle frame{};
    ASSERT_TRUE(gui::wait_until(
        [&] {
            gdk_window_get_frame_extents(help->window, &frame);
            return frame.height >= help->allocation.height && help->allocation.height > 1;
        },
        10000));
    EXPECT_GE(frame.y, 0);
    EXPECT_LE(frame.y + frame.height, 768) << "the window reaches below the screen";
    GtkWidget* okay = gui::button_labelled(help, "Okay");
    ASSERT_NE(okay, nullptr);
    int okay_x = 0, okay_y = 0;
    gdk_window_get_origin(okay->window, &okay_x, &okay_y);
    EXPECT_LE(okay_y + okay->allocation.y + okay->allocation.height, 768);
    // The shipped help is taller than this screen: its lines scroll.
    std::vector<GtkWidget*> scrolled = gui::descendants(help, GTK_TYPE_SCROLLED_WINDOW);
    ASSERT_EQ(scrolled.size(), 1u);
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled[0]));
    EXPECT_TRUE(gtk_widget_get_mapped(bar));
    EXPECT_GT(frame.height, 768 - 100) << "the lines take the room the screen has";
    gtk_button_clicked(GTK_BUTTON(okay));
    gui::process_events();
    EXPECT_EQ(gui::window_titled("Veziroza Help"), nullptr);

    // A short help shows whole, without a scroll bar.
    folder->write_readme("one\ntwo\nthree\n");
    ui::show_help();
    ASSERT_TRUE(gui::wait_until(
        [&] {
            help = gui::window_titled("Veziroza Help");
            return help && gtk_widget_get_mapped(help);
        },
        10000));
    gui::process_events();
    scrolled = gui::descendants(help, GTK_TYPE_SCROLLED_WINDOW);
    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_FALSE(gtk_widget_get_mapped(
        gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled[0]))));
    GtkWidget* last = gui::descendants(help, GTK_TYPE_LABEL)[2];
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(last)), "three");
    int x = 0, y = 0;
    ASSERT_TRUE(gtk_widget_translate_coordinates(last, scrolled[0], 0, 0, &x, &y));
    EXPECT_LE(y + last->allocation.height, scrolled[0]->allocation.height) << "every line shows";
}

// A click on the main window raises it; a window that holds the grab must stay above it, or
// the editor would ignore every click and look frozen.
TEST_F(EditorTest, AWindowThatHoldsTheGrabStaysAboveTheClickedMainWindow) {
    ASSERT_TRUE(window_manager_running());
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"Set Preferences", ui::show_preferences_dialog},
        {"About Veziroza", ui::show_about},
    };
    for (const auto& entry : windows) {
        const char* title = entry.first; // a plain name: lambdas cannot capture bindings
        SCOPED_TRACE(title);
        entry.second();
        GtkWidget* window = nullptr;
        ASSERT_TRUE(gui::wait_until(
            [&] {
                window = gui::window_titled(title);
                return window && stacking_place(window) >= 0;
            },
            10000));
        // A point of the main window's board that the small window does not cover.
        int x = 0, y = 0;
        gdk_window_get_origin(ui::board_area->window, &x, &y);
        run("xdotool mousemove " + std::to_string(x + 30) + " " + std::to_string(y + 30) +
            " click 1");
        gui::wait_until([] { return false; }, 500); // let the window manager act
        EXPECT_GT(stacking_place(window), stacking_place(ui::main_window));
        gtk_widget_destroy(window);
        gui::process_events();
    }
}

} // namespace
