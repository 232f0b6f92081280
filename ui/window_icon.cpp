/*
 * Decodes each PNG of the icon set and gives GTK the resulting list; a picture that fails to
 * decode is left out.
 */
#include "ui/window_icon.h"

#include "assets/icon_art.h"

#include <gtk/gtk.h>

namespace ui {

namespace {

GdkPixbuf* decode_png(const IconPng& icon) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader) return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    bool written = gdk_pixbuf_loader_write(loader, icon.bytes, icon.length, nullptr);
    // Close comes first in the test so that it runs even after a failed write.
    if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns the pixbuf; this reference keeps it alive after the loader is released.
        if (pixbuf) g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

} // namespace

void set_window_icons() {
    GList* icons = nullptr;
    for (const IconPng& icon : ICON_PNGS)
        if (GdkPixbuf* pixbuf = decode_png(icon)) icons = g_list_append(icons, pixbuf);
    // A toolkit without its PNG loader leaves the windows without an icon, as before.
    if (!icons) return;
    gtk_window_set_default_icon_list(icons);
    g_list_free_full(icons, g_object_unref);
}

} // namespace ui
