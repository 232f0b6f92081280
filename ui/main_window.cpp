// Start-up and the main window: menu bar, palette, board view and command buttons.
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/board_editing.h"
#include "ui/dialogs.h"
#include "ui/open_dialog.h"
#include "ui/save_dialog.h"
#include "ui/save_as_dialog.h"
#include "ui/export_dialog.h"
#include "ui/export_as_dialog.h"
#include "ui/large_board.h"
#include "ui/preferences_dialog.h"
#include "ui/window_icon.h"
#include "ui/edit_menu.h"
#include "ui/import_dialog.h"
#include "ui/drops.h"

#include "ui/editor_state.h"
#include "core/board_geometry.h"
#include "core/program_places.h"
#include "core/theme.h"
#include "ui/window_link.h"
#include "files/preferences.h"

#include <ctime>
#include <string>
#include <vector>
#include <unistd.h>

namespace ui {

GtkWidget* main_window = nullptr;
GtkWidget* board_area = nullptr;

namespace {

struct MenuEntry {
    const char* path;
    const char* accelerator; // nullptr: none
    // "<Branch>" for a menu title, "<Separator>", "<CheckItem>" for an item that is on or off
    // (shown as CHECK_STATES says; its handler runs at each change), "<RadioItem>" for one of
    // the choices that follow each other in a menu (its handler runs when it is chosen),
    // nullptr for a plain item
    const char* item_type;
    void (*handler)();
    bool (*chosen)() = nullptr; // a radio item: whether it is the choice at start
};

// The item whose handler runs, for the handlers of check items.
GtkMenuItem* activated_item = nullptr;

void right_button_marks_chosen() {
    set_right_button_marks(GTK_IS_CHECK_MENU_ITEM(activated_item) &&
                           gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(activated_item)));
}

// The paths carry the mnemonics of their labels: "/File/_Open" is the item "/File/Open".
constexpr MenuEntry MENU_ENTRIES[] = {
    {"/_File", nullptr, "<Branch>", nullptr},
    {"/File/_Open", "<CTRL>O", nullptr, show_open_dialog},
    {"/File/_Save", "<CTRL>S", nullptr, show_save_dialog},
    {"/File/Save _As...", "<CTRL><SHIFT>S", nullptr, show_save_as_dialog},
    {"/File/_Export...", "<CTRL>E", nullptr, show_export_dialog},
    {"/File/E_xport As...", "<CTRL><SHIFT>E", nullptr, show_export_as_dialog},
    {"/File/_Import PGN...", "<CTRL>I", nullptr, show_import_dialog},
    {"/File/_Quit", "<CTRL>Q", nullptr, confirm_quit},
    {"/_Edit", nullptr, "<Branch>", nullptr},
    {"/Edit/_Undo", "<CTRL>Z", nullptr, undo_change},
    {"/Edit/_Redo", "<CTRL><SHIFT>Z", nullptr, redo_change},
    {"/Edit/sep1", nullptr, "<Separator>", nullptr},
    {"/Edit/Copy _Image", "<CTRL>C", nullptr, copy_image},
    {"/Edit/Copy _FEN", "<CTRL><SHIFT>C", nullptr, copy_fen},
    {"/Edit/Copy P_GN", nullptr, nullptr, copy_pgn},
    {"/Edit/_Paste Position", "<CTRL>V", nullptr, paste_position},
    {"/Edit/sep2", nullptr, "<Separator>", nullptr},
    {"/Edit/_Set Up Position...", nullptr, nullptr, show_set_up_position},
    {"/Edit/Right Button _Marks", nullptr, "<CheckItem>", right_button_marks_chosen},
    {"/Edit/sep3", nullptr, "<Separator>", nullptr},
    {"/Edit/Pr_eferences...", nullptr, nullptr, show_preferences_dialog},
    {"/_View", nullptr, "<Branch>", nullptr},
    {"/View/_Normal Board", nullptr, "<RadioItem>", choose_board_size<0>, board_size_is<0>},
    {"/View/_Large Board (1.5x)", nullptr, "<RadioItem>", choose_board_size<1>, board_size_is<1>},
    {"/View/_Double Board (2x)", nullptr, "<RadioItem>", choose_board_size<2>, board_size_is<2>},
    {"/_Help", nullptr, "<Branch>", nullptr},
    {"/Help/_Help", "F1", nullptr, show_help},
    {"/Help/_About", nullptr, nullptr, show_about},
};

// Second keys of menu items, working but not shown in the menu.
struct MoreAccelerator {
    const char* path;
    const char* accelerator;
};
constexpr MoreAccelerator MORE_ACCELERATORS[] = {
    {"/Edit/Redo", "<CTRL>Y"},
};

// What each check item shows when the menu is made.
struct CheckState {
    const char* path;
    const bool* on;
};
const CheckState CHECK_STATES[] = {
    {"/Edit/Right Button Marks", &right_button_marks},
};

void add_accelerator(GtkWidget* item, GtkAccelGroup* group, const char* text, GtkAccelFlags flags) {
    guint key = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    gtk_accelerator_parse(text, &key, &modifiers);
    gtk_widget_add_accelerator(item, "activate", group, key, modifiers, flags);
}

void on_menu_item_activate(GtkMenuItem* item, gpointer entry) {
    // The choice given up is activated too.
    if (GTK_IS_RADIO_MENU_ITEM(item) && !gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)))
        return;
    activated_item = item;
    static_cast<const MenuEntry*>(entry)->handler();
    activated_item = nullptr;
}

// A path without its mnemonic marks: "/_File" is known as "/File".
std::string without_mnemonics(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch != '_') out += ch;
    return out;
}

constexpr SquareCode WHITE_COLUMN[] = {3, 5, 7, 9, 11, 13};
constexpr SquareCode BLACK_COLUMN[] = {15, 17, 19, 21, 23, 25};
constexpr SquareCode TOOLS_COLUMN[] = {1, 27, 29};

struct CommandButton {
    const char* label;
    void (*handler)();
    const char* tooltip;
};
void next_colour_theme() {
    on_colors_clicked(nullptr, main_window);
}

constexpr CommandButton COMMAND_BUTTONS[] = {
    {"Prefer-\nences", show_preferences_dialog,
     "Set the picture size, the coordinates and the folder for output files"},
    {"Colors", next_colour_theme, "Show the board in the next colour theme"},
    {"Flip\nBoard", flip_board, "Turn the board round, to see it from the other side"},
    {"Start\nPosition", reset_to_start_position, "Set up the start position, White to move"},
    {"Empty\nBoard", clear_board, "Take every piece, marker and arrow off the board"},
    {"Typical\nPosition", set_typical_position, "Set up a sample position with an arrow"},
};

// What each palette button puts on a square, by (code - 1) / 2.
constexpr const char* PALETTE_TOOLTIPS[] = {
    "Eraser: a click empties a square",
    "White king",
    "White queen",
    "White rook",
    "White bishop",
    "White knight",
    "White pawn",
    "Black king",
    "Black queen",
    "Black rook",
    "Black bishop",
    "Black knight",
    "Black pawn",
    "Dot: marks a square",
    "Cross: marks a square",
};

void on_command_clicked(GtkWidget*, gpointer button) {
    static_cast<const CommandButton*>(button)->handler();
    record_undo_step();
}

GtkWidget* image_button(SquareCode code) {
    // A toggle button, so the current choice shows pressed.
    GtkWidget* button = gtk_toggle_button_new();
    // The image keeps its own reference, so the palette shows the start-up theme for good.
    GtkWidget* image = gtk_image_new_from_pixmap(square_images[code], nullptr);
    gtk_container_add(GTK_CONTAINER(button), image);
    add_palette_image(image, code);
    return button;
}

template <size_t N>
GtkWidget* palette_column(const SquareCode (&codes)[N], gboolean expand, guint padding) {
    GtkWidget* column = gtk_vbox_new(FALSE, 0);
    for (SquareCode code : codes) {
        GtkWidget* button = image_button(code);
        gtk_box_pack_start(GTK_BOX(column), button, expand, FALSE, padding);
        g_signal_connect(button, "clicked", G_CALLBACK(on_palette_clicked), GINT_TO_POINTER(code));
        gtk_widget_set_tooltip_text(button, PALETTE_TOOLTIPS[(code - 1) / 2]);
        add_palette_button(button, code);
    }
    return column;
}

void build_widget_tree() {
    GtkWidget* outer = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(main_window), outer);
    GtkWidget* menu_box = gtk_vbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(outer), menu_box, FALSE, FALSE, 0);
    GtkWidget* menu_bar = nullptr;
    create_menu_bar(main_window, &menu_bar);
    gtk_box_pack_start(GTK_BOX(menu_box), menu_bar, FALSE, TRUE, 0);

    GtkWidget* content = gtk_vbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(content), 10);
    gtk_container_add(GTK_CONTAINER(outer), content);

    GtkWidget* upper = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(content), upper, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(upper), palette_column(WHITE_COLUMN, TRUE, 0), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(upper), palette_column(BLACK_COLUMN, TRUE, 0), FALSE, FALSE, 5);
    GtkWidget* tools = palette_column(TOOLS_COLUMN, FALSE, 4);
    gtk_box_pack_start(GTK_BOX(upper), tools, FALSE, FALSE, 0);
    GtkWidget* arrow = gtk_toggle_button_new_with_label("Arrow"); // pressed in arrow mode
    gtk_widget_set_size_request(arrow, -1, 42);
    gtk_box_pack_start(GTK_BOX(tools), arrow, FALSE, FALSE, 4);
    g_signal_connect(arrow, "clicked", G_CALLBACK(on_arrow_clicked), nullptr);
    gtk_widget_set_tooltip_text(
        arrow, "Arrow mode: click the start and the end square; the same arrow again removes it");
    set_arrow_button(arrow);

    board_area = gtk_drawing_area_new();
    gtk_widget_set_size_request(board_area, scaled_pixel(SCREEN_AREA_WIDTH),
                                scaled_pixel(SCREEN_AREA_HEIGHT));
    // Releases and motion with the first button held: pieces are dragged; with the third,
    // marks are drawn.
    gtk_widget_set_events(board_area, GDK_EXPOSURE_MASK | GDK_BUTTON_PRESS_MASK |
                                          GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK |
                                          GDK_BUTTON3_MOTION_MASK);
    gtk_box_pack_start(GTK_BOX(upper), board_area, FALSE, FALSE, 10);
    g_signal_connect(board_area, "expose_event", G_CALLBACK(on_board_expose), nullptr);
    g_signal_connect(board_area, "configure_event", G_CALLBACK(on_board_configure), nullptr);
    g_signal_connect(board_area, "button_press_event", G_CALLBACK(on_board_button_press), nullptr);
    g_signal_connect(board_area, "motion_notify_event", G_CALLBACK(on_board_motion), nullptr);
    g_signal_connect(board_area, "button_release_event", G_CALLBACK(on_board_button_release),
                     nullptr);

    GtkWidget* lower = gtk_vbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), lower, FALSE, FALSE, 10);
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(lower), row, FALSE, FALSE, 0);
    for (const CommandButton& command : COMMAND_BUTTONS) {
        GtkWidget* button = gtk_button_new_with_label(command.label);
        gtk_box_pack_start(GTK_BOX(row), button, TRUE, FALSE, 10);
        g_signal_connect(button, "clicked", G_CALLBACK(on_command_clicked),
                         const_cast<CommandButton*>(&command));
        gtk_widget_set_tooltip_text(button, command.tooltip);
    }
}

class EditorWindowLink : public WindowLink {
  public:
    void board_view_redraw() override {
        drop_stale_arrow_start();
        ui::board_view_redraw(board_area);
    }
    void reload_piece_images() override { ui::reload_piece_images(); }
    void show_attention(const std::string& message) override { ui::show_attention(message); }
};

EditorWindowLink editor_window_link;

// Keeps what the start-up has to say until the main window is there to show it over.
class StartUpLink : public WindowLink {
  public:
    void show_attention(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

StartUpLink start_up_link;

} // namespace

void create_menu_bar(GtkWidget* window, GtkWidget** menu_bar) {
    GtkAccelGroup* accel_group = gtk_accel_group_new();
    GtkWidget* bar = gtk_menu_bar_new();
    GtkWidget* current_menu = nullptr;
    GSList* radio_group = nullptr; // of the radio items of the current menu
    for (const MenuEntry& entry : MENU_ENTRIES) {
        std::string label = std::string(entry.path).substr(std::string(entry.path).rfind('/') + 1);
        std::string path = without_mnemonics(entry.path);
        if (entry.item_type && std::string(entry.item_type) == "<Branch>") {
            // a branch: a title in the bar with its own menu
            GtkWidget* title = gtk_menu_item_new_with_mnemonic(label.c_str());
            current_menu = gtk_menu_new();
            gtk_menu_set_accel_group(GTK_MENU(current_menu), accel_group);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), current_menu);
            gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
            gtk_widget_set_name(title, path.c_str());
            radio_group = nullptr;
            continue;
        }
        const bool check = entry.item_type && std::string(entry.item_type) == "<CheckItem>";
        const bool radio = entry.item_type && std::string(entry.item_type) == "<RadioItem>";
        if (entry.item_type && !check && !radio) { // a separator
            GtkWidget* line = gtk_separator_menu_item_new();
            gtk_widget_set_name(line, path.c_str());
            gtk_menu_shell_append(GTK_MENU_SHELL(current_menu), line);
            continue;
        }
        GtkWidget* item = radio ? gtk_radio_menu_item_new_with_mnemonic(radio_group, label.c_str())
                          : check ? gtk_check_menu_item_new_with_mnemonic(label.c_str())
                                  : gtk_menu_item_new_with_mnemonic(label.c_str());
        if (radio) {
            radio_group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
            // Before the handler is connected: the choice at start is no choice of the user.
            if (entry.chosen && entry.chosen())
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
        }
        gtk_widget_set_name(item, path.c_str());
        gtk_menu_shell_append(GTK_MENU_SHELL(current_menu), item);
        // Set before the handler is connected: showing the state is no choice of the user.
        for (const CheckState& state : CHECK_STATES)
            if (check && path == state.path)
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), *state.on);
        g_signal_connect(item, "activate", G_CALLBACK(on_menu_item_activate),
                         const_cast<MenuEntry*>(&entry));
        if (entry.accelerator)
            add_accelerator(item, accel_group, entry.accelerator, GTK_ACCEL_VISIBLE);
        for (const MoreAccelerator& more : MORE_ACCELERATORS)
            if (path == more.path)
                add_accelerator(item, accel_group, more.accelerator, GtkAccelFlags(0));
    }
    gtk_window_add_accel_group(GTK_WINDOW(window), accel_group);
    if (menu_bar) *menu_bar = bar;
}

void set_style_recursively(GtkWidget* widget, GtkStyle* style) {
    gtk_widget_set_style(widget, style);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_foreach(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer s) { set_style_recursively(child, GTK_STYLE(s)); },
            style);
}

void enter_program_folder(const char* argv0) {
    std::string folder = executable_folder(argv0);
    if (folder.empty()) return; // started from its own folder
    ProgramPlaces found = places_for(folder);
    if (found.installed) {
        places = found;
        const std::string& preferences = places.preferences_file;
        make_private_folders(preferences.substr(0, preferences.rfind('/')));
        return;
    }
    // A portable folder is the working directory, and every place stays relative to it.
    if (chdir(folder.c_str()) != 0) return;
}

void start_up_before_toolkit() {
    diagram.theme_index = static_cast<int>(std::time(nullptr) % THEME_COUNT);
    install_window_link(&start_up_link);
    load_preferences();
    install_window_link(nullptr);
}

void install_editor_window_link() {
    install_window_link(&editor_window_link);
}

void build_main_window() {
    install_editor_window_link();
    set_window_icons();
    backing_pixmap = nullptr;
    set_start_position();
    start_undo_history();
    main_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_signal_connect(main_window, "delete_event", G_CALLBACK(on_main_delete), nullptr);
    gtk_window_set_title(GTK_WINDOW(main_window), "Veziroza: R.Dozudi 01 October 2006");
    gtk_window_move(GTK_WINDOW(main_window), 5, 30);
    gtk_window_set_resizable(GTK_WINDOW(main_window), FALSE);
    // The screen images are made for the window's GdkWindow, so it must exist first.
    gtk_widget_show(main_window);
    load_piece_images(main_window);
    build_widget_tree();
    gtk_widget_show_all(main_window);
    accept_drops(main_window);
    set_palette_cursor();
    show_edit_state();
    for (const std::string& message : start_up_link.messages) ui::show_attention(message);
    start_up_link.messages.clear();
}

} // namespace ui
