// The main window as start-up builds it: title, place, menu, palette, buttons, first expose.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/dialogs.h"

#include <map>
#include <string>

namespace {

using gui::EditorTest;

TEST_F(EditorTest, MainWindowHasItsTitlePlaceAndFixedSize) {
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui::main_window)),
                 "Veziroza: R.Dozudi 01 October 2006");
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(ui::main_window)));
    int x = 0, y = 0;
    // Asks for the corner of the window's frame, with the window manager's decoration if there is
    // one, not for that of the contents.
    gdk_window_get_root_origin(ui::main_window->window, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(ui::board_area->allocation.width, 320);
    EXPECT_EQ(ui::board_area->allocation.height, 322);
}

// The table is in the order in which the menu's widgets are walked, with each branch before its
// items. Entry i is compared with widget i, so a new menu item needs its row at the same place.
TEST_F(EditorTest, MenuHasItsEntriesWithLabelsAndAccelerators) {
    struct Entry {
        const char* path;
        const char* label; // nullptr: a separator
        guint key;         // 0: no accelerator
        guint mods = GDK_CONTROL_MASK;
    };
    // Control and Shift together, since giving this value replaces the default of Control alone.
    const guint SHIFT = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
    const Entry entries[] = {
        {"/File", "File", 0},
        {"/File/Open", "Open", GDK_o},
        {"/File/Save", "Save", GDK_s},
        {"/File/Save As...", "Save As...", GDK_s, SHIFT},
        {"/File/Export...", "Export...", GDK_e},
        {"/File/Export As...", "Export As...", GDK_e, SHIFT},
        {"/File/Import PGN...", "Import PGN...", GDK_i},
        {"/File/Quit", "Quit", GDK_q},
        {"/Edit", "Edit", 0},
        {"/Edit/Undo", "Undo", GDK_z},
        {"/Edit/Redo", "Redo", GDK_z, SHIFT},
        {"/Edit/sep1", nullptr, 0},
        {"/Edit/Copy Image", "Copy Image", GDK_c},
        {"/Edit/Copy FEN", "Copy FEN", GDK_c, SHIFT},
        {"/Edit/Copy PGN", "Copy PGN", 0},
        {"/Edit/Paste Position", "Paste Position", GDK_v},
        {"/Edit/sep2", nullptr, 0},
        {"/Edit/Set Up Position...", "Set Up Position...", 0},
        {"/Edit/Right Button Marks", "Right Button Marks", 0},
        {"/Edit/sep3", nullptr, 0},
        {"/Edit/Preferences...", "Preferences...", 0},
        {"/View", "View", 0},
        {"/View/Normal Board", "Normal Board", 0},
        {"/View/Large Board (1.5x)", "Large Board (1.5x)", 0},
        {"/View/Double Board (2x)", "Double Board (2x)", 0},
        {"/Help", "Help", 0},
        {"/Help/Help", "Help", GDK_F1, 0},
        {"/Help/About", "About", 0},
    };
    std::vector<GtkWidget*> items = gui::descendants(ui::main_window, GTK_TYPE_MENU_ITEM);
    // Fatal, because the loops below use one index for both lists.
    ASSERT_EQ(items.size(), std::size(entries));
    for (size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(entries[i].path);
        EXPECT_STREQ(gtk_widget_get_name(items[i]), entries[i].path);
        if (!entries[i].label) {
            EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(items[i]));
            continue;
        }
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(items[i]));
        ASSERT_TRUE(GTK_IS_LABEL(label));
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), entries[i].label);
        // An item can have several accelerator closures, so all are looked through. Only the list
        // is freed; the closures are not ours.
        GList* closures = gtk_widget_list_accel_closures(items[i]);
        bool found = false;
        for (GList* l = closures; l; l = l->next) {
            GtkAccelGroup* group =
                gtk_accel_group_from_accel_closure(static_cast<GClosure*>(l->data));
            // The group is searched for the entry that has this very closure, which is how the key
            // and modifiers behind it are found.
            GtkAccelKey* key = gtk_accel_group_find(
                group, [](GtkAccelKey*, GClosure* c, gpointer d) -> gboolean { return c == d; },
                l->data);
            // The visible flag is required too, since without it the menu does not show the
            // shortcut beside the label.
            if (key && key->accel_key == entries[i].key && key->accel_mods == entries[i].mods &&
                (key->accel_flags & GTK_ACCEL_VISIBLE))
                found = true;
        }
        g_list_free(closures);
        EXPECT_EQ(found, entries[i].key != 0);
    }
    // The branches carry their mnemonics.
    GtkWidget* file = gtk_bin_get_child(GTK_BIN(items[0]));
    EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(file)), guint(GDK_f));
    // Every item has a mnemonic of its own within its menu.
    std::map<std::string, std::map<guint, std::string>> taken; // menu -> key -> item
    for (size_t i = 0; i < std::size(entries); ++i) {
        const std::string path = entries[i].path;
        // A path whose last slash is at 0, such as /File, is a branch of the menu bar and is left
        // out, as are separators. For /Edit/Undo the last slash is at 5, which gives the menu
        // /Edit.
        if (!entries[i].label || path.rfind('/') == 0) continue;
        const guint key =
            gtk_label_get_mnemonic_keyval(GTK_LABEL(gtk_bin_get_child(GTK_BIN(items[i]))));
        EXPECT_NE(key, guint(GDK_VoidSymbol)) << path << " has no mnemonic";
        const std::string menu = path.substr(0, path.rfind('/'));
        // When the key is taken, emplace adds nothing and returns the earlier entry, so the
        // message can name the item it clashes with.
        const auto [at, fresh] = taken[menu].emplace(gdk_keyval_to_lower(key), path);
        EXPECT_TRUE(fresh) << path << " has the mnemonic of " << at->second;
    }
}

TEST_F(EditorTest, EachMenuItemAndAcceleratorOpensItsWindow) {
    gui::ProgramFolder& f = *folder;
    f.write_readme("help\n");
    struct Case {
        const char* path;
        guint key;
        const char* title;
    };
    // A key of 0 means the item is tried through the menu only. The others are opened a second
    // time with Ctrl and their key.
    const Case cases[] = {
        {"/File/Open", GDK_o, "Open Diagram File"},   {"/File/Save", GDK_s, "Diagram Save"},
        {"/File/Export...", GDK_e, "Export Diagram"}, {"/File/Quit", GDK_q, "Are you sure?"},
        {"/Help/Help", 0, "Veziroza Help"},           {"/Help/About", 0, "About Veziroza"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gtk_menu_item_activate(GTK_MENU_ITEM(gui::menu_item(c.path)));
        gui::process_events();
        GtkWidget* window = gui::window_titled(c.title);
        ASSERT_NE(window, nullptr);
        // The window goes before the accelerator is tried, so a window found afterwards must be
        // the one the key opened.
        gtk_widget_destroy(window);
        gui::process_events();
        if (c.key) {
            ASSERT_TRUE(
                gtk_accel_groups_activate(G_OBJECT(ui::main_window), c.key, GDK_CONTROL_MASK));
            gui::process_events();
            window = gui::window_titled(c.title);
            ASSERT_NE(window, nullptr);
            gtk_widget_destroy(window);
            gui::process_events();
        }
    }
    // A global that outlives the window, and other tests expect it to be 0 after closing Help, so
    // it is cleared here.
    ui::help_window_open = 0;
}

TEST_F(EditorTest, PaletteButtonsChooseTheirCodesInColumnOrder) {
    // White column, black column, then the eraser, the dot and the cross.
    const SquareCode expected[] = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 1, 27, 29};
    std::vector<GtkWidget*> buttons;
    // Palette buttons are known by the image inside them; the command buttons hold text.
    for (GtkWidget* b : gui::descendants(ui::main_window, GTK_TYPE_BUTTON))
        if (GTK_IS_IMAGE(gtk_bin_get_child(GTK_BIN(b)))) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 15u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        gtk_button_clicked(GTK_BUTTON(buttons[i]));
        EXPECT_EQ(diagram.selected_code, expected[i]) << "button " << i;
        // The button shows the light-square image of its code.
        GdkPixmap* shown = nullptr;
        // The pixmap is lent, not given, so it is not released here.
        gtk_image_get_pixmap(GTK_IMAGE(gtk_bin_get_child(GTK_BIN(buttons[i]))), &shown, nullptr);
        // Compares pointers: the button must show the shared image itself, not a copy that looks
        // the same.
        EXPECT_EQ(shown, ui::square_images[expected[i]]) << "button " << i;
    }
}

TEST_F(EditorTest, CommandButtonsStandInTheirOrder) {
    std::vector<std::string> labels;
    // Buttons that hold only an image have no label and are passed over, so the palette does not
    // appear in the list.
    for (GtkWidget* b : gui::descendants(ui::main_window, GTK_TYPE_BUTTON))
        if (gtk_button_get_label(GTK_BUTTON(b)))
            labels.push_back(gtk_button_get_label(GTK_BUTTON(b)));
    // The line breaks belong to the labels, and the presses in the next test have to spell them
    // the same way.
    const std::vector<std::string> expected = {
        "Arrow",           "Prefer-\nences", "Colors",           "Flip\nBoard",
        "Start\nPosition", "Empty\nBoard",   "Typical\nPosition"};
    EXPECT_EQ(labels, expected);
    GtkWidget* arrow = gui::button_labelled(ui::main_window, "Arrow");
    EXPECT_EQ(arrow->allocation.height, 42);
}

// The commands run one after another on the same diagram, so each check also depends on the
// presses before it. The board stays flipped from the second press on.
TEST_F(EditorTest, BoardCommandButtonsRunTheirCommands) {
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Typical\nPosition");
    EXPECT_EQ(test::arrow_count(diagram), 1);
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Flip\nBoard");
    EXPECT_EQ(diagram.flipped, 1);
    // Flipping mirrors the arrow's x across the board: 335 - 149 = 186.
    EXPECT_EQ(test::arrow_points(diagram, 0).x1, 335 - 149);
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Empty\nBoard");
    EXPECT_EQ(test::arrow_count(diagram), 0);
    // View column 0, row 0 is the bottom left square. That is a1, or h8 on the flipped board, and
    // both are dark.
    EXPECT_EQ(code_at_view(diagram, 0, 0), EMPTY_DARK);
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Start\nPosition");
    EXPECT_EQ(code_at_view(diagram, 3, 0), 15); // black king, seen from black's side
    // The start position sets up the pieces but leaves the board turned as it was.
    EXPECT_EQ(diagram.flipped, 1);
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Prefer-\nences");
    EXPECT_NE(gui::window_titled("Set Preferences"), nullptr);
}

TEST_F(EditorTest, FirstExposeShowsTheStartPositionWithUnflippedLabels) {
    // The drawn board is compared with the stored images at their pixel places, so both the choice
    // of image and its position are checked.
    auto view = board();
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            gui::Picture image(ui::square_images[code_at_view(diagram, c, r)]);
            EXPECT_TRUE(view->shows(image, gui::square_left(c), gui::square_top(r)))
                << "column " << c << " row " << r;
        }
    EXPECT_EQ(code_at_view(diagram, 4, 0), 4); // white king on e1, a dark square
    // Images 0 to 7 are the ranks from 1 up, and 8 to 15 the files from a. The ranks are drawn
    // from the top, so a = 0 takes image 7, the 8. Squares are 37 pixels apart: the rank labels
    // run from y = 14 to 273, the file labels from x = 32 to 291.
    for (int a = 0; a < 8; ++a) {
        gui::Picture rank(ui::label_images[7 - a]); // "8" at the top
        gui::Picture file(ui::label_images[8 + a]); // "a" at the left
        EXPECT_TRUE(view->shows(rank, 0, 14 + 37 * a)) << "rank label " << a;
        EXPECT_TRUE(view->shows(file, 32 + 37 * a, 305)) << "file label " << a;
    }
}

} // namespace
