// Drops on the main window.
#include "ui/drops.h"
#include "ui/dialogs.h"
#include "ui/edit_menu.h"
#include "ui/import_dialog.h"
#include "ui/open_dialog.h"

#include "core/input_file.h"
#include "files/epd.h"

#include <cctype>
#include <string>

namespace ui {

namespace {

// Turns a drop on the window into a file to open or a text to read as a position. accept_drops
// registers the accepted types and connects the handler; the DropTarget number in its table comes
// back as `target` and picks the branch. A file goes by its extension to the diagram opener, the
// PGN import or a scan for a list's first position. Dropped text and the line found by that scan
// both end in take_position_text.
enum DropTarget { DROP_URIS, DROP_TEXT };

// A .fen or .epd list is read only as far as its first position.
constexpr std::size_t LIST_LIMIT = 64 * 1024 * 1024;
constexpr std::size_t LINE_KEEP = 64 * 1024;

} // namespace

std::string file_extension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/game" gives "", while "/a/Games.PGN"
    // gives "pgn".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    // std::tolower needs a value in the range of unsigned char; a plain negative char would be
    // undefined.
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return extension;
}

namespace {

void open_first_position_of_list(const std::string& path) {
    InputFile f(path, LIST_LIMIT);
    std::string line;
    while (f.read_line(line, LINE_KEEP)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (is_epd_blank_or_comment(line)) continue;
        // The first line that is neither blank nor a comment ends the search, even when it proves
        // to be no good position; take_position_text then reports it.
        take_position_text(line);
        return;
    }
    if (f.problem() != InputProblem::NONE)
        show_attention("ERROR: Couldnt read " + path + " (" + f.cause() + ")");
    else
        show_attention(path + " holds no position");
}

void on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                           guint target, guint time, gpointer) {
    bool taken = false;
    if (target == DROP_URIS) {
        gchar** uris = gtk_selection_data_get_uris(data);
        // The first file only: one diagram is edited at a time.
        if (uris && uris[0]) {
            // Gives a newly allocated path, or null when the URI names no local file; g_free
            // accepts both.
            gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr);
            if (path) {
                open_dropped_file(path);
                taken = true;
            } else {
                show_attention(std::string("ERROR: ") + uris[0] + " is no local file");
            }
            g_free(path);
        }
        g_strfreev(uris);
    } else {
        guchar* text = gtk_selection_data_get_text(data);
        if (text) {
            take_position_text(reinterpret_cast<const char*>(text));
            taken = true;
        }
        g_free(text);
    }
    gtk_drag_finish(context, taken, FALSE, time);
}

} // namespace

void open_dropped_file(const std::string& path) {
    const std::string extension = file_extension(path);
    if (extension == "zar")
        open_dropped_diagram(path);
    else if (extension == "pgn")
        show_import_window(path);
    else if (extension == "fen" || extension == "epd")
        open_first_position_of_list(path);
    else
        show_attention("ERROR: " + path +
                       " is no diagram (.zar), PGN (.pgn) or FEN (.fen, .epd) file");
}

void accept_drops(GtkWidget* window) {
    // GTK tries the targets in this order, so a drag that offers both a file list and text is
    // taken as files.
    static const GtkTargetEntry targets[] = {
        {const_cast<gchar*>("text/uri-list"), 0, DROP_URIS},
        {const_cast<gchar*>("UTF8_STRING"), 0, DROP_TEXT},
        {const_cast<gchar*>("text/plain;charset=utf-8"), 0, DROP_TEXT},
        {const_cast<gchar*>("text/plain"), 0, DROP_TEXT},
    };
    gtk_drag_dest_set(window, GTK_DEST_DEFAULT_ALL, targets, G_N_ELEMENTS(targets),
                      GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    g_signal_connect(window, "drag-data-received", G_CALLBACK(on_drag_data_received), nullptr);
}

} // namespace ui
