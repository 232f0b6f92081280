// File/Export As...: the toolkit's file chooser names one output, in the folder and under the
// name the user picks, in the format of the name's extension or of the chosen filter.
#include "ui/export_as_dialog.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include "ui/editor_state.h"
#include "core/program_places.h"
#include "export/outputs.h"
#include "ui/editor_save.h"
#include "files/preferences.h"

#include <gtk/gtk.h>

#include <cctype>
#include <cstring>
#include <string>

namespace ui {

namespace {

// Kept for the run: where the last export went and in which format.
std::string last_folder;
const OutputFormat* last_format = nullptr;

struct ExportAs {
    GtkWidget* chooser;
    GtkWidget* coordinates;
};

std::string base_name(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string folder_of(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/'));
    return folder.empty() ? "/" : folder;
}

// The format whose extension ends the file name, in any case; nullptr for none.
const OutputFormat* format_of_name(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0) return nullptr;
    std::string extension = file.substr(dot + 1);
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return output_format(extension);
}

// ".zar, .bmp, ...": what a name may end in, in table order.
std::string known_extensions() {
    std::string text;
    for (const OutputFormat& format : OUTPUT_FORMATS)
        text += (text.empty() ? "." : ", .") + std::string(format.extension);
    return text;
}

// The file name with the format's extension in place of a known one, or added.
std::string with_extension(const std::string& file, const OutputFormat& format) {
    std::string stem = file;
    if (format_of_name(file)) stem = file.substr(0, file.rfind('.'));
    return stem + "." + format.extension;
}

const OutputFormat* filter_format(GtkFileChooser* chooser) {
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    return filter ? static_cast<const OutputFormat*>(g_object_get_data(G_OBJECT(filter), "format"))
                  : nullptr;
}

// "The colour web page (*.htm)": the table's words for the file, without the renderer's hints.
std::string filter_name(const OutputFormat& format) {
    std::string words = format.label;
    const std::size_t hint = words.find(", --");
    if (hint != std::string::npos) words.erase(hint);
    if (!words.empty())
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return words + " (*." + format.extension + ")";
}

// Another filter picked: the name typed so far takes its extension.
void on_filter_changed(GObject* object, GParamSpec*, gpointer) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
    const OutputFormat* format = filter_format(chooser);
    gchar* typed = gtk_file_chooser_get_filename(chooser);
    if (format && typed) {
        const std::string file = base_name(typed);
        if (!file.empty())
            gtk_file_chooser_set_current_name(chooser, with_extension(file, *format).c_str());
    }
    g_free(typed);
}

void write_one_output(const std::string& path, const OutputFormat& format, int coordinates) {
    RenderOptions options = render_options(export_settings);
    options.show_coordinates = coordinates;
    // A web page shows the images of the set in "gifs" beside it; missing ones are reported
    // and the page is written all the same, as a save does.
    if (format.needs_image_set)
        fill_image_set(data_path("gifs"), folder_of(path) + separator + "gifs");
    const Diagram d = diagram;
    int error = 0;
    if (!write_output(format, path, d, options, &error))
        show_attention("ERROR: Couldnt create " + path + " (" + std::strerror(error) +
                       "), nothing replaced");
}

// The chooser's work is done: it goes, the choices are kept, the file is written.
void finish(ExportAs* s, const std::string& path, const OutputFormat& format) {
    const int coordinates = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s->coordinates)) ? 1 : 0;
    gtk_widget_destroy(s->chooser);
    delete s;
    last_folder = folder_of(path);
    last_format = &format;
    if (export_settings.show_coordinates != coordinates) {
        export_settings.show_coordinates = coordinates;
        save_preferences();
    }
    write_one_output(path, format, coordinates);
}

// The file the filter's extension names is there already: asked as the chooser asks of a
// name typed whole.
struct ReplaceQuestion {
    ExportAs* s;
    std::string path;
    const OutputFormat* format;
};

void on_replace_response(GtkDialog* question, gint response, gpointer data) {
    ReplaceQuestion* q = static_cast<ReplaceQuestion*>(data);
    ExportAs* s = q->s;
    const std::string path = q->path;
    const OutputFormat* format = q->format;
    gtk_widget_destroy(GTK_WIDGET(question)); // frees q
    if (response == GTK_RESPONSE_ACCEPT) finish(s, path, *format);
}

void ask_replace(ExportAs* s, const std::string& path, const OutputFormat& format) {
    GtkWidget* question = gtk_message_dialog_new(
        GTK_WINDOW(s->chooser), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
        "A file named \"%s\" already exists. Do you want to replace it?", base_name(path).c_str());
    gtk_window_set_title(GTK_WINDOW(question), "Replace File");
    gtk_dialog_add_buttons(GTK_DIALOG(question), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, "_Replace",
                           GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
    ReplaceQuestion* q = new ReplaceQuestion{s, path, &format};
    g_signal_connect(question, "response", G_CALLBACK(on_replace_response), q);
    g_signal_connect_swapped(
        question, "destroy",
        G_CALLBACK(+[](gpointer data) { delete static_cast<ReplaceQuestion*>(data); }), q);
    gtk_widget_show(question);
}

void on_export_as_response(GtkDialog* dialog, gint response, gpointer data) {
    ExportAs* s = static_cast<ExportAs*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(s->chooser);
    if (response != GTK_RESPONSE_ACCEPT) {
        gtk_widget_destroy(s->chooser);
        delete s;
        return;
    }
    gchar* chosen = gtk_file_chooser_get_filename(chooser);
    const std::string path = chosen ? chosen : "";
    g_free(chosen);
    const std::string file = base_name(path);
    if (const OutputFormat* format = format_of_name(file)) {
        finish(s, path, *format);
        return;
    }
    // The chooser stays open: nothing is lost by a name it cannot take as it is.
    g_signal_stop_emission_by_name(dialog, "response");
    const OutputFormat* filtered = filter_format(chooser);
    if (file.empty() || !filtered) {
        show_attention("ERROR: Give the file a name ending in the extension of its format (" +
                       known_extensions() + "), nothing exported");
        return;
    }
    // The filter's format, its extension added to the name.
    const std::string target = path + "." + filtered->extension;
    if (file_exists(target))
        ask_replace(s, target, *filtered);
    else
        finish(s, target, *filtered);
}

} // namespace

std::string export_as_folder() {
    return last_folder.empty() ? output_folder_path() : last_folder;
}

void forget_export_as_folder() {
    last_folder.clear();
    last_format = nullptr;
}

void show_export_as_dialog() {
    ExportAs* s = new ExportAs{};
    s->chooser =
        new_file_chooser("Export Diagram As", GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_SAVE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(s->chooser);

    // One filter a format, the format of the last export of the run chosen, else File/Export's.
    const OutputFormat* proposed = last_format;
    if (!proposed) proposed = output_format(EXPORT_FORMATS[export_settings.format].extension);
    GtkFileFilter* chosen_filter = nullptr;
    for (const OutputFormat& format : OUTPUT_FORMATS) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, filter_name(format).c_str());
        const std::string lower = std::string("*.") + format.extension;
        std::string upper = lower;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        gtk_file_filter_add_pattern(filter, lower.c_str());
        gtk_file_filter_add_pattern(filter, upper.c_str());
        g_object_set_data(G_OBJECT(filter), "format", const_cast<OutputFormat*>(&format));
        gtk_file_chooser_add_filter(chooser, filter);
        if (&format == proposed) chosen_filter = filter;
    }
    if (chosen_filter) gtk_file_chooser_set_filter(chooser, chosen_filter);

    const std::string folder = export_as_folder();
    make_folder(folder);
    gchar* absolute = g_canonicalize_filename(folder.c_str(), nullptr);
    gtk_file_chooser_set_current_folder(chooser, absolute);
    g_free(absolute);
    const std::string name = diagram.diagram_name + "." + (proposed ? proposed->extension : "png");
    gtk_file_chooser_set_current_name(chooser, name.c_str());
    g_signal_connect(s->chooser, "notify::filter", G_CALLBACK(on_filter_changed), nullptr);

    s->coordinates = gtk_check_button_new_with_mnemonic("Show _Coordinates (a-h, 1-8)");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(s->coordinates),
                                 export_settings.show_coordinates == 1);
    gtk_widget_set_tooltip_text(s->coordinates,
                                "Sizes and style of the drawings are those of File/Export...");
    gtk_widget_show(s->coordinates);
    gtk_file_chooser_set_extra_widget(chooser, s->coordinates);

    g_signal_connect(s->chooser, "response", G_CALLBACK(on_export_as_response), s);
    gtk_widget_show(s->chooser);
}

} // namespace ui
