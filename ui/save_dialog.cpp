// File/Save: the "Diagram Save" dialog and the "Save File" question window.
#include "ui/save_dialog.h"
#include "ui/main_window.h"
#include "ui/dialogs.h"

#include "ui/editor_state.h"
#include "ui/editor_save.h"

#include <string>

namespace ui {

const char* const SAVE_FORMAT_LABELS[3] = {
    "Save BMP (Black and white picture)",
    "Save HTM (Colour web page)",
    "Save both",
};

namespace {

// Counted in characters, not bytes. The entry applies it to typed and preset text alike, so a
// longer diagram name is cut to its first 20 characters.
constexpr int NAME_LENGTH = 20;

void on_save_file_okay(GtkWidget*, gpointer) {
    write_outputs();
}

// Opens the window and returns at once. Nothing is written until "Okay" runs on_save_file_okay,
// and the answers reach write_outputs through the shared diagram, not through arguments.
void show_save_file_window(const SaveQuestions& questions) {
    GtkStyle* red = coloured_style(0xFFFF, 0, 0);
    GtkStyle* blue = coloured_style(0, 0, 0x9999);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(window, "Save File", 375, 140);
    gtk_container_set_border_width(GTK_CONTAINER(window), 4);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), vbox);

    GtkWidget* first_focus = nullptr;
    if (questions.ask_coordinates) {
        GtkWidget* check = gtk_check_button_new_with_label("Show Coordinates (a-h, 1-8)");
        set_style_recursively(check, blue);
        gtk_box_pack_start(GTK_BOX(vbox), check, TRUE, FALSE, 0);
        // Any value other than 1 shows as unticked. The handler is connected afterwards, so the
        // value stays as it was until the user clicks.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), diagram.show_coordinates == 1);
        g_signal_connect(check, "toggled", G_CALLBACK(on_coordinates_toggled), nullptr);
        first_focus = check;
    } else {
        // With no question, the mode itself is the answer. It is stored now so that it is in place
        // before "Okay" can start the writing.
        diagram.show_coordinates = diagram.coordinates_mode;
    }
    if (questions.ask_overwrite) {
        std::string text = "Overwrite diagram " + diagram.diagram_name + "?";
        GtkWidget* label = gtk_label_new(text.c_str());
        set_style_recursively(label, red);
        gtk_box_pack_start(GTK_BOX(vbox), label, FALSE, FALSE, 0);
    }

    GtkWidget* hbox = gtk_hbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), hbox, FALSE, FALSE, 5);
    GtkWidget* okay = gtk_button_new_with_label("Okay");
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_box_pack_start(GTK_BOX(hbox), okay, TRUE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(hbox), cancel, TRUE, FALSE, 0);
    // GTK runs handlers in the order they were connected: the files are written first, then the
    // window is destroyed, and its "destroy" handler reports last.
    g_signal_connect(okay, "clicked", G_CALLBACK(on_save_file_okay), nullptr);
    g_signal_connect_swapped(okay, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    // Cancelled or closed, the save still tells what it could not do; after "Okay" the writing
    // has told it already.
    g_signal_connect(window, "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer) { report_save_failures(); }), nullptr);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(first_focus ? first_focus : okay);
    // Both styles are made whichever questions are asked, so both references are dropped here,
    // even for a colour no widget used.
    g_object_unref(red);
    g_object_unref(blue);
}

// While the name cannot be used, the reason shows under it and "Okay" is off.
struct NameCheck {
    GtkWidget* vbox;
    GtkWidget* okay;
    GtkWidget* reason = nullptr; // made only while there is one
    // Counted from 0: the format buttons take 0 to 2, the separator 3 and the name row 4, so 5
    // puts the reason before the second separator. Adding or removing a row above the name changes
    // this number.
    int position;                // where the reason goes in the box
};

// Runs at every edit of the name. An empty problem means the name can be used; otherwise one label
// is kept and only its text changes from edit to edit.
void on_save_name_changed(GtkWidget* entry, gpointer data) {
    NameCheck& check = *static_cast<NameCheck*>(data);
    const std::string problem = save_name_problem(gtk_entry_get_text(GTK_ENTRY(entry)));
    gtk_widget_set_sensitive(check.okay, problem.empty());
    if (problem.empty()) {
        if (check.reason) gtk_widget_destroy(check.reason);
        // The next edit tests this pointer, so it must not keep pointing at the destroyed label.
        check.reason = nullptr;
        return;
    }
    if (!check.reason) {
        check.reason = gtk_label_new("");
        GtkStyle* red = coloured_style(0xFFFF, 0, 0);
        set_style_recursively(check.reason, red);
        g_object_unref(red);
        gtk_box_pack_start(GTK_BOX(check.vbox), check.reason, FALSE, FALSE, 0);
        // Packing puts the label last, below the buttons; this moves it up under the name. It also
        // needs its own show call, as gtk_widget_show_all ran before it existed.
        gtk_box_reorder_child(GTK_BOX(check.vbox), check.reason, check.position);
        gtk_widget_show(check.reason);
    }
    gtk_label_set_text(GTK_LABEL(check.reason), problem.c_str());
}

// Return in the name does what "Okay" does, while "Okay" can be pressed.
void on_save_name_activate(GtkWidget*, gpointer okay) {
    // Emits "clicked", so the same handlers run as for a mouse press: on_save_okay, then the
    // closing of the window.
    if (gtk_widget_is_sensitive(GTK_WIDGET(okay))) gtk_button_clicked(GTK_BUTTON(okay));
}

} // namespace

void show_save_dialog() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(window, "Diagram Save", 200, 140);
    gtk_container_set_border_width(GTK_CONTAINER(window), 4);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
    gtk_container_add(GTK_CONTAINER(window), vbox);

    // Set by hand because no handler reports the starting choice. The first radio button starts
    // active; activating the third switches it off, which on_format_toggled ignores, and the third
    // has no handler yet at that moment.
    diagram.save_format = BOTH;
    GSList* group = nullptr;
    for (int format = BMP; format <= BOTH; ++format) {
        GtkWidget* radio = gtk_radio_button_new_with_label(group, SAVE_FORMAT_LABELS[format]);
        // Each new button changes the head of the group's list, so it is fetched again before the
        // next button joins.
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(radio));
        gtk_box_pack_start(GTK_BOX(vbox), radio, TRUE, TRUE, 0);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radio), format == BOTH);
        g_signal_connect(radio, "toggled", G_CALLBACK(on_format_toggled), GINT_TO_POINTER(format));
    }
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);

    GtkWidget* name_row = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), name_row, FALSE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(name_row), gtk_label_new("File name:"), TRUE, FALSE, 5);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_max_length(GTK_ENTRY(entry), NAME_LENGTH);
    gtk_entry_set_text(GTK_ENTRY(entry), diagram.diagram_name.c_str());
    gtk_widget_set_size_request(entry, 180, 22);
    gtk_box_pack_start(GTK_BOX(name_row), entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);

    GtkWidget* buttons = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), buttons, FALSE, TRUE, 0);
    GtkWidget* okay = gtk_button_new_with_label("Okay");
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_box_pack_start(GTK_BOX(buttons), okay, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(buttons), cancel, TRUE, TRUE, 0);
    // Must be connected before the destroy below, since on_save_okay reads the name from the entry
    // while it still exists.
    g_signal_connect(okay, "clicked", G_CALLBACK(on_save_okay), entry);
    g_signal_connect_swapped(okay, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect(entry, "activate", G_CALLBACK(on_save_name_activate), okay);
    // Just below the name row.
    NameCheck* check = new NameCheck{vbox, okay, nullptr, 5};
    g_signal_connect(entry, "changed", G_CALLBACK(on_save_name_changed), check);
    // The window owns the NameCheck: it is freed here whether "Okay", "Cancel" or the window
    // manager closes the window.
    g_signal_connect_swapped(
        window, "destroy", G_CALLBACK(+[](gpointer data) { delete static_cast<NameCheck*>(data); }),
        check);
    gtk_widget_show_all(window);
    // The keyboard starts in the name, all of it selected, so typing replaces it.
    gtk_widget_grab_focus(entry);
}

// A change of choice fires this twice, for the button going off and the one going on. Only the
// active one stores its format, so their order does not matter.
void on_format_toggled(GtkWidget* button, gpointer format) {
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)))
        diagram.save_format = GPOINTER_TO_INT(format);
}

// When prepare_save leaves no question open, no second window appears.
void on_save_okay(GtkWidget*, gpointer entry) {
    SaveQuestions questions = prepare_save(gtk_entry_get_text(GTK_ENTRY(entry)));
    if (questions.any()) show_save_file_window(questions);
}

// Stored at each click, ahead of "Okay", so write_outputs finds the latest choice.
void on_coordinates_toggled(GtkWidget* button, gpointer) {
    diagram.show_coordinates = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)) ? 1 : 0;
}

} // namespace ui
