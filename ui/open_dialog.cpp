// File/Open: a file selection in the output folder that lists the diagram files.
#include "ui/open_dialog.h"
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/board_editing.h"
#include "ui/dialogs.h"
#include "ui/edit_menu.h"
#include "ui/save_as_dialog.h"

#include "ui/editor_state.h"
#include "core/program_places.h"
#include "ui/editor_save.h"
#include "files/diagram_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace ui {

namespace {

// The file the reader opens for a chosen name: cut at the first "." of its last part, ".zar".
std::string opened_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find('.', start);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".zar";
}

} // namespace

void show_open_dialog() {
    show_file_selection("Open Diagram File", "*.zar", on_open_ok);
}

void show_file_selection(const char* title, const char* pattern,
                         void (*on_ok)(GtkWidget*, gpointer)) {
    GtkWidget* selection = gtk_file_selection_new(title);
    g_signal_connect(selection, "delete_event", G_CALLBACK(on_window_delete), nullptr);
    GtkFileSelection* fs = GTK_FILE_SELECTION(selection);
    gtk_file_selection_hide_fileop_buttons(fs);
    gtk_file_selection_set_filename(fs, (output_folder_path() + separator).c_str());
    g_signal_connect(fs->ok_button, "clicked", G_CALLBACK(on_ok), selection);
    g_signal_connect_swapped(fs->ok_button, "clicked", G_CALLBACK(gtk_widget_destroy), selection);
    g_signal_connect_swapped(fs->cancel_button, "clicked", G_CALLBACK(gtk_widget_destroy),
                             selection);
    gtk_widget_show_all(selection);
    // Showing the selection lists its whole folder again, so the pattern comes after it.
    gtk_file_selection_complete(fs, pattern);
}

void on_open_ok(GtkWidget*, gpointer file_selection) {
    std::string path = gtk_file_selection_get_filename(GTK_FILE_SELECTION(file_selection));
    read_diagram_file(path);
    if (access(opened_name(path).c_str(), R_OK) == 0) propose_for_save_as(opened_name(path));
    // The reader empties the board before it opens the file; show that also when it failed.
    drop_stale_arrow_start();
    board_view_redraw(board_area);
    record_undo_step();
}

namespace {

// Opens the diagram file at exactly this path; false, having said why, when it cannot be read.
bool open_exactly(const std::string& path) {
    DiagramFileOpening opening = open_diagram_file(path);
    if (opening.outcome == DiagramFileOpening::NOT_A_FILE) {
        show_attention(opening.message);
        return false;
    }
    if (opening.outcome == DiagramFileOpening::MISSING) {
        int error = errno; // of the open that failed
        show_attention("ERROR: Couldnt read " + path + " (" + std::strerror(error) + ")");
        return false;
    }
    apply_diagram_reading(opening.reading, diagram);
    propose_for_save_as(path_from(current_folder(), opened_name(path)));
    // The images of the file's theme; with no theme line read they are the same as before.
    reload_piece_images();
    drop_stale_arrow_start();
    board_view_redraw(board_area);
    return true;
}

} // namespace

void open_file_at_start(const std::string& path) {
    // The diagram the editor starts with is where undo stops.
    if (open_exactly(path)) start_undo_history();
}

void open_dropped_diagram(const std::string& path) {
    record_undo_step();
    if (open_exactly(path)) record_undo_step();
}

} // namespace ui
