#include "tests/ui/gui_support.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/window_link.h"
#include "ui/editor_save.h"
#include "files/preferences.h"
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/dialogs.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

namespace gui {

void process_events() {
    gdk_flush();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool wait_until(const std::function<bool()>& condition, int milliseconds) {
    gint64 deadline = g_get_monotonic_time() + gint64(milliseconds) * 1000;
    for (;;) {
        process_events();
        if (condition()) return true;
        if (g_get_monotonic_time() > deadline) return false;
        g_usleep(1000);
    }
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return out << text;
}

Rgb parse_colour(const std::string& text) {
    unsigned value = 0;
    std::sscanf(text.c_str() + 1, "%6x", &value);
    return {int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

Picture::Picture(GdkDrawable* drawable, int x, int y, int width, int height)
    : width_(width), height_(height) {
    GdkColormap* colormap = gdk_drawable_get_colormap(drawable);
    if (!colormap) colormap = gdk_screen_get_system_colormap(gdk_screen_get_default());
    pixbuf_ = gdk_pixbuf_get_from_drawable(nullptr, drawable, colormap, x, y, 0, 0, width, height);
}

namespace {
int drawable_width(GdkDrawable* d) {
    int w = 0, h = 0;
    gdk_drawable_get_size(d, &w, &h);
    return w;
}
int drawable_height(GdkDrawable* d) {
    int w = 0, h = 0;
    gdk_drawable_get_size(d, &w, &h);
    return h;
}
} // namespace

Picture::Picture(GdkDrawable* drawable)
    : Picture(drawable, 0, 0, drawable_width(drawable), drawable_height(drawable)) {}

Picture::~Picture() {
    if (pixbuf_) g_object_unref(pixbuf_);
}

Rgb Picture::at(int x, int y) const {
    if (!pixbuf_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf_) + y * gdk_pixbuf_get_rowstride(pixbuf_) +
                      x * gdk_pixbuf_get_n_channels(pixbuf_);
    return {p[0], p[1], p[2]};
}

bool Picture::shows(const Picture& other, int x, int y) const {
    for (int j = 0; j < other.height(); ++j)
        for (int i = 0; i < other.width(); ++i)
            if (!(at(x + i, y + j) == other.at(i, j))) return false;
    return true;
}

int square_left(int c) {
    return screen_square_x(c);
}
int square_top(int r) {
    return screen_square_y(r);
}

void pointer_event(GdkEventType type, int x, int y, guint button, guint modifiers) {
    // As the X server reports them: a motion and a release while the button is down say so.
    const guint held = button == 1   ? GDK_BUTTON1_MASK
                       : button == 2 ? GDK_BUTTON2_MASK
                                     : GDK_BUTTON3_MASK;
    GdkEvent* event = gdk_event_new(type);
    GdkWindow* window = GDK_WINDOW(g_object_ref(ui::board_area->window));
    if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = window;
        event->motion.send_event = TRUE;
        event->motion.time = GDK_CURRENT_TIME;
        event->motion.x = x;
        event->motion.y = y;
        event->motion.state = modifiers | held;
        event->motion.device = gdk_device_get_core_pointer();
    } else {
        event->button.window = window;
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = button;
        event->button.state = type == GDK_BUTTON_RELEASE ? modifiers | held : modifiers;
        event->button.device = gdk_device_get_core_pointer();
    }
    gtk_main_do_event(event);
    gdk_event_free(event);
    process_events();
}

void click_board(int x, int y, guint button, GdkEventType type) {
    pointer_event(type, x, y, button);
}

void click_square(int c, int r) {
    click_board(square_left(c) + 18, square_top(r) + 18);
}

GdkCursorType board_cursor() {
    GdkCursor* cursor = gdk_window_get_cursor(ui::board_area->window);
    return cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_X_CURSOR;
}

std::string run_while_serving(const std::string& command, int milliseconds) {
    gchar* argv[] = {const_cast<gchar*>("sh"), const_cast<gchar*>("-c"),
                     const_cast<gchar*>(command.c_str()), nullptr};
    GPid pid = 0;
    gint out = -1;
    if (!g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                  nullptr, nullptr, &pid, nullptr, &out, nullptr, nullptr))
        return "";
    fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
    std::string text;
    bool ended = false;
    auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    };
    wait_until(
        [&] {
            drain();
            int status = 0;
            ended = waitpid(pid, &status, WNOHANG) == pid;
            return ended;
        },
        milliseconds);
    drain();
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out);
    g_spawn_close_pid(pid);
    return text;
}

std::vector<GtkWidget*> windows_titled(const std::string& title) {
    std::vector<GtkWidget*> found;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        const gchar* t = gtk_window_get_title(GTK_WINDOW(w));
        if (t && title == t && gtk_widget_get_visible(w)) found.push_back(w);
    }
    g_list_free(all);
    return found;
}

GtkWidget* window_titled(const std::string& title) {
    std::vector<GtkWidget*> found = windows_titled(title);
    return found.empty() ? nullptr : found.front();
}

namespace {
void collect(GtkWidget* widget, GType type, std::vector<GtkWidget*>& out) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) out.push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* l = children; l; l = l->next) collect(GTK_WIDGET(l->data), type, out);
        g_list_free(children);
    }
    if (GTK_IS_MENU_ITEM(widget)) {
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget));
        if (submenu) collect(submenu, type, out);
    }
}
} // namespace

std::vector<GtkWidget*> descendants(GtkWidget* root, GType type) {
    std::vector<GtkWidget*> out;
    if (root) collect(root, type, out);
    return out;
}

std::vector<std::string> label_texts(GtkWidget* root) {
    std::vector<std::string> out;
    for (GtkWidget* w : descendants(root, GTK_TYPE_LABEL))
        out.push_back(gtk_label_get_text(GTK_LABEL(w)));
    return out;
}

GtkWidget* button_labelled(GtkWidget* root, const std::string& label) {
    for (GtkWidget* w : descendants(root, GTK_TYPE_BUTTON)) {
        const gchar* text = gtk_button_get_label(GTK_BUTTON(w));
        if (text && label == text) return w;
    }
    return nullptr;
}

void press(const std::string& window_title, const std::string& label) {
    GtkWidget* window = window_titled(window_title);
    ASSERT_NE(window, nullptr) << "no window \"" << window_title << "\"";
    GtkWidget* button = button_labelled(window, label);
    ASSERT_NE(button, nullptr) << "no button \"" << label << "\" in \"" << window_title << "\"";
    gtk_button_clicked(GTK_BUTTON(button));
    process_events();
}

GtkWidget* menu_item(const std::string& path) {
    for (GtkWidget* w : descendants(ui::main_window, GTK_TYPE_MENU_ITEM))
        if (path == gtk_widget_get_name(w)) return w;
    return nullptr;
}

Rgb foreground(GtkWidget* widget) {
    const GdkColor& c = gtk_widget_get_style(widget)->fg[GTK_STATE_NORMAL];
    return {c.red >> 8, c.green >> 8, c.blue >> 8};
}

ProgramFolder::ProgramFolder() {
    mkdir(program().c_str(), 0777);
    mkdir((program() + "/gifs").c_str(), 0777);
    for (const char* name : gif_image_names)
        test::write_file(program() + "/gifs/" + name, std::string("GIF89a ") + name);
    cwd_ = std::make_unique<test::WorkingDirectory>(program());
}

void ProgramFolder::write_readme(const std::string& text) const {
    test::write_file(program() + "/readme.txt", text);
}

void EditorTest::SetUp() {
    folder = std::make_unique<ProgramFolder>();
    test::reset_diagram_state();
    load_preferences();
    diagram.theme_index = 0;
    ui::build_main_window();
    g_signal_connect(ui::board_area, "configure_event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer n) -> gboolean {
                         ++*static_cast<int*>(n);
                         return FALSE;
                     }),
                     &configures);
    g_signal_connect_after(ui::board_area, "expose_event",
                           G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer n) -> gboolean {
                               ++*static_cast<int*>(n);
                               return FALSE;
                           }),
                           &exposes);
    ASSERT_TRUE(wait_until([this] { return ui::backing_pixmap && exposes > 0; }))
        << "the board was never shown";
}

void EditorTest::TearDown() {
    // Menus own popup windows of their own; only the top-level windows are destroyed here.
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) g_object_ref(l->data);
    for (GList* l = all; l; l = l->next)
        if (GTK_WINDOW(l->data)->type == GTK_WINDOW_TOPLEVEL)
            gtk_widget_destroy(GTK_WIDGET(l->data));
    for (GList* l = all; l; l = l->next) g_object_unref(l->data);
    g_list_free(all);
    process_events();
    install_window_link(nullptr);
    ui::main_window = nullptr;
    ui::board_area = nullptr;
    if (ui::backing_pixmap) g_object_unref(ui::backing_pixmap);
    ui::backing_pixmap = nullptr;
    for (GdkPixmap*& p : ui::square_images)
        if (p) g_object_unref(p), p = nullptr;
    for (GdkPixmap*& p : ui::label_images)
        if (p) g_object_unref(p), p = nullptr;
    ui::help_window_open = 0;
    folder.reset();
}

std::unique_ptr<Picture> EditorTest::board() const {
    return std::make_unique<Picture>(ui::backing_pixmap);
}

} // namespace gui
