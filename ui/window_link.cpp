/*
 * Forwards each call to the installed link; installing null brings back the silent one, so
 * current_link is never null.
 */
#include "ui/window_link.h"

namespace {
WindowLink silent_link;
WindowLink* current_link = &silent_link;
} // namespace

void install_window_link(WindowLink* link) {
    current_link = link ? link : &silent_link;
}

void board_view_redraw() {
    current_link->board_view_redraw();
}
void reload_piece_images() {
    current_link->reload_piece_images();
}
void show_attention(const std::string& message) {
    current_link->show_attention(message);
}
