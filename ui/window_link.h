// What the editor's state (ui/editor_state.h) needs from the window, kept apart from GTK so that
// the state and its entry points run in the tests too. The editor installs its own link at
// start-up; the tests install theirs. Without one, the calls do nothing.
#pragma once

#include <string>

class WindowLink {
  public:
    virtual ~WindowLink() = default;
    // Repaints the whole board view from the diagram.
    virtual void board_view_redraw() {}
    // Rebuilds the square images for the current theme, then repaints.
    virtual void reload_piece_images() {}
    // Shows a message the user must see; returns at once.
    virtual void show_attention(const std::string& message) { (void)message; }
};

void install_window_link(WindowLink* link);

void board_view_redraw();
void reload_piece_images();
void show_attention(const std::string& message);
