// File/Save As...: the diagram file and the outputs the save settings choose, written beside
// each other into the folder picked in the toolkit's file chooser.
#include "ui/save_as_dialog.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"

#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "files/preferences.h"

#include <string>

namespace ui {

namespace {

// Save As proposes a folder and a name, and its response handler turns the chosen path into a
// folder and a bare diagram name, updates the shared settings and saves. The path remembered here
// links one use to the next: opening a diagram or finishing a Save As sets it, and the next dialog
// starts from it. Saving does not wait inside show_save_as_dialog, which returns once the chooser
// is shown; the rest happens in on_save_as_response.
std::string proposed_file;

// Made for one open chooser and deleted by its response handler. The widgets belong to the
// chooser, so these pointers are good only until it is destroyed.
struct SaveAs {
    GtkWidget* chooser;
    GtkWidget* format;
    GtkWidget* coordinates;
};

void on_save_as_response(GtkDialog*, gint response, gpointer data) {
    SaveAs* s = static_cast<SaveAs*>(data);
    // Cancelling or closing the window leaves this null, which ends the handler after the
    // clean-up.
    gchar* chosen = response == GTK_RESPONSE_ACCEPT
                        ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(s->chooser))
                        : nullptr;
    // Read before the chooser is destroyed, since the combo and the check button go with it.
    const int format = gtk_combo_box_get_active(GTK_COMBO_BOX(s->format));
    const int coordinates = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s->coordinates)) ? 1 : 0;
    gtk_widget_destroy(s->chooser);
    delete s;
    if (!chosen) return;
    const std::string path = chosen;
    g_free(chosen);
    // "/tmp/games/mate.v2.zar" gives the folder "/tmp/games" and the name "mate", cut at the first
    // dot. "/mate.zar" gives an empty folder, which stands for "/" below, and ".zar" gives an
    // empty name, which is refused.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string file = path.substr(path.rfind('/') + 1);
    const std::string name = file.substr(0, file.find('.'));
    if (name.empty()) {
        show_attention("ERROR: No file name given, nothing saved");
        return;
    }
    // The row number is itself the format, so the combo's rows must follow the format values from
    // 0 up. No active row gives -1, taken as BOTH.
    diagram.save_format = format >= 0 ? format : BOTH;
    diagram.show_coordinates = coordinates;
    diagram.diagram_name = name;
    save_diagram_in(folder.empty() ? "/" : folder, name, coordinates);
    save_as_folder = folder.empty() ? "/" : folder;
    save_preferences();
    proposed_file = save_as_folder + "/" + name + ".zar";
}

} // namespace

// The path needs a "/" in it, because show_save_as_dialog splits it at the last one.
void propose_for_save_as(const std::string& diagram_file) {
    proposed_file = diagram_file;
}

const std::string& proposed_for_save_as() {
    return proposed_file;
}

void show_save_as_dialog() {
    SaveAs* s = new SaveAs{};
    s->chooser = new_file_chooser("Save Diagram As", GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_SAVE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(s->chooser);

    GtkFileFilter* diagrams = gtk_file_filter_new();
    gtk_file_filter_set_name(diagrams, "Diagram files (*.zar)");
    gtk_file_filter_add_pattern(diagrams, "*.zar");
    gtk_file_chooser_add_filter(chooser, diagrams);

    // Where the diagram came from, else the folder of the last Save As, else the output folder.
    std::string folder = save_as_folder.empty() ? output_folder_path() : save_as_folder;
    std::string name = diagram.diagram_name + ".zar";
    if (!proposed_file.empty()) {
        // "/tmp/games/mate.zar" becomes the folder "/tmp/games" and the name "mate.zar".
        folder = proposed_file.substr(0, proposed_file.rfind('/'));
        name = proposed_file.substr(proposed_file.rfind('/') + 1);
    }
    make_folder(folder);
    // The output folder may be relative to the working directory, while the chooser wants an
    // absolute path; the result is a new string to free.
    gchar* absolute = g_canonicalize_filename(folder.c_str(), nullptr);
    gtk_file_chooser_set_current_folder(chooser, absolute);
    g_free(absolute);
    // Sets only the text of the name field, so the file need not exist yet.
    gtk_file_chooser_set_current_name(chooser, name.c_str());

    // What the save writes beside the diagram file, as "Diagram Save" asks it.
    GtkWidget* extra = gtk_hbox_new(FALSE, 10);
    s->format = gtk_combo_box_text_new();
    for (int f = BMP; f <= BOTH; ++f)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(s->format), SAVE_FORMAT_LABELS[f]);
    gtk_combo_box_set_active(GTK_COMBO_BOX(s->format), diagram.save_format);
    gtk_widget_set_tooltip_text(s->format, "The files written beside the diagram file");
    gtk_box_pack_start(GTK_BOX(extra), s->format, FALSE, FALSE, 0);
    s->coordinates = gtk_check_button_new_with_mnemonic("Show _Coordinates (a-h, 1-8)");
    const int mode = diagram.coordinates_mode;
    // Always ticks the box, Never clears it, and Ask repeats the last answer. This is only the
    // starting state: the box as it stands at the response decides for this save.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(s->coordinates),
                                 mode == YES || (mode == ASK && diagram.show_coordinates == 1));
    gtk_box_pack_start(GTK_BOX(extra), s->coordinates, FALSE, FALSE, 0);
    // The chooser itself is shown with gtk_widget_show, which does not reach into the extra row,
    // so its widgets are shown here.
    gtk_widget_show_all(extra);
    gtk_file_chooser_set_extra_widget(chooser, extra);

    g_signal_connect(s->chooser, "response", G_CALLBACK(on_save_as_response), s);
    gtk_widget_show(s->chooser);
}

} // namespace ui
