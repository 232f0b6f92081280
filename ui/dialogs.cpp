// The About, help, Attention and quit windows.
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include "core/about.h"
#include "ui/editor_state.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace ui {

int help_window_open = 0;

namespace {

struct Rgb {
    guint16 red, green, blue;
};
struct LabelColours {
    Rgb red, green, blue;
};
constexpr LabelColours ABOUT_COLOURS = {{0xFFFF, 0, 0}, {0, 0x7777, 0}, {0, 0, 0xAAAA}};
constexpr LabelColours HELP_COLOURS = {{0xFFFF, 0, 0}, {0, 0x5555, 0}, {0, 0, 0x9999}};

struct Styles {
    GtkStyle* style[3];
    explicit Styles(const LabelColours& c) {
        style[0] = coloured_style(c.red.red, c.red.green, c.red.blue);
        style[1] = coloured_style(c.green.red, c.green.green, c.green.blue);
        style[2] = coloured_style(c.blue.red, c.blue.green, c.blue.blue);
    }
    // The labels keep their own references.
    ~Styles() {
        for (GtkStyle* s : style) g_object_unref(s);
    }
};

enum { RED, GREEN, BLUE };

void pack_label(GtkWidget* box, const char* text, GtkStyle* style) {
    GtkWidget* label = gtk_label_new(text);
    set_style_recursively(label, style);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
}

// The help text may hold any bytes, and a piece may end inside a character; the label needs
// valid UTF-8, so each invalid byte shows as "?".
std::string displayable(const char* text) {
    std::string out;
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        const gchar* valid_end = nullptr;
        g_utf8_validate(p, end - p, &valid_end);
        out.append(p, valid_end);
        if (valid_end < end) {
            out += '?';
            ++valid_end;
        }
        p = valid_end;
    }
    return out;
}

void on_quit_yes(GtkWidget*, gpointer) {
    gtk_main_quit();
}

void on_grab_window_destroy(GtkWidget* window, gpointer) {
    gtk_grab_remove(window);
}

} // namespace

GtkStyle* coloured_style(guint16 red, guint16 green, guint16 blue) {
    GtkStyle* style = gtk_style_copy(gtk_widget_get_default_style());
    GdkColor colour = {0, red, green, blue};
    for (int state = GTK_STATE_NORMAL; state <= GTK_STATE_INSENSITIVE; ++state) {
        style->fg[state] = colour;
        style->text[state] = colour;
    }
    return style;
}

gboolean on_window_delete(GtkWidget* window, GdkEvent*, gpointer) {
    gtk_widget_destroy(window);
    return TRUE;
}

void set_transient_for_main_window(GtkWidget* window) {
    // Kept above the main window, so that a click there cannot bury a window holding the grab.
    if (main_window) gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(main_window));
}

void take_grab(GtkWidget* window) {
    gtk_grab_add(window);
    g_signal_connect(window, "destroy", G_CALLBACK(on_grab_window_destroy), nullptr);
}

namespace {

// The first button below `root` labelled `label`, in the order of the widget tree.
GtkWidget* find_button(GtkWidget* root, const char* label) {
    if (GTK_IS_BUTTON(root)) {
        const gchar* text = gtk_button_get_label(GTK_BUTTON(root));
        if (text && std::strcmp(text, label) == 0) return root;
    }
    if (!GTK_IS_CONTAINER(root)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    GtkWidget* found = nullptr;
    for (GList* l = children; l && !found; l = l->next)
        found = find_button(GTK_WIDGET(l->data), label);
    g_list_free(children);
    return found;
}

// Connected after the window's own handler, so a widget that takes Escape itself (an open
// search of a list) keeps it.
gboolean on_escape_key(GtkWidget* window, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_Escape) return FALSE;
    // "Cancel" where the window has one, since it may undo what the window did; else the
    // window's close button, "Okay" of the information windows.
    for (const char* label : {"Cancel", "No", "Okay", "Dismiss"}) {
        if (GtkWidget* button = find_button(window, label)) {
            gtk_button_clicked(GTK_BUTTON(button));
            return TRUE;
        }
    }
    gtk_widget_destroy(window);
    return TRUE;
}

} // namespace

void close_on_escape(GtkWidget* window) {
    g_signal_connect_after(window, "key-press-event", G_CALLBACK(on_escape_key), nullptr);
}

void set_up_small_window(GtkWidget* window, const char* title, int x, int y) {
    close_on_escape(window);
    take_grab(window);
    set_transient_for_main_window(window);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_move(GTK_WINDOW(window), x, y);
    g_signal_connect(window, "delete_event", G_CALLBACK(on_window_delete), nullptr);
}

void show_about() {
    Styles styles(ABOUT_COLOURS);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(window, "About Veziroza", 350, 200);
    gtk_container_set_border_width(GTK_CONTAINER(window), 4);

    GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), vbox);
    pack_label(vbox, "Veziroza", styles.style[RED]);
    const std::string author =
        std::string(AUTHOR_CREDIT) + ", " + AUTHOR_PLACE + ", " + AUTHOR_CONTACT;
    pack_label(vbox, author.c_str(), styles.style[GREEN]);
    pack_label(vbox, WEB_SITE, styles.style[GREEN]);
    pack_label(vbox, "", styles.style[BLUE]);
    pack_label(vbox, "", styles.style[BLUE]);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, FALSE, 2);
    pack_label(vbox, "This program generates chess diagrams in BMP and HTM files",
               styles.style[RED]);
    pack_label(vbox, "Useful for inserting in Word files for print publication", styles.style[RED]);
    pack_label(vbox, "and in HTM files for web publication", styles.style[RED]);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), TRUE, FALSE, 2);

    GtkWidget* hbox = gtk_hbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), hbox, FALSE, FALSE, 5);
    GtkWidget* okay = gtk_button_new_with_label("Okay");
    gtk_box_pack_start(GTK_BOX(hbox), okay, TRUE, FALSE, 0);
    g_signal_connect_swapped(okay, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(okay);
}

gboolean on_help_closed(GtkWidget*, gpointer window) {
    help_window_open = 0;
    gtk_widget_destroy(GTK_WIDGET(window));
    return FALSE;
}

namespace {
// The window is gone once on_help_closed returns, so the toolkit must not close it again.
gboolean on_help_delete(GtkWidget* widget, GdkEvent*, gpointer window) {
    on_help_closed(widget, window);
    return TRUE;
}
} // namespace

namespace {

constexpr int HELP_X = 536, HELP_Y = 10;
constexpr int HELP_BORDER = 4;
constexpr int HELP_BUTTON_PADDING = 5;
// What a window manager may add above and below a window: its title bar and frame.
constexpr int WINDOW_FRAME_ALLOWANCE = 40;

void on_help_destroy(GtkWidget*, gpointer) {
    help_window_open = 0;
}

// Makes the scrolled lines as tall as they are, or as tall as the screen leaves room for below
// the window's place with "Okay" still on it; a scroll bar shows only when the lines are cut.
void fit_help_lines_to_screen(GtkWidget* window, GtkWidget* scrolled, GtkWidget* lines,
                              GtkWidget* button_row) {
    GtkRequisition text, buttons, bar;
    gtk_widget_size_request(lines, &text);
    gtk_widget_size_request(button_row, &buttons);
    gtk_widget_size_request(gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled)),
                            &bar);
    int screen_height = gdk_screen_get_height(gtk_widget_get_screen(window));
    int room = screen_height - HELP_Y - WINDOW_FRAME_ALLOWANCE - 2 * HELP_BORDER - buttons.height -
               2 * HELP_BUTTON_PADDING;
    if (text.height <= room) {
        gtk_widget_set_size_request(scrolled, text.width, text.height);
        return;
    }
    // Beside the cut lines the scroll bar, with the room GTK keeps between the two.
    gtk_widget_set_size_request(scrolled, text.width + bar.width + 4, std::max(room, 50));
}

} // namespace

void show_help() {
    if (help_window_open) return;
    help_window_open = 1;
    Styles styles(HELP_COLOURS);
    FILE* file = std::fopen(data_path("readme.txt").c_str(), "r");
    if (!file) {
        show_attention("File readme.txt is missing!");
        help_window_open = 0;
        return;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_transient_for_main_window(window);
    gtk_window_move(GTK_WINDOW(window), HELP_X, HELP_Y);
    g_signal_connect(window, "delete_event", G_CALLBACK(on_help_delete), window);
    // However the window ends, also when it is destroyed from outside, Help works again.
    g_signal_connect(window, "destroy", G_CALLBACK(on_help_destroy), nullptr);
    gtk_window_set_title(GTK_WINDOW(window), "Veziroza Help");
    close_on_escape(window);
    gtk_container_set_border_width(GTK_CONTAINER(window), HELP_BORDER);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), vbox);

    // The lines scroll, so that a long file never pushes "Okay" off the screen.
    GtkWidget* lines = gtk_vbox_new(FALSE, 0);
    char piece[115]; // a piece is one line, or the next 114 characters of a longer one
    for (int i = 0; std::fgets(piece, sizeof piece, file); ++i) {
        size_t n = std::strlen(piece);
        if (n > 0 && piece[n - 1] == '\n') piece[--n] = '\0';
        if (n > 0 && piece[n - 1] == '\r') piece[--n] = '\0';
        GtkWidget* hbox = gtk_hbox_new(FALSE, 0);
        gtk_box_pack_start(GTK_BOX(lines), hbox, FALSE, FALSE, 0);
        pack_label(hbox, displayable(piece).c_str(), styles.style[i % 3]);
    }
    std::fclose(file);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scrolled), lines);
    gtk_viewport_set_shadow_type(GTK_VIEWPORT(gtk_bin_get_child(GTK_BIN(scrolled))),
                                 GTK_SHADOW_NONE);
    gtk_box_pack_start(GTK_BOX(vbox), scrolled, TRUE, TRUE, 0);

    GtkWidget* hbox = gtk_hbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), hbox, FALSE, FALSE, HELP_BUTTON_PADDING);
    GtkWidget* okay = gtk_button_new_with_label("Okay");
    gtk_box_pack_start(GTK_BOX(hbox), okay, TRUE, FALSE, 0);
    g_signal_connect(okay, "clicked", G_CALLBACK(on_help_closed), window);
    // Measured before the window is shown, so that it opens at its final size.
    gtk_widget_show_all(lines);
    gtk_widget_show_all(hbox);
    fit_help_lines_to_screen(window, scrolled, lines, hbox);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(okay);
}

void show_attention(const std::string& message) {
    GtkWidget* dialog = gtk_dialog_new();
    set_up_small_window(dialog, "Attention", 415, 280);
    GtkWidget* vbox = GTK_DIALOG(dialog)->vbox;
    gtk_box_pack_start(GTK_BOX(vbox), gtk_label_new("------ATTENTION-------"), TRUE, FALSE, 5);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_label_new(displayable(message.c_str()).c_str()), TRUE,
                       FALSE, 5);
    GtkWidget* dismiss = gtk_button_new_with_label("Dismiss");
    gtk_box_pack_start(GTK_BOX(GTK_DIALOG(dialog)->action_area), dismiss, TRUE, FALSE, 0);
    g_signal_connect_swapped(dismiss, "clicked", G_CALLBACK(gtk_widget_destroy), dialog);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(dismiss);
}

void confirm_quit() {
    GtkWidget* dialog = gtk_dialog_new();
    set_up_small_window(dialog, "Are you sure?", 415, 280);
    gtk_widget_set_size_request(dialog, 300, 100);
    gtk_box_pack_start(GTK_BOX(GTK_DIALOG(dialog)->vbox),
                       gtk_label_new("Are you sure you want to quit?"), TRUE, FALSE, 5);
    GtkWidget* yes = gtk_button_new_with_label("Yes");
    GtkWidget* no = gtk_button_new_with_label("No");
    GtkWidget* actions = GTK_DIALOG(dialog)->action_area;
    gtk_box_pack_start(GTK_BOX(actions), yes, TRUE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(actions), no, TRUE, FALSE, 0);
    g_signal_connect(yes, "clicked", G_CALLBACK(on_quit_yes), nullptr);
    g_signal_connect_swapped(no, "clicked", G_CALLBACK(gtk_widget_destroy), dialog);
    gtk_widget_show_all(dialog);
    // Nothing is saved on the way out, so a stray Return must not end the program.
    gtk_widget_grab_focus(no);
}

gboolean on_main_delete(GtkWidget*, GdkEvent*, gpointer) {
    confirm_quit();
    return TRUE;
}

GtkWidget* new_file_chooser(const char* title, GtkFileChooserAction action, const char* accept) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title, main_window ? GTK_WINDOW(main_window) : nullptr, action, GTK_STOCK_CANCEL,
        GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    return dialog;
}

} // namespace ui
