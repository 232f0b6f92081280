// The "Set Preferences" dialog: picture size, coordinates mode and output folder, live.
#include "ui/preferences_dialog.h"
#include "ui/dialogs.h"

#include "ui/editor_state.h"
#include "files/preferences.h"

#include <cstring>

namespace ui {

namespace {

// Each control writes into the shared diagram settings as soon as it changes, so Ok has nothing
// left to collect and only saves. Cancel takes the changes back by loading the stored preferences
// again. The choice tables tie a combo's words to setting values: choice_combo finds the starting
// row in them, and apply_choice goes from the chosen word back to the value. Starting values go in
// before the "changed" handlers are connected, so opening the window changes no setting.
constexpr int FOLDER_LENGTH = 60;

// The words a combo shows, by setting value.
struct Choice {
    // Both the label shown and the key apply_choice looks up, so the texts within one table must
    // differ.
    const char* text;
    int value;
};
// Table order is row order, and the fallback given to choice_combo is a row number, not a setting
// value: 1 means Medium here, 2 means Ask in the table below.
constexpr Choice PICTURE_SIZES[] = {{"Small", SMALL}, {"Medium", MEDIUM}, {"Large", LARGE}};
constexpr Choice COORDINATES_MODES[] = {{"Never", NO}, {"Always", YES}, {"Ask", ASK}};

// A combo of three fixed choices showing the one of `value` (`fallback` for anything else).
template <size_t N> GtkWidget* choice_combo(const Choice (&choices)[N], int value, int fallback) {
    GtkWidget* combo = gtk_combo_box_text_new();
    int active = fallback;
    for (size_t i = 0; i < N; ++i) {
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), choices[i].text);
        // Matched by value, so the numbers behind the settings need not equal the rows: with YES
        // the match comes at i = 1 and "Always" is shown.
        if (choices[i].value == value) active = static_cast<int>(i);
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
    return combo;
}

// The setting for the combo's text; unknown text leaves it alone.
template <size_t N, typename Setting>
void apply_choice(const Choice (&choices)[N], GtkWidget* combo, Setting& setting) {
    // The toolkit returns a new copy of the text, freed below, or null when no row is active; the
    // setting then keeps its value.
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(combo));
    if (!text) return;
    for (const Choice& choice : choices)
        if (std::strcmp(text, choice.text) == 0) setting = static_cast<Setting>(choice.value);
    g_free(text);
}

// Once packed, the row belongs to vbox, so callers only fill it and never free it.
GtkWidget* pack_row(GtkWidget* vbox, int padding) {
    GtkWidget* row = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, padding);
    return row;
}

void on_preferences_ok(GtkWidget*, gpointer) {
    save_preferences();
}
void on_preferences_cancel(GtkWidget*, gpointer) {
    load_preferences();
}

} // namespace

void show_preferences_dialog() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(window, "Set Preferences", 300, 280);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(vbox), 10);
    gtk_container_add(GTK_CONTAINER(window), vbox);

    GtkWidget* row = pack_row(vbox, 0);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Picture Size:"), FALSE, FALSE, 0);
    // The combos keep their natural size: a combo box's button needs more room than the old
    // combo's arrow, and at a fixed 80 pixels "Medium" would be cut.
    GtkWidget* size = choice_combo(PICTURE_SIZES, diagram.picture_size, 1);
    gtk_box_pack_start(GTK_BOX(row), size, FALSE, FALSE, 90);
    g_signal_connect(size, "changed", G_CALLBACK(on_picture_size_changed), nullptr);

    row = pack_row(vbox, 10);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Show Coordinates (a-h, 1-8):"), FALSE, FALSE,
                       0);
    GtkWidget* mode = choice_combo(COORDINATES_MODES, diagram.coordinates_mode, 2);
    gtk_box_pack_start(GTK_BOX(row), mode, FALSE, FALSE, 0);
    g_signal_connect(mode, "changed", G_CALLBACK(on_coordinates_mode_changed), nullptr);

    row = pack_row(vbox, 10);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Folder for output files:"), FALSE, FALSE, 0);
    GtkWidget* folder = gtk_entry_new();
    // The limit counts characters and is set before the text, so it holds for the stored folder
    // shown at the start as well as for typing.
    gtk_entry_set_max_length(GTK_ENTRY(folder), FOLDER_LENGTH);
    gtk_entry_set_text(GTK_ENTRY(folder), diagram.output_folder.c_str());
    gtk_widget_set_size_request(folder, 180, 22);
    gtk_box_pack_start(GTK_BOX(row), folder, FALSE, FALSE, 0);
    g_signal_connect(folder, "changed", G_CALLBACK(on_folder_changed), nullptr);

    row = pack_row(vbox, 0);
    GtkWidget* ok = gtk_button_new_with_label("Ok");
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_box_pack_start(GTK_BOX(row), ok, TRUE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), cancel, TRUE, FALSE, 0);
    // Handlers of one signal run in the order they were connected, so the preferences are saved or
    // reloaded before the window goes. The swapped connections pass the window, not the button, to
    // gtk_widget_destroy.
    g_signal_connect(ok, "clicked", G_CALLBACK(on_preferences_ok), nullptr);
    g_signal_connect_swapped(ok, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect(cancel, "clicked", G_CALLBACK(on_preferences_cancel), nullptr);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    gtk_widget_show_all(window);
}

void on_picture_size_changed(GtkWidget* combo, gpointer) {
    apply_choice(PICTURE_SIZES, combo, diagram.picture_size);
}

void on_coordinates_mode_changed(GtkWidget* combo, gpointer) {
    apply_choice(COORDINATES_MODES, combo, diagram.coordinates_mode);
}

// Runs at each edit, so the setting follows the typing, half-typed paths included, until Ok stores
// it or Cancel reloads the old one.
void on_folder_changed(GtkWidget* entry, gpointer) {
    diagram.output_folder = gtk_entry_get_text(GTK_ENTRY(entry));
}

} // namespace ui
