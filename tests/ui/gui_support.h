// The editor's real window on the virtual display, driven from inside the test process:
// events go to the real widgets, pictures are read back from the real pixmaps and windows.
#pragma once

#include "tests/support/test_support.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ui/editor_state.h"
#include "tests/support/diagram_view.h"

namespace gui {

// Runs the toolkit until nothing is pending.
void process_events();
// Runs the toolkit until the condition holds or the time is up; returns the condition.
bool wait_until(const std::function<bool()>& condition, int milliseconds = 3000);

// Runs a shell command while the toolkit keeps running, so that this process can serve the
// clipboard to it; returns what it printed.
std::string run_while_serving(const std::string& command, int milliseconds = 5000);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
Rgb parse_colour(const std::string& text); // "#RRGGBB"
constexpr Rgb BLACK = {0, 0, 0};
constexpr Rgb WHITE = {255, 255, 255};

// The pixels of a drawable (pixmap or window), read once.
class Picture {
  public:
    Picture(GdkDrawable* drawable, int x, int y, int width, int height);
    explicit Picture(GdkDrawable* drawable); // the whole drawable
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Rgb at(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }
    // True when the area at (x, y) shows `other` pixel for pixel.
    bool shows(const Picture& other, int x, int y) const;

  private:
    GdkPixbuf* pixbuf_ = nullptr;
    int width_ = 0, height_ = 0;
};

// Board-view pixel positions of the square in view column c and view row r.
int square_left(int c);
int square_top(int r);

// Sends a pointer event to the board area at board-view pixel (x, y): a press or a release of
// `button`, or a motion with it held, with `modifiers` (Shift, Alt) held as well.
void pointer_event(GdkEventType type, int x, int y, guint button = 1, guint modifiers = 0);
// Sends a mouse press to the board area at board-view pixel (x, y).
void click_board(int x, int y, guint button = 1, GdkEventType type = GDK_BUTTON_PRESS);
void click_square(int c, int r);
// The cursor type of the board area's window (GDK_CURSOR_IS_PIXMAP for the palette shapes).
GdkCursorType board_cursor();

// The visible top-level windows with this title.
std::vector<GtkWidget*> windows_titled(const std::string& title);
GtkWidget* window_titled(const std::string& title); // the newest one, or nullptr
// Widgets below `root` of the given type, in the order of the widget tree.
std::vector<GtkWidget*> descendants(GtkWidget* root, GType type);
std::vector<std::string> label_texts(GtkWidget* root);
// The button, check button or radio button below `root` whose label reads `label`.
GtkWidget* button_labelled(GtkWidget* root, const std::string& label);
// Clicks the button with this label in the window with this title; fails the test if absent.
void press(const std::string& window_title, const std::string& label);
// The menu item made for a path such as "/File/Save".
GtkWidget* menu_item(const std::string& path);
// The foreground colour of a widget's style in the normal state.
Rgb foreground(GtkWidget* widget);

// A program folder with a stand-in image set (each image holds its own name), the working
// directory while the object lives; the output folder is made beside it by the first save.
class ProgramFolder {
  public:
    ProgramFolder();
    std::string program() const { return root.file("veziroza"); }
    std::string output(const std::string& name) const {
        return root.file("ChessPositions/" + name);
    }
    void write_readme(const std::string& text) const;

    test::TempDir root;

  private:
    std::unique_ptr<test::WorkingDirectory> cwd_;
};

// The editor's main window built as start-up builds it, in a fresh program folder, with the
// default preferences and theme 0; torn down again after the test.
class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The backing pixmap as it is now.
    std::unique_ptr<Picture> board() const;
    std::unique_ptr<ProgramFolder> folder;
    int configures = 0;
    int exposes = 0;
};

} // namespace gui
