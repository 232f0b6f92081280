// Import PGN on a large file, in the real editor on an X display: the time from the file's choice
// to the first drawing of the game list with every game in it. A whole process, to be paired
// with another build by whole_run_pair; it also prints the time it measured itself.
//   import_window_run --make FILE GAMES   writes a generated file of GAMES games
//   import_window_run FILE GAMES          opens the editor, imports FILE, exits once listed
#include "core/chess.h"
#include "files/san.h"
#include "ui/board_view.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Random legal games from a fixed seed, with comments, NAGs and variations, under tags that
// differ from game to game as a database's do.
std::string movetext(std::uint32_t& seed) {
    auto random = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    chess::Position position = chess::start_position();
    std::string text;
    const int length = 40 + random(80);
    for (int ply = 0; ply < length; ++ply) {
        chess::MoveList moves;
        chess::legal_moves(position, moves);
        if (moves.size == 0) break;
        const chess::Move move = moves.moves[random(moves.size)];
        if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
        text += write_san(position, move) + ' ';
        if (random(12) == 0) text += "{A comment on this move} ";
        if (random(15) == 0)
            text += "(" + write_san(position, moves.moves[random(moves.size)]) + ") ";
        position = chess::after(position, move);
        if (ply % 12 == 11) text += '\n';
    }
    return text;
}

int make_file(const char* path, int games) {
    std::uint32_t seed = 4242;
    std::vector<std::string> texts;
    for (int i = 0; i < 500; ++i) texts.push_back(movetext(seed));
    static const char* const RESULTS[] = {"1-0", "0-1", "1/2-1/2", "*"};
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < games; ++i) {
        const char* result = RESULTS[i % 4];
        out << "[Event \"Generated Open " << i % 53 << "\"]\n[Site \"Here\"]\n[Date \""
            << 1950 + i % 70 << "." << (i % 12 < 9 ? "0" : "") << i % 12 + 1 << ".01\"]\n[Round \""
            << i + 1 << "\"]\n[White \"Player " << i % 997 << "\"]\n[Black \"Opponent " << i % 887
            << "\"]\n[Result \"" << result << "\"]\n\n"
            << texts[i % texts.size()] << result << "\n\n";
    }
    out.close();
    return out ? 0 : 1;
}

using Clock = std::chrono::steady_clock;

struct Watch {
    int games = 0;
    GtkWidget* list = nullptr;
    bool listed = false;
};

gboolean on_list_drawn(GtkWidget* list, GdkEventExpose*, gpointer data) {
    Watch& watch = *static_cast<Watch*>(data);
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
    if (!watch.listed && model && gtk_tree_model_iter_n_children(model, nullptr) == watch.games) {
        watch.listed = true;
        gtk_main_quit();
    }
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--make")
        return make_file(argv[2], std::atoi(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: import_window_run --make FILE GAMES | FILE GAMES\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    ui::build_main_window();
    // The editor is up and drawn before the file is chosen.
    while (!ui::backing_pixmap) gtk_main_iteration();
    while (gtk_events_pending()) gtk_main_iteration();
    gdk_flush();

    Watch watch;
    watch.games = std::atoi(argv[2]);
    const Clock::time_point start = Clock::now();
    if (!ui::show_import_window(argv[1])) return 1;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
        if (GTK_IS_WINDOW(l->data) && gtk_window_get_title(GTK_WINDOW(l->data)) &&
            std::string(gtk_window_get_title(GTK_WINDOW(l->data))) == "Import PGN") {
            GList* stack = g_list_prepend(nullptr, l->data);
            // The first tree view of the window is the game list.
            while (stack && !watch.list) {
                GtkWidget* w = GTK_WIDGET(stack->data);
                stack = g_list_delete_link(stack, stack);
                if (GTK_IS_TREE_VIEW(w))
                    watch.list = w;
                else if (GTK_IS_CONTAINER(w)) {
                    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
                    stack = g_list_concat(children, stack);
                }
            }
            g_list_free(stack);
        }
    g_list_free(all);
    if (!watch.list) {
        std::fprintf(stderr, "import_window_run: no game list\n");
        return 1;
    }
    g_signal_connect_after(watch.list, "expose-event", G_CALLBACK(on_list_drawn), &watch);
    gtk_main();
    gdk_flush();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::fprintf(stderr, "%d games listed and drawn in %.1f ms\n", watch.games, ms);
    return 0;
}
