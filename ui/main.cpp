// Veziroza, the chess diagram editor.
#include "ui/main_window.h"

int main(int argc, char** argv) {
    // prefs.txt, readme.txt and gifs lie beside the program, and the outputs beside its folder.
    ui::enter_program_folder(argc > 0 ? argv[0] : nullptr);
    ui::start_up_before_toolkit();
    gtk_init(&argc, &argv);
    ui::build_main_window();
    gtk_main();
    return 0;
}
