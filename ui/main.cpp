// Veziroza, the chess diagram editor.
#include "ui/main_window.h"
#include "ui/open_dialog.h"
#include "ui/drops.h"
#include "ui/import_dialog.h"

#include "core/number_printing.h"
#include "core/program_places.h"

#include <cstdio>
#include <cstring>

#ifndef VEZIROZA_VERSION
#define VEZIROZA_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    // Exports and Copy Image print their coordinates through cairo's printf.
    install_fast_number_printing();
    // Answered before the toolkit starts, so it needs no display; every other argument is the
    // toolkit's or the diagram file's.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veziroza %s\n", VEZIROZA_VERSION);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    // A diagram file named on the command line is read as given, from where the editor started.
    std::string started_in = current_folder();
    // A portable program works in its own folder; an installed one finds its data and the
    // user's files where core/program_places.h says.
    ui::enter_program_folder(argc > 0 ? argv[0] : nullptr);
    ui::start_up_before_toolkit();
    gtk_init(&argc, &argv);
    ui::build_main_window();
    // What the toolkit leaves of the command line: the file a file manager or the menu gives.
    if (argc > 1) {
        // A PGN file opens Import PGN on its games; anything else is taken as a diagram file.
        const std::string path = path_from(started_in, argv[1]);
        if (ui::file_extension(path) == "pgn")
            ui::show_import_window(path);
        else
            ui::open_file_at_start(path);
    }
    gtk_main();
    return 0;
}
