// Import PGN on a large file, in the real editor on an X display: the time from the file's choice
// to the first drawing of the game list with every game in it. A whole process, to be paired
// with another build by whole_run_pair; it also prints the time it measured itself.
//   import_window_run --make FILE GAMES   writes a generated file of GAMES games
//   import_window_run FILE GAMES          opens the editor, imports FILE, exits once listed
//   import_window_run FILE GAMES WORDS    then also times a search for WORDS, a sort by the
//                                         White column, and the search cleared
#include "bench/support/random_games.h"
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

int make_file(const char* path, int games) {
    std::uint32_t seed = 4242;
    std::vector<std::string> texts;
    for (int i = 0; i < 500; ++i) texts.push_back(bench::random_movetext(seed));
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

// The first widget of a type below `root`, in the order of the widget tree.
GtkWidget* first_below(GtkWidget* root, GType type) {
    GList* stack = g_list_prepend(nullptr, root);
    GtkWidget* found = nullptr;
    while (stack && !found) {
        GtkWidget* w = GTK_WIDGET(stack->data);
        stack = g_list_delete_link(stack, stack);
        if (G_TYPE_CHECK_INSTANCE_TYPE(w, type))
            found = w;
        else if (GTK_IS_CONTAINER(w))
            stack = g_list_concat(gtk_container_get_children(GTK_CONTAINER(w)), stack);
    }
    g_list_free(stack);
    return found;
}

GtkWidget* import_window() {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) {
        const gchar* title = gtk_window_get_title(GTK_WINDOW(l->data));
        if (title && std::string(title) == "Import PGN") found = GTK_WIDGET(l->data);
    }
    g_list_free(all);
    return found;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the toolkit until it has nothing left to do, drawing included.
double settle(Clock::time_point start) {
    while (gtk_events_pending()) gtk_main_iteration();
    gdk_window_process_all_updates();
    gdk_flush();
    return ms_since(start);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--make")
        return make_file(argv[2], std::atoi(argv[3]));
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: import_window_run --make FILE GAMES | FILE GAMES [WORDS]\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    ui::build_main_window();
    // The editor is up and drawn before the file is chosen.
    while (!ui::backing_pixmap) gtk_main_iteration();
    settle(Clock::now());

    Watch watch;
    watch.games = std::atoi(argv[2]);
    const Clock::time_point start = Clock::now();
    if (!ui::show_import_window(argv[1])) return 1;
    GtkWidget* window = import_window();
    // The first tree view of the window is the game list.
    watch.list = window ? first_below(window, GTK_TYPE_TREE_VIEW) : nullptr;
    if (!watch.list) {
        std::fprintf(stderr, "import_window_run: no game list\n");
        return 1;
    }
    g_signal_connect_after(watch.list, "expose-event", G_CALLBACK(on_list_drawn), &watch);
    g_timeout_add_seconds(
        600,
        +[](gpointer) -> gboolean {
            std::fprintf(stderr, "import_window_run: the list was not drawn whole in time\n");
            std::exit(1);
        },
        nullptr);
    gtk_main();
    gdk_flush();
    std::fprintf(stderr, "%d games listed and drawn in %.1f ms\n", watch.games, ms_since(start));
    if (argc == 4) {
        GtkWidget* search = first_below(window, GTK_TYPE_ENTRY);
        GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(watch.list));
        Clock::time_point step = Clock::now();
        gtk_entry_set_text(GTK_ENTRY(search), argv[3]);
        double ms = settle(step);
        std::fprintf(stderr, "search \"%s\": %d games in %.1f ms\n", argv[3],
                     gtk_tree_model_iter_n_children(model, nullptr), ms);
        step = Clock::now();
        gtk_tree_view_column_clicked(gtk_tree_view_get_column(GTK_TREE_VIEW(watch.list), 1));
        std::fprintf(stderr, "sorted by White in %.1f ms\n", settle(step));
        step = Clock::now();
        gtk_entry_set_text(GTK_ENTRY(search), "");
        ms = settle(step);
        std::fprintf(stderr, "search cleared: %d games in %.1f ms\n",
                     gtk_tree_model_iter_n_children(model, nullptr), ms);
    }
    return 0;
}
