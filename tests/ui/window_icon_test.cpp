// The application icon on every window, as a window manager reads it: the _NET_WM_ICON
// property of each window on the display.
#include "tests/ui/gui_support.h"

#include "ui/dialogs.h"
#include "ui/open_dialog.h"
#include "ui/preferences_dialog.h"
#include "ui/save_dialog.h"

#include <gdk/gdkx.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using gui::EditorTest;

// The icons of the window's _NET_WM_ICON property by size, each as 0xAARRGGBB pixels.
std::map<int, std::vector<unsigned long>> window_icons(GtkWidget* window) {
    std::map<int, std::vector<unsigned long>> icons;
    GdkAtom type;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    if (!gdk_property_get(window->window, gdk_atom_intern("_NET_WM_ICON", FALSE),
                          gdk_atom_intern("CARDINAL", FALSE), 0, G_MAXLONG, FALSE, &type, &format,
                          &length, &data))
        return icons;
    // Format 32 comes as an array of longs, whatever their width.
    const unsigned long* words = reinterpret_cast<const unsigned long*>(data);
    std::size_t count = std::size_t(length) / sizeof(unsigned long);
    for (std::size_t i = 0; i + 2 <= count;) {
        std::size_t w = words[i], h = words[i + 1];
        if (w == 0 || w != h || i + 2 + w * h > count) break;
        std::vector<unsigned long>& pixels = icons[int(w)];
        // The toolkit stores each 32-bit pixel sign-extended into its long.
        for (std::size_t k = i + 2; k < i + 2 + w * h; ++k)
            pixels.push_back(words[k] & 0xFFFFFFFFul);
        i += 2 + w * h;
    }
    g_free(data);
    return icons;
}

// The pixels of an icon file as 0xAARRGGBB.
std::vector<unsigned long> file_pixels(const std::string& path) {
    GdkPixbuf* p = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    std::vector<unsigned long> out;
    if (!p) return out;
    int w = gdk_pixbuf_get_width(p), h = gdk_pixbuf_get_height(p);
    int stride = gdk_pixbuf_get_rowstride(p), channels = gdk_pixbuf_get_n_channels(p);
    const guchar* px = gdk_pixbuf_get_pixels(p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const guchar* c = px + y * stride + x * channels;
            unsigned long a = channels == 4 ? c[3] : 255, r = c[0], g = c[1], b = c[2];
            out.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    g_object_unref(p);
    return out;
}

TEST_F(EditorTest, EveryWindowShowsTheApplicationIconInAllSizes) {
    folder->write_readme("help\n");
    ui::show_about();
    ui::show_help();
    ui::show_open_dialog();
    ui::show_preferences_dialog();
    ui::show_attention("a message");
    ui::confirm_quit();
    ui::show_save_dialog();
    gui::process_events();
    gui::press("Diagram Save", "Okay"); // the default preferences ask for coordinates
    gui::process_events();

    const std::vector<std::string> titles = {"Veziroza: R.Dozudi 01 October 2006",
                                             "About Veziroza",
                                             "Veziroza Help",
                                             "Open Diagram File",
                                             "Set Preferences",
                                             "Attention",
                                             "Are you sure?",
                                             "Save File"};
    const std::vector<unsigned long> small =
        file_pixels(VEZIROZA_SOURCE_DIR "/assets/icons/veziroza-16.png");
    ASSERT_EQ(small.size(), 256u);
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        GtkWidget* window = gui::window_titled(title);
        ASSERT_NE(window, nullptr);
        std::map<int, std::vector<unsigned long>> icons = window_icons(window);
        std::vector<int> sizes;
        for (const auto& icon : icons) sizes.push_back(icon.first);
        EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128, 256}));
        // The window shows the icon that is installed into the icon theme.
        EXPECT_EQ(icons[16], small);
    }
    ui::help_window_open = 0;
}

} // namespace
