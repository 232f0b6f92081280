// File/Export and Edit/Copy Image.
#include "ui/export_dialog.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include "ui/editor_state.h"
#include "export/outputs.h"
#include "ui/editor_save.h"
#include "export/vector/vector_files.h"
#include "files/preferences.h"

#include <string>

namespace ui {

namespace {

// The order matters: the index is compared with the numeric value of VectorStyle when the window
// opens, and index 1 is read back as PRINT when "Export" is pressed.
constexpr const char* STYLE_LABELS[2] = {"Colours of the theme",
                                         "Print: white squares, hatched dark squares"};

// The window's widgets, read when "Export" is pressed; freed with the window.
struct ExportWindow {
    GtkWidget* window = nullptr;
    // One radio button for each entry of EXPORT_FORMATS, at the same index, so the position of the
    // active button is itself the format number stored in the settings.
    GtkWidget* formats[EXPORT_FORMAT_COUNT] = {};
    GtkWidget* pixels = nullptr;
    GtkWidget* points = nullptr;
    GtkWidget* styles[2] = {};
    GtkWidget* coordinates = nullptr;
    GtkWidget* file = nullptr;
};

// The buttons form one radio group, so the first active one found is the choice. Should none be
// active, the first format is taken, which keeps the result a valid index.
int chosen_format(const ExportWindow& w) {
    for (int i = 0; i < EXPORT_FORMAT_COUNT; ++i)
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w.formats[i]))) return i;
    return 0;
}

std::string file_name(int format) {
    return diagram.diagram_name + "." + EXPORT_FORMATS[format].extension;
}

// Choosing another format emits "toggled" for the button going off as well as for the one coming
// on. The name is worked out from the whole group each time, so it does not matter which button
// called.
void on_export_format_toggled(GtkWidget*, gpointer data) {
    const ExportWindow& w = *static_cast<ExportWindow*>(data);
    gtk_label_set_text(GTK_LABEL(w.file), ("File: " + file_name(chosen_format(w))).c_str());
}

// The window owns its ExportWindow, and this is the one place that frees it, whether "Export",
// "Cancel" or the window manager closed the window. No handler may use the struct after this has
// run.
void on_export_window_destroy(GtkWidget*, gpointer data) {
    delete static_cast<ExportWindow*>(data);
}

// A row of an action button and "Cancel" at the bottom of a window: the action runs its handler
// and then destroys the window, "Cancel" only destroys it. Returns the action button.
GtkWidget* add_action_row(GtkWidget* vbox, GtkWidget* window, const char* label, GCallback action,
                          gpointer data, gboolean fill, int spacing, int padding) {
    GtkWidget* row = gtk_hbox_new(FALSE, spacing);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, fill, padding);
    GtkWidget* okay = gtk_button_new_with_label(label);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_box_pack_start(GTK_BOX(row), okay, TRUE, fill, 0);
    gtk_box_pack_start(GTK_BOX(row), cancel, TRUE, fill, 0);
    // GTK runs handlers in the order they were connected, so the action has to be connected before
    // the destroy. The other way round, the window's destruction would free the data that the
    // action still has to read.
    g_signal_connect(okay, "clicked", action, data);
    g_signal_connect_swapped(okay, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    return okay;
}

// Needs no data: the choices were stored in export_settings before the question was asked, and
// write_export builds the path from them again.
void on_overwrite_okay(GtkWidget*, gpointer) {
    write_export();
}

// "Overwrite <file>?" with "Okay" and "Cancel", as the save asks.
void ask_overwrite() {
    GtkStyle* red = coloured_style(0xFFFF, 0, 0);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(window, "Export File", 375, 140);
    gtk_container_set_border_width(GTK_CONTAINER(window), 4);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), vbox);
    GtkWidget* label =
        gtk_label_new(("Overwrite " + file_name(export_settings.format) + "?").c_str());
    set_style_recursively(label, red);
    gtk_box_pack_start(GTK_BOX(vbox), label, FALSE, FALSE, 0);
    add_action_row(vbox, window, "Okay", G_CALLBACK(on_overwrite_okay), nullptr, FALSE, 0, 5);
    gtk_widget_show_all(window);
    // Drops the reference held here, once the label has been given the style.
    g_object_unref(red);
}

// "Export": the choices become the export settings and are stored with the preferences; then
// the file is written, after asking when it exists.
void on_export_clicked(GtkWidget*, gpointer data) {
    // Everything needed from the widgets is copied into the settings during this call, because the
    // next "clicked" handler destroys the window and frees w.
    const ExportWindow& w = *static_cast<ExportWindow*>(data);
    ExportSettings& e = export_settings;
    e.format = chosen_format(w);
    // A number typed but not yet entered counts too.
    gtk_spin_button_update(GTK_SPIN_BUTTON(w.pixels));
    gtk_spin_button_update(GTK_SPIN_BUTTON(w.points));
    e.png_pixels = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(w.pixels));
    e.vector_points = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(w.points));
    e.style = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w.styles[1])) ? VectorStyle::PRINT
                                                                           : VectorStyle::COLOUR;
    e.show_coordinates = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w.coordinates)) ? 1 : 0;
    // Stored before anything is written, so the choices are kept even if the overwrite question is
    // cancelled or the export fails.
    save_preferences();
    make_folder(output_folder_path());
    // The path depends on e.format, so the format has to be stored before this test. The question
    // opens as a top-level window of its own and therefore outlives this one, which closes as soon
    // as the handler returns.
    if (file_exists(export_path()))
        ask_overwrite();
    else
        write_export();
}

// The spin button holds its value between low and high, so a stored setting outside that range is
// shown as the nearest limit, and that limit is what "Export" then stores.
GtkWidget* spin_row(GtkWidget* vbox, const char* label, int value, int low, int high) {
    GtkWidget* row = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new(label), FALSE, FALSE, 5);
    GtkWidget* spin = gtk_spin_button_new_with_range(low, high, 1);
    gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin), 0);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), value);
    gtk_box_pack_end(GTK_BOX(row), spin, FALSE, FALSE, 0);
    return spin;
}

// The picture on the clipboard, made when copied, freed when another owner takes it.
struct ClipboardImage {
    // Both encodings are made at the moment of copying, so later edits to the diagram do not
    // change what is pasted.
    std::string png, svg;
};
// These numbers are registered with the clipboard targets and come back as the target argument of
// on_clipboard_get, which treats whatever is not TARGET_PNG as SVG.
enum ClipboardTarget { TARGET_PNG, TARGET_SVG };

// Runs each time a program asks for the picture, possibly many times for one copy. GTK makes its
// own copy of the bytes, so the image stays owned by the clipboard entry and must not be freed
// here. The 8 is the number of bits in a unit, meaning plain bytes.
void on_clipboard_get(GtkClipboard*, GtkSelectionData* selection, guint target, gpointer data) {
    const ClipboardImage& image = *static_cast<ClipboardImage*>(data);
    const std::string& bytes = target == TARGET_PNG ? image.png : image.svg;
    gtk_selection_data_set(selection, selection->target, 8,
                           reinterpret_cast<const guchar*>(bytes.data()),
                           static_cast<gint>(bytes.size()));
}

void on_clipboard_clear(GtkClipboard*, gpointer data) {
    delete static_cast<ClipboardImage*>(data);
}

} // namespace

std::string export_path() {
    return output_folder_path() + separator + file_name(export_settings.format);
}

// Expects the output folder to exist, which on_export_clicked sees to, and replaces an existing
// file without asking, since the question belongs to the caller.
bool write_export() {
    const std::string path = export_path();
    // The export table supplies only an extension, which is looked up in the table of outputs to
    // find the writer's format. An extension unknown there gives a null pointer and is reported
    // like a failed write.
    const OutputFormat* format = output_format(EXPORT_FORMATS[export_settings.format].extension);
    const Diagram d = diagram;
    if (!format || !write_output(*format, path, d, render_options(export_settings))) {
        show_attention(couldnt_create_message(path));
        return false;
    }
    return true;
}

void show_export_dialog() {
    ExportWindow* w = new ExportWindow{};
    w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(w->window, "Export Diagram", 200, 140);
    gtk_container_set_border_width(GTK_CONTAINER(w->window), 4);
    g_signal_connect(w->window, "destroy", G_CALLBACK(on_export_window_destroy), w);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
    gtk_container_add(GTK_CONTAINER(w->window), vbox);

    const ExportSettings& e = export_settings;
    GSList* group = nullptr;
    for (int format = 0; format < EXPORT_FORMAT_COUNT; ++format) {
        GtkWidget* radio = gtk_radio_button_new_with_label(group, EXPORT_FORMATS[format].label);
        // The group has to be fetched again after each button, because adding one changes the head
        // of the list that the next button must join.
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(radio));
        gtk_box_pack_start(GTK_BOX(vbox), radio, TRUE, TRUE, 0);
        // A radio button that is the only active one of its group cannot be switched off. With
        // e.format at 1, button 0 starts active and ignores the FALSE, then button 1 is set to
        // TRUE and turns button 0 off.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radio), format == e.format);
        w->formats[format] = radio;
    }
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);
    w->pixels = spin_row(vbox, "PNG size (pixels):", e.png_pixels, MIN_VECTOR_SIDE, MAX_PNG_PIXELS);
    w->points = spin_row(vbox, "SVG and PDF size (points):", e.vector_points, MIN_VECTOR_SIDE,
                         MAX_VECTOR_POINTS);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);
    // Starts a second group. Without the reset the styles would join the formats, and picking a
    // style would deselect the format.
    group = nullptr;
    for (int i = 0; i < 2; ++i) {
        w->styles[i] = gtk_radio_button_new_with_label(group, STYLE_LABELS[i]);
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w->styles[i]));
        gtk_box_pack_start(GTK_BOX(vbox), w->styles[i], TRUE, TRUE, 0);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w->styles[i]),
                                     static_cast<int>(e.style) == i);
    }
    w->coordinates = gtk_check_button_new_with_label("Show Coordinates (a-h, 1-8)");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w->coordinates), e.show_coordinates == 1);
    gtk_box_pack_start(GTK_BOX(vbox), w->coordinates, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);
    w->file = gtk_label_new(("File: " + file_name(e.format)).c_str());
    gtk_box_pack_start(GTK_BOX(vbox), w->file, FALSE, FALSE, 0);
    // Connected only now, because the handler reads every format button and the file label, and
    // setting the initial choice above would already have called it while some of them were still
    // null.
    for (GtkWidget* radio : w->formats)
        g_signal_connect(radio, "toggled", G_CALLBACK(on_export_format_toggled), w);

    GtkWidget* okay =
        add_action_row(vbox, w->window, "Export", G_CALLBACK(on_export_clicked), w, TRUE, 10, 0);
    gtk_widget_show_all(w->window);
    // With the focus on "Export", the keyboard can start it at once with the stored choices.
    gtk_widget_grab_focus(okay);
}

// Uses the sizes, style and coordinates last stored by the export window, and always offers both
// encodings, whichever format was chosen there.
void copy_image() {
    const Diagram d = diagram;
    const RenderOptions options = render_options(export_settings);
    ClipboardImage* image = new ClipboardImage{copy_image_png(d, options), svg_output(d, options)};
    // An empty result counts as a failure. One missing encoding is enough to give up, and as the
    // clipboard has not been touched yet, its former content stays.
    if (image->png.empty() || image->svg.empty()) {
        delete image;
        show_attention("ERROR: Couldnt make the image for the clipboard");
        return;
    }
    static const GtkTargetEntry targets[] = {
        {const_cast<gchar*>("image/png"), 0, TARGET_PNG},
        {const_cast<gchar*>("image/svg+xml"), 0, TARGET_SVG},
    };
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // On success the clipboard owns the image and frees it through on_clipboard_clear.
    if (!gtk_clipboard_set_with_data(clipboard, targets, G_N_ELEMENTS(targets), on_clipboard_get,
                                     on_clipboard_clear, image)) {
        // When GTK refuses the data it does not call the clear callback, so the image still
        // belongs to this function.
        delete image;
        return;
    }
    // A clipboard manager may keep the picture after the editor quits.
    gtk_clipboard_set_can_store(clipboard, targets, G_N_ELEMENTS(targets));
}

} // namespace ui
