// The keyboard habits of the editor's windows: Escape closes every dialog as its "Cancel"
// would, F1 opens the help, the menu items have mnemonics, the buttons have tooltips.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "ui/editor_state.h"
#include "files/preferences.h"
#include "ui/dialogs.h"
#include "ui/edit_menu.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"

#include <functional>
#include <set>
#include <string>

namespace {

using gui::EditorTest;

// Activates the item as a click would, so the menu's own connection to the command is tried too.
// The path is the item's widget name.
void menu(const char* path) {
    GtkWidget* item = gui::menu_item(path);
    ASSERT_NE(item, nullptr) << path;
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    gui::process_events();
}

// A key press as the X server delivers it to the window that has the keyboard.
void press_key(GtkWidget* window, guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The event owns a reference to its window and drops it when freed, hence the extra one taken
    // here. The widget must already have its GDK window.
    event->key.window = GDK_WINDOW(g_object_ref(window->window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    // GTK looks up key bindings by the hardware keycode, not only by the key value, so the first
    // keycode that gives this key is filled in. If the keymap has none, it stays 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n) && n > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    // Hands the event to GTK's normal dispatch, so grabs and key bindings act on it as on a real
    // key.
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::process_events();
}

TEST_F(EditorTest, EscapeClosesEveryDialogAsItsCancelWould) {
    folder->write_readme("help\n");
    const std::string pgn = folder->root.file("two.pgn");
    test::write_file(pgn, "[White \"A\"]\n\n1. e4 *\n\n[White \"B\"]\n\n1. d4 *\n");
    // Pairs each window title with the steps that open it. They are std::function because the
    // import entry has to capture the path of its file.
    const struct {
        const char* title;
        std::function<void()> open;
    } dialogs[] = {
        {"Diagram Save", [] { menu("/File/Save"); }},
        {"Export Diagram", [] { menu("/File/Export..."); }},
        {"Set Up Position", [] { menu("/Edit/Set Up Position..."); }},
        {"Set Preferences", [] { menu("/Edit/Preferences..."); }},
        {"Veziroza Help", [] { menu("/Help/Help"); }},
        {"About Veziroza", [] { menu("/Help/About"); }},
        {"Are you sure?", [] { menu("/File/Quit"); }},
        {"Attention", [] { ui::show_attention("a message"); }},
        {"Import PGN", [&] { ui::show_import_window(pgn); }},
        {"Save File",
         [] {
             menu("/File/Save");
             gui::press("Diagram Save", "Okay"); // the default mode asks for the coordinates
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        // Copied anew for each dialog, so a change is reported under the dialog that made it.
        const Squares before = diagram.squares;
        d.open();
        GtkWidget* window = gui::window_titled(d.title);
        ASSERT_NE(window, nullptr);
        press_key(window, GDK_Escape);
        EXPECT_EQ(gui::window_titled(d.title), nullptr);
        // A grab left behind by a closed dialog would keep the main window from getting input.
        EXPECT_EQ(gtk_grab_get_current(), nullptr);
        EXPECT_EQ(diagram.squares, before) << "Escape changes nothing";
    }
    EXPECT_EQ(ui::help_window_open, 0) << "Help opens again";
    EXPECT_FALSE(test::exists(folder->output("diagram001.zar"))) << "the save was cancelled";
}

// Escape in Preferences puts the settings back as Cancel does.
TEST_F(EditorTest, EscapeInPreferencesPutsBackTheSettings) {
    save_preferences();
    menu("/Edit/Preferences...");
    GtkWidget* window = gui::window_titled("Set Preferences");
    ASSERT_NE(window, nullptr);
    GtkWidget* entry = gui::descendants(window, GTK_TYPE_ENTRY).at(0);
    gtk_entry_set_text(GTK_ENTRY(entry), "Elsewhere");
    // The setting changes while the text is edited, before any button is pressed. Escape therefore
    // has to put the old value back, not merely close the window.
    EXPECT_EQ(diagram.output_folder, "Elsewhere");
    press_key(window, GDK_Escape);
    EXPECT_EQ(gui::window_titled("Set Preferences"), nullptr);
    EXPECT_EQ(diagram.output_folder, "ChessPositions");
}

TEST_F(EditorTest, F1OpensTheHelp) {
    folder->write_readme("help\n");
    // F1 is bound without a modifier, unlike the Ctrl shortcuts. The call returns false when no
    // accelerator takes the key.
    ASSERT_TRUE(gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_F1, GdkModifierType(0)));
    gui::process_events();
    GtkWidget* help = gui::window_titled("Veziroza Help");
    ASSERT_NE(help, nullptr);
    gui::press("Veziroza Help", "Okay");
    EXPECT_EQ(ui::help_window_open, 0);
}

// Every item of a menu has a mnemonic of its own, and the Edit menu reaches the preferences.
TEST_F(EditorTest, MenuItemsHaveMnemonicsOfTheirOwn) {
    std::vector<GtkWidget*> menus = gui::descendants(ui::main_window, GTK_TYPE_MENU);
    for (GtkWidget* m : menus) {
        std::set<guint> keys;
        for (GtkWidget* item : gui::descendants(m, GTK_TYPE_MENU_ITEM)) {
            // A separator has no label, and so no mnemonic to read.
            if (GTK_IS_SEPARATOR_MENU_ITEM(item)) continue;
            SCOPED_TRACE(gtk_widget_get_name(item));
            guint key = gtk_label_get_mnemonic_keyval(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item))));
            EXPECT_NE(key, guint(GDK_VoidSymbol));
            // Lower case first, as a mnemonic works in either case: S and s would clash. The
            // insertion fails if the key is already taken in this menu.
            EXPECT_TRUE(keys.insert(gdk_keyval_to_lower(key)).second) << "the same mnemonic twice";
        }
    }
    // Keeps the loop above from passing merely because no menus were found.
    EXPECT_GE(menus.size(), 3u);
    menu("/Edit/Preferences...");
    EXPECT_NE(gui::window_titled("Set Preferences"), nullptr);
}

// The palette, "Arrow" and the command buttons say what they do, each in its own words.
TEST_F(EditorTest, EveryButtonOfTheMainWindowHasATooltip) {
    std::set<std::string> tips;
    int buttons = 0;
    for (GtkWidget* b : gui::descendants(ui::main_window, GTK_TYPE_BUTTON)) {
        gchar* tip = gtk_widget_get_tooltip_text(b);
        ASSERT_NE(tip, nullptr) << "button " << buttons;
        // The set refuses a text it already has, so two buttons with the same tooltip fail here.
        EXPECT_TRUE(tips.insert(tip).second) << tip;
        g_free(tip);
        ++buttons;
    }
    // Fifteen palette buttons, the Arrow button and six command buttons.
    EXPECT_EQ(buttons, 15 + 1 + 6);
}

} // namespace
