// File/Import PGN: the file selection, then the "Import PGN" window with the game list, the
// slider and the move list. The board shows the chosen position at once; "Okay" keeps it as
// one undoable step, "Cancel" puts the diagram back.
#include "ui/import_dialog.h"
#include "ui/game_list.h"
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/board_editing.h"
#include "ui/dialogs.h"
#include "ui/edit_menu.h"
#include "ui/open_dialog.h"

#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "core/text_input.h"
#include "core/output_file.h"
#include "export/game_frames.h"
#include "export/game_gif.h"
#include "export/game_viewer.h"
#include "ui/editor_save.h"
#include "files/diagram_position.h"
#include "files/game_replay.h"
#include "files/pgn.h"

#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The list's columns: the game's number and five of its tags.
constexpr const char* GAME_COLUMNS[] = {"No.", "White", "Black", "Event", "Date", "Result"};
constexpr std::string_view GAME_TAGS[] = {"White", "Black", "Event", "Date", "Result"};
constexpr int MAX_LISTED_GAMES = 100000; // more would only make the list slow to build

struct Import {
    std::string path;
    bool temporary = false; // the file holds pasted or dropped text and goes with the window
    Diagram before;         // the diagram as it was when the window opened
    PgnGame game;
    GtkWidget* window = nullptr;
    GtkWidget* games = nullptr; // the game list, when the file has several
    GtkWidget* search = nullptr;
    GtkTreeModel* listed = nullptr; // the games, as the search leaves them
    GtkWidget* score = nullptr;     // the moves in numbered pairs
    GtkWidget* title = nullptr;
    GtkWidget* error = nullptr;
    GtkWidget* slider = nullptr;
    GtkWidget* moves = nullptr;
    GtkWidget* shown = nullptr; // "After 12... Nxe5"
    bool updating = false;      // while the slider and the move list are set to agree
    bool kept = false;          // "Okay" was pressed
};

// Text from the file as the toolkit shows it: UTF-8 as it is, anything else read as Latin-1,
// the usual encoding of older PGN files.
std::string shown_text(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* converted = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8",
                                 "ISO-8859-1", nullptr, nullptr, nullptr);
    std::string shown = converted ? converted : "";
    g_free(converted);
    return shown;
}

int chosen_ply(const Import& im) {
    return static_cast<int>(gtk_range_get_value(GTK_RANGE(im.slider)) + 0.5);
}

// Puts the position after `ply` on the board (over the diagram as it was).
void show_ply(Import& im, int ply) {
    const chess::Position position = im.game.shown_position(ply);
    static_cast<Diagram&>(diagram) = im.before;
    put_position_on_diagram(diagram, position, position.side, im.game.arrows_at(ply),
                            im.game.squares_at(ply));
    drop_arrow_start();
    board_view_redraw(board_area);
    std::string text = "The start position";
    if (ply > 0) {
        const std::vector<std::string> san = im.game.san_after(ply - 1);
        text = "After " + im.game.move_number(ply - 1) + " " + (san.empty() ? "" : san[0]);
    }
    gtk_label_set_text(GTK_LABEL(im.shown), text.c_str());
    im.updating = true;
    GtkTreePath* row = gtk_tree_path_new_from_indices(ply, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(im.moves)), row);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(im.moves), row, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(row);
    gtk_range_set_value(GTK_RANGE(im.slider), ply);
    im.updating = false;
}

void on_import_slider_changed(GtkRange*, gpointer data) {
    Import& im = *static_cast<Import*>(data);
    if (!im.updating) show_ply(im, chosen_ply(im));
}

void on_import_move_selected(GtkTreeSelection* selection, gpointer data) {
    Import& im = *static_cast<Import*>(data);
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (im.updating || !gtk_tree_selection_get_selected(selection, &model, &iter)) return;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int ply = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    show_ply(im, ply);
}

std::string game_title(const PgnGame& g) {
    std::string title =
        "Game " + std::to_string(g.number) + ": " + g.tag("White") + " - " + g.tag("Black");
    for (const char* tag : {"Event", "Date"})
        if (!g.tag(tag).empty()) title += ", " + g.tag(tag);
    return title;
}

// The game's moves as they are written: "1. e4 e5 2. Nf3 Nc6".
std::string score_of(const PgnGame& g) {
    std::string score;
    const std::vector<std::string> sans = g.san_after(0);
    for (std::size_t i = 0; i < sans.size(); ++i) {
        const std::string number = g.move_number(int(i));
        const bool black = number.find("...") != std::string::npos;
        if (!black || i == 0) score += (score.empty() ? "" : " ") + number;
        score += " " + sans[i];
    }
    return score;
}

// Reads game `number` of the file with its moves and shows its last position.
void load_game(Import& im, int number) {
    TextInput in(im.path);
    if (!read_pgn_game(in, number, im.game)) return;
    gtk_label_set_text(GTK_LABEL(im.title), shown_text(game_title(im.game)).c_str());
    gtk_label_set_text(GTK_LABEL(im.error), shown_text(im.game.error).c_str());
    const std::string score = shown_text(score_of(im.game));
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(im.score)), score.c_str(), -1);
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    GtkTreeIter iter;
    gtk_list_store_append(store, &iter);
    gtk_list_store_set(store, &iter, 0, "Start", -1);
    const std::vector<std::string> sans = im.game.san_after(0);
    for (std::size_t i = 0; i < sans.size(); ++i) {
        const std::string row = im.game.move_number(int(i)) + " " + sans[i];
        gtk_list_store_append(store, &iter);
        gtk_list_store_set(store, &iter, 0, row.c_str(), -1);
    }
    im.updating = true;
    gtk_tree_view_set_model(GTK_TREE_VIEW(im.moves), GTK_TREE_MODEL(store));
    g_object_unref(store);
    const int plies = im.game.plies();
    gtk_range_set_range(GTK_RANGE(im.slider), 0, plies > 0 ? plies : 1);
    gtk_widget_set_sensitive(im.slider, plies > 0);
    im.updating = false;
    show_ply(im, plies);
}

void on_import_game_selected(GtkTreeSelection* selection, gpointer data) {
    Import& im = *static_cast<Import*>(data);
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(selection, &model, &iter)) return;
    int number = 0;
    gtk_tree_model_get(model, &iter, 0, &number, -1);
    load_game(im, number);
}

void on_import_okay(GtkWidget*, gpointer data) {
    Import& im = *static_cast<Import*>(data);
    const Diagram chosen = diagram;
    static_cast<Diagram&>(diagram) = im.before;
    record_undo_step();
    static_cast<Diagram&>(diagram) = chosen;
    board_view_redraw(board_area);
    record_undo_step();
    im.kept = true;
    gtk_widget_destroy(im.window);
}

// What a "Save Game as ..." file chooser writes: the game as it was chosen, seen as the board
// shows it. The chooser owns it.
struct GameSave {
    std::string pgn;
    PgnGame game;
    GameLook look;
    bool gif; // else the web page
};

// A file name from the players, such as "Kasparov_Garry-Topalov_Veselin.gif": each run of
// characters a file manager or a web server could take amiss becomes one "_".
std::string suggested_name(const PgnGame& g, const char* extension) {
    auto part = [](const std::string& player) {
        std::string out;
        for (char c : player) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                out += c;
            else if (!out.empty() && out.back() != '_')
                out += '_';
        }
        while (!out.empty() && out.back() == '_') out.pop_back();
        return out.empty() ? std::string("game") : out;
    };
    return part(white_player(g)) + "-" + part(black_player(g)) + "." + extension;
}

// Where the chooser opens: the editor's output folder, or the PGN file's when there is none.
std::string save_folder(const std::string& pgn) {
    struct stat st;
    const std::string output = output_folder_path();
    if (stat(output.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return output;
    const std::string::size_type slash = pgn.rfind('/');
    return slash == std::string::npos ? "." : pgn.substr(0, slash + 1);
}

void write_game_save(const GameSave& save, const std::string& path);

void on_game_save_response(GtkDialog* chooser, gint response, gpointer data) {
    const GameSave& save = *static_cast<GameSave*>(data);
    if (response != GTK_RESPONSE_ACCEPT) {
        gtk_widget_destroy(GTK_WIDGET(chooser));
        return;
    }
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    const std::string path = chosen ? chosen : "";
    g_free(chosen);
    // Destroying the chooser frees `save`: it goes once the file is written.
    gtk_widget_hide(GTK_WIDGET(chooser));
    write_game_save(save, path);
    gtk_widget_destroy(GTK_WIDGET(chooser));
}

void write_game_save(const GameSave& save, const std::string& path) {
    if (path.empty()) return;
    std::string bytes;
    if (save.gif) {
        GifSettings settings;
        settings.style = export_settings.style;
        bytes = game_gif_bytes(game_animation(save.game, replay_game(save.game), save.look, true),
                               settings);
    } else {
        // The page shows comments and variations, which the import window does not read.
        TextInput in(save.pgn);
        PgnGame game;
        if (read_pgn_game_with_movetext(in, save.game.number, game)) {
            GameViewer viewer(save.look);
            viewer.add(game);
            bytes = viewer.page();
        }
    }
    int error = 0;
    if (bytes.empty())
        show_attention("cannot make " + path);
    else if (!write_file_whole(path, bytes, &error))
        show_attention("cannot write " + path + ": " + std::strerror(error));
}

// "Save Game as GIF..." and "Save Game as Web Page...": a file chooser over the window for the
// game chosen in it.
void save_game_as(Import& im, bool gif) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        gif ? "Save Game as GIF" : "Save Game as Web Page", GTK_WINDOW(im.window),
        GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_SAVE,
        GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, gif ? "Animated GIF (*.gif)" : "Web page (*.html)");
    gtk_file_filter_add_pattern(filter, gif ? "*.gif" : "*.html");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), save_folder(im.path).c_str());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser),
                                      suggested_name(im.game, gif ? "gif" : "html").c_str());
    auto* save = new GameSave{im.path, im.game, GameLook{}, gif};
    save->look.flipped = im.before.flipped;
    save->look.theme_index = im.before.theme_index;
    save->look.show_coordinates = export_settings.show_coordinates;
    g_signal_connect(chooser, "response", G_CALLBACK(on_game_save_response), save);
    g_signal_connect_swapped(
        chooser, "destroy", G_CALLBACK(+[](gpointer data) { delete static_cast<GameSave*>(data); }),
        save);
    gtk_widget_show_all(chooser);
}

void on_save_game_gif(GtkWidget*, gpointer data) {
    save_game_as(*static_cast<Import*>(data), true);
}
void on_save_game_page(GtkWidget*, gpointer data) {
    save_game_as(*static_cast<Import*>(data), false);
}

// Closing without "Okay" puts the diagram back as it was.
void on_import_destroy(GtkWidget*, gpointer data) {
    Import* im = static_cast<Import*>(data);
    if (!im->kept) {
        static_cast<Diagram&>(diagram) = im->before;
        board_view_redraw(board_area);
    }
    if (im->temporary) g_unlink(im->path.c_str());
    delete im;
}

GtkWidget* scrolled(GtkWidget* child, int width, int height) {
    GtkWidget* window = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(window), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(window), GTK_SHADOW_IN);
    gtk_widget_set_size_request(window, width, height);
    gtk_container_add(GTK_CONTAINER(window), child);
    return window;
}

// The rows of the game list, read from the file with the tags only, one game at a time.
// `problem` tells why the file could not be read to its end.
GameRows list_games(const std::string& path, std::string& problem) {
    GameRows rows;
    TextInput in(path);
    PgnReader reader(in);
    PgnGame g;
    std::string_view tags[GAME_LIST_TAGS];
    std::string converted[GAME_LIST_TAGS]; // the texts that are not UTF-8, as shown
    while (rows.size() < MAX_LISTED_GAMES && reader.next(g, false)) {
        // The first of each tag, as PgnGame::tag finds it, in one pass over the game's tags.
        bool found[GAME_LIST_TAGS] = {};
        for (std::string_view& t : tags) t = {};
        for (const auto& tag : g.tags)
            for (int t = 0; t < GAME_LIST_TAGS; ++t)
                if (!found[t] && tag.first == GAME_TAGS[t]) {
                    found[t] = true;
                    const std::string& value = tag.second;
                    if (g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr))
                        tags[t] = value;
                    else
                        tags[t] = converted[t] = shown_text(value);
                    break;
                }
        rows.add(g.number, tags);
    }
    problem = in.problem();
    return rows;
}

// Told of each row that goes or comes back, the view spends microseconds a row; given the list
// anew, a fraction of that a row of the list. So a search that takes away or brings back more
// than a thousand rows and a tenth of the list hands the view the list anew.
bool listed_anew(int changes, int rows) {
    return changes >= 1000 && changes >= rows / 10;
}

void on_import_search_changed(GtkEntry* entry, gpointer data) {
    Import& im = *static_cast<Import*>(data);
    const char* search = gtk_entry_get_text(entry);
    const int changes = game_list_model_changes(im.listed, search);
    if (!listed_anew(changes, game_list_model_rows(im.listed).size())) {
        game_list_model_filter(im.listed, search);
        return;
    }
    // The chosen game stays chosen, and in sight, when the search keeps it; the game shown
    // is not read again.
    GtkTreeView* view = GTK_TREE_VIEW(im.games);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    int chosen = 0;
    if (gtk_tree_selection_get_selected(selection, &model, &iter))
        gtk_tree_model_get(model, &iter, 0, &chosen, -1);
    g_signal_handlers_block_by_func(selection, reinterpret_cast<gpointer>(on_import_game_selected),
                                    &im);
    g_object_ref(im.listed);
    gtk_tree_view_set_model(view, nullptr);
    game_list_model_filter(im.listed, search, true);
    gtk_tree_view_set_model(view, im.listed);
    g_object_unref(im.listed);
    const int place = chosen ? game_list_model_place_of(im.listed, chosen) : -1;
    if (place >= 0) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(place, -1);
        // The cursor too, so the keys go on from the chosen row.
        gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
        gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
    }
    g_signal_handlers_unblock_by_func(selection,
                                      reinterpret_cast<gpointer>(on_import_game_selected), &im);
}

// The width a column needs for its header and its widest text. Every row has the same
// height and each column a width set here, so the view never measures all the rows: the
// widths come from the texts longest in bytes, a few a column, which are the widest ones but
// for the odd run of narrow letters.
int column_width(GtkWidget* view, GtkTreeViewColumn* column, GtkCellRenderer* cell,
                 const GameRows& rows, int c) {
    constexpr std::size_t MEASURED = 12;
    std::vector<std::pair<std::size_t, int>> longest; // (bytes, row), longest first
    auto digits = [](int n) {
        std::size_t d = n < 0 ? 2 : 1;
        for (; n >= 10 || n <= -10; n /= 10) ++d;
        return d;
    };
    for (int row = 0; row < rows.size(); ++row) {
        const std::size_t bytes = c == 0 ? digits(rows.number(row)) : rows.length(row, c - 1);
        if (longest.size() == MEASURED && bytes <= longest.back().first) continue;
        auto at = std::find_if(longest.begin(), longest.end(),
                               [&](const auto& l) { return l.first < bytes; });
        longest.insert(at, {bytes, row});
        if (longest.size() > MEASURED) longest.pop_back();
    }
    gint separator = 0, focus = 0;
    gtk_widget_style_get(view, "horizontal-separator", &separator, "focus-line-width", &focus,
                         nullptr);
    int width = 0;
    for (const auto& l : longest) {
        const std::string number = std::to_string(rows.number(l.second));
        g_object_set(cell, "text", c == 0 ? number.c_str() : rows.tag(l.second, c - 1), nullptr);
        gint w = 0;
        gtk_cell_renderer_get_size(cell, view, nullptr, nullptr, nullptr, &w, nullptr);
        width = std::max(width, w + 2 * focus + separator);
    }
    g_object_set(cell, "text", nullptr, nullptr);
    // The header with its sort arrow, which it shows once the list is sorted by it.
    GtkRequisition header;
    gtk_tree_view_column_set_sort_indicator(column, TRUE);
    gtk_widget_size_request(column->button, &header);
    gtk_tree_view_column_set_sort_indicator(column, FALSE);
    return std::max(width, header.width);
}

GtkWidget* game_list(GameRows rows, Import* im) {
    im->listed = game_list_model_new(std::move(rows));
    GtkWidget* view = gtk_tree_view_new();
    gtk_widget_ensure_style(view);
    const GameRows& listed = game_list_model_rows(im->listed);
    for (int c = 0; c < 6; ++c) {
        GtkCellRenderer* cell = gtk_cell_renderer_text_new();
        GtkTreeViewColumn* column =
            gtk_tree_view_column_new_with_attributes(GAME_COLUMNS[c], cell, "text", c, nullptr);
        gtk_tree_view_column_set_sort_column_id(column, c);
        gtk_tree_view_column_set_resizable(column, TRUE);
        gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
        gtk_tree_view_column_set_fixed_width(column, column_width(view, column, cell, listed, c));
    }
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view), TRUE);
    // Given the model once the columns are set, the view takes in the rows in one go.
    gtk_tree_view_set_model(GTK_TREE_VIEW(view), im->listed);
    g_object_unref(im->listed); // the view keeps it
    return view;
}

} // namespace

namespace {

void on_import_chooser_response(GtkDialog* dialog, gint response, gpointer) {
    gchar* path = response == GTK_RESPONSE_ACCEPT
                      ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                      : nullptr;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (!path) return;
    show_import_window(path);
    g_free(path);
}

void add_filter(GtkFileChooser* chooser, const char* name, const char* const* patterns) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name);
    for (const char* const* p = patterns; *p; ++p) gtk_file_filter_add_pattern(filter, *p);
    gtk_file_chooser_add_filter(chooser, filter);
}

} // namespace

void show_import_dialog() {
    GtkWidget* dialog =
        new_file_chooser("Import PGN File", GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_OPEN);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    static const char* const PGN[] = {"*.pgn", "*.PGN", nullptr};
    static const char* const ALL[] = {"*", nullptr};
    add_filter(chooser, "PGN games (*.pgn)", PGN);
    add_filter(chooser, "All files", ALL);
    // It starts where the diagrams are, as Open does.
    gchar* folder = g_canonicalize_filename(output_folder_path().c_str(), nullptr);
    if (g_file_test(folder, G_FILE_TEST_IS_DIR))
        gtk_file_chooser_set_current_folder(chooser, folder);
    g_free(folder);
    g_signal_connect(dialog, "response", G_CALLBACK(on_import_chooser_response), nullptr);
    gtk_widget_show(dialog);
}

bool holds_several_games(const std::string& text) {
    std::istringstream in(text);
    PgnReader reader(in);
    PgnGame g;
    return reader.next(g, false) && reader.next(g, false);
}

void show_import_window_for_text(const std::string& text) {
    gchar* path = nullptr;
    const gint fd = g_file_open_tmp("veziroza-XXXXXX.pgn", &path, nullptr);
    if (fd < 0) {
        show_attention("ERROR: Couldnt keep the games for Import PGN");
        return;
    }
    close(fd);
    const std::string kept = path;
    g_free(path);
    if (!g_file_set_contents(kept.c_str(), text.data(), static_cast<gssize>(text.size()),
                             nullptr) ||
        !show_import_window(kept, true))
        g_unlink(kept.c_str());
}

bool show_import_window(const std::string& path, bool temporary) {
    // Only a regular file is read, and never by a blocking open: a FIFO or a device is
    // refused at once, and the diagram stays as it is.
    {
        TextInput probe(path);
        if (!probe.is_open()) {
            show_attention(probe.missing() ? path + " missing" : path + ": " + probe.problem());
            return false;
        }
    }
    std::string problem;
    GameRows listed = list_games(path, problem);
    const int count = listed.size();
    if (!problem.empty()) {
        show_attention(path + ": " + problem);
        return false;
    }
    if (count == 0) {
        show_attention(path + " holds no PGN game");
        return false;
    }
    Import* im = new Import;
    im->path = path;
    im->temporary = temporary;
    im->before = diagram;
    im->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Beside the main window, so the board shows the position as the choice moves.
    set_up_small_window(im->window, "Import PGN", 560, 30);
    g_signal_connect(im->window, "destroy", G_CALLBACK(on_import_destroy), im);
    gtk_container_set_border_width(GTK_CONTAINER(im->window), 8);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
    gtk_container_add(GTK_CONTAINER(im->window), vbox);

    if (count > 1) {
        GtkWidget* row = gtk_hbox_new(FALSE, 5);
        GtkWidget* label = gtk_label_new_with_mnemonic("_Search:");
        im->search = gtk_entry_new();
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), im->search);
        gtk_widget_set_tooltip_text(im->search,
                                    "Keep the games whose players, event, date or result hold "
                                    "every word typed here");
        gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), im->search, TRUE, TRUE, 0);
        gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
        im->games = game_list(std::move(listed), im);
        g_signal_connect(im->search, "changed", G_CALLBACK(on_import_search_changed), im);
    }
    // The game list and the move list side by side, so the window fits a laptop's screen; the
    // game list shows twelve rows and more and takes what the window grows by.
    GtkWidget* lists = gtk_hbox_new(FALSE, 5);
    gtk_box_pack_start(GTK_BOX(vbox), lists, TRUE, TRUE, 0);
    if (im->games) gtk_box_pack_start(GTK_BOX(lists), scrolled(im->games, 520, 380), TRUE, TRUE, 0);
    im->title = gtk_label_new("");
    gtk_misc_set_alignment(GTK_MISC(im->title), 0, 0.5);
    // Labels of any length keep the window's size when another game is picked.
    gtk_label_set_ellipsize(GTK_LABEL(im->title), PANGO_ELLIPSIZE_END);
    gtk_box_pack_start(GTK_BOX(vbox), im->title, FALSE, FALSE, 0);
    im->error = gtk_label_new("");
    gtk_misc_set_alignment(GTK_MISC(im->error), 0, 0.5);
    gtk_label_set_ellipsize(GTK_LABEL(im->error), PANGO_ELLIPSIZE_END);
    GtkStyle* red = coloured_style(0xFFFF, 0, 0);
    set_style_recursively(im->error, red);
    g_object_unref(red);
    gtk_box_pack_start(GTK_BOX(vbox), im->error, FALSE, FALSE, 0);

    // The whole game in numbered pairs, as it is read in a book.
    im->score = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(im->score), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(im->score), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(im->score), GTK_WRAP_WORD);
    gtk_box_pack_start(GTK_BOX(vbox), scrolled(im->score, 520, 48), FALSE, TRUE, 0);
    im->slider = gtk_hscale_new_with_range(0, 1, 1);
    gtk_scale_set_digits(GTK_SCALE(im->slider), 0);
    gtk_box_pack_start(GTK_BOX(vbox), im->slider, FALSE, FALSE, 0);
    im->moves = gtk_tree_view_new();
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(im->moves), FALSE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(im->moves),
                                gtk_tree_view_column_new_with_attributes(
                                    "Move", gtk_cell_renderer_text_new(), "text", 0, nullptr));
    if (im->games)
        gtk_box_pack_start(GTK_BOX(lists), scrolled(im->moves, 150, 380), FALSE, TRUE, 0);
    else
        gtk_box_pack_start(GTK_BOX(lists), scrolled(im->moves, 520, 200), TRUE, TRUE, 0);
    im->shown = gtk_label_new("");
    gtk_misc_set_alignment(GTK_MISC(im->shown), 0, 0.5);
    gtk_box_pack_start(GTK_BOX(vbox), im->shown, FALSE, FALSE, 0);

    GtkWidget* saves = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), saves, FALSE, TRUE, 0);
    const struct {
        const char* label;
        const char* tooltip;
        GCallback clicked;
    } SAVES[] = {
        {"Save Game as _GIF...", "Every position of the chosen game as an animated GIF",
         G_CALLBACK(on_save_game_gif)},
        {"Save Game as _Web Page...",
         "The chosen game as one web page to step through, with its comments and variations",
         G_CALLBACK(on_save_game_page)},
    };
    for (const auto& entry : SAVES) {
        GtkWidget* button = gtk_button_new_with_mnemonic(entry.label);
        gtk_widget_set_tooltip_text(button, entry.tooltip);
        gtk_box_pack_start(GTK_BOX(saves), button, TRUE, TRUE, 0);
        g_signal_connect(button, "clicked", entry.clicked, im);
    }

    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);
    GtkWidget* buttons = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), buttons, FALSE, TRUE, 0);
    GtkWidget* okay = gtk_button_new_with_label("Okay");
    gtk_box_pack_start(GTK_BOX(buttons), okay, TRUE, TRUE, 0);
    g_signal_connect(okay, "clicked", G_CALLBACK(on_import_okay), im);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_box_pack_start(GTK_BOX(buttons), cancel, TRUE, TRUE, 0);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(gtk_widget_destroy), im->window);

    g_signal_connect(im->slider, "value-changed", G_CALLBACK(on_import_slider_changed), im);
    g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(im->moves)), "changed",
                     G_CALLBACK(on_import_move_selected), im);
    load_game(*im, 1);
    if (im->games) {
        GtkTreeSelection* games = gtk_tree_view_get_selection(GTK_TREE_VIEW(im->games));
        GtkTreePath* first = gtk_tree_path_new_first();
        gtk_tree_selection_select_path(games, first);
        gtk_tree_path_free(first);
        g_signal_connect(games, "changed", G_CALLBACK(on_import_game_selected), im);
    }
    gtk_widget_show_all(im->window);
    return true;
}

} // namespace ui
