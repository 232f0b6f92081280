// The application icon on every window of the editor.
#pragma once

namespace ui {

// Makes the icon set (16 to 256 pixels) the default icon of every window, open or still to come.
void set_window_icons();

} // namespace ui
