// The board sizes of View: today's board, and the same layout 1.5 and 2 times as large drawn
// from the vector pieces; clicks, drags, arrows and the palette follow the size.
#include "tests/ui/gui_support.h"

#include "core/board_geometry.h"
#include "core/theme.h"
#include "files/preferences.h"
#include "ui/editor_state.h"
#include "ui/board_editing.h"
#include "ui/board_view.h"
#include "ui/large_board.h"
#include "ui/main_window.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using gui::EditorTest;

const char* const SIZE_ITEMS[BOARD_SIZE_COUNT] = {"/View/Normal Board", "/View/Large Board (1.5x)",
                                                  "/View/Double Board (2x)"};

class BoardSize : public EditorTest {
  protected:
    void TearDown() override {
        board_size = 0;
        EditorTest::TearDown();
    }
    // Picks the size in the View menu, as a user does, and waits for the board to be drawn at it.
    void choose(int size) {
        GtkWidget* item = gui::menu_item(SIZE_ITEMS[size]);
        ASSERT_NE(item, nullptr);
        gtk_menu_item_activate(GTK_MENU_ITEM(item));
        const int width = int(std::lround(SCREEN_AREA_WIDTH * BOARD_SCALES[size]));
        ASSERT_TRUE(gui::wait_until([&] {
            int w = 0, h = 0;
            if (ui::backing_pixmap) gdk_drawable_get_size(ui::backing_pixmap, &w, &h);
            return w == width && ui::board_area->allocation.width == width;
        })) << "board size "
            << size;
        gui::process_events();
    }
    // Board-view pixel of today's pixel v at the chosen size: the middle of what it became.
    static int at(double v) { return int(std::floor((v + 0.5) * ui::board_scale())); }
    // A press and release of the first button at the view's pixel (x, y).
    static void pointer(GdkEventType type, int x, int y, guint button = 1) {
        gui::pointer_event(type, x, y, button);
    }
    static void click(int x, int y) {
        pointer(GDK_BUTTON_PRESS, x, y);
        pointer(GDK_BUTTON_RELEASE, x, y);
    }
    static gui::Rgb rgb(const std::string& hex) { return gui::parse_colour(hex); }
};

TEST_F(BoardSize, EachSizeShowsTodaysLayoutInProportionAndTodaysSizeKeepsItsPixels) {
    set_typical_position();
    ui::board_view_redraw(ui::board_area);
    gui::process_events();
    const std::unique_ptr<gui::Picture> today = board();
    struct Case {
        int size;
        int width, height, palette_side;
    };
    const Case cases[] = {{1, 480, 483, 54}, {2, 640, 644, 72}, {0, 320, 322, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        choose(c.size);
        EXPECT_TRUE(gtk_check_menu_item_get_active(
            GTK_CHECK_MENU_ITEM(gui::menu_item(SIZE_ITEMS[c.size]))));
        const std::unique_ptr<gui::Picture> shown = board();
        EXPECT_EQ(shown->width(), c.width);
        EXPECT_EQ(shown->height(), c.height);
        // The palette's images at the size.
        for (GtkWidget* image : gui::descendants(ui::main_window, GTK_TYPE_IMAGE)) {
            GdkPixmap* pixmap = nullptr;
            gtk_image_get_pixmap(GTK_IMAGE(image), &pixmap, nullptr);
            ASSERT_NE(pixmap, nullptr);
            int w = 0, h = 0;
            gdk_drawable_get_size(pixmap, &w, &h);
            EXPECT_EQ(w, c.palette_side);
        }
        if (c.size == 0) {
            EXPECT_TRUE(shown->shows(*today, 0, 0)) << "today's board changed its pixels";
            continue;
        }
        // Frame, squares, labels and pieces where today's view has them, scaled.
        EXPECT_EQ(shown->at(at(17), at(2)), gui::BLACK) << "frame";
        EXPECT_EQ(shown->at(at(8), at(screen_square_y(3) + 2)), gui::WHITE) << "label margin";
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                const std::string colour = is_light(col, row) ? light_colour(0) : dark_colour(0);
                // A square's top-left corner shows its colour under any piece.
                EXPECT_EQ(shown->at(at(screen_square_x(col) + 1), at(screen_square_y(row) + 1)),
                          rgb(colour))
                    << col << "," << row;
            }
        // The gap between two squares stays black.
        EXPECT_EQ(shown->at(at(screen_square_x(1) - 1), at(screen_square_y(4) + 18)), gui::BLACK);
        // Ink of a piece and of a label.
        auto ink_in = [&](int x0, int y0, int side) {
            int dark = 0;
            for (int y = at(y0); y < at(y0 + side); ++y)
                for (int x = at(x0); x < at(x0 + side); ++x) dark += shown->at(x, y) == gui::BLACK;
            return dark;
        };
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row)
                if (kind_at_view(diagram, col, row) != 0) {
                    EXPECT_GT(
                        ink_in(screen_square_x(col), screen_square_y(row), SCREEN_SQUARE_SIZE), 20)
                        << "piece at " << col << "," << row;
                }
        EXPECT_GT(ink_in(0, screen_square_y(0) + 10, 16), 5) << "rank label 1";
        EXPECT_GT(ink_in(screen_square_x(0) + 12, 305, 16), 5) << "file label a";
    }
}

TEST_F(BoardSize, TheSizeIsKeptInThePreferencesAndTheNextStartShowsIt) {
    const std::string prefs = folder->program() + "/prefs.txt";
    const std::string today = test::read_file(prefs);
    choose(2);
    EXPECT_EQ(test::read_file(prefs), today + "2X             <==BOARD SIZE :1X, 1.5X, 2X\n");
    choose(1);
    EXPECT_EQ(test::read_file(prefs), today + "1.5X           <==BOARD SIZE :1X, 1.5X, 2X\n");
    // Today's size writes the file as it always was.
    choose(0);
    EXPECT_EQ(test::read_file(prefs), today);

    // A start with the line shows the larger board at once, palette and all.
    test::write_file(prefs, today + "2X             <==BOARD SIZE :1X, 1.5X, 2X\n");
    gtk_widget_destroy(ui::main_window);
    gui::process_events();
    ui::main_window = nullptr;
    ui::board_area = nullptr;
    g_object_unref(ui::backing_pixmap);
    ui::backing_pixmap = nullptr;
    load_preferences();
    EXPECT_EQ(board_size, 2);
    ui::build_main_window();
    ASSERT_TRUE(gui::wait_until([] {
        int w = 0, h = 0;
        if (ui::backing_pixmap) gdk_drawable_get_size(ui::backing_pixmap, &w, &h);
        return w == 640 && h == 644;
    }));
    EXPECT_TRUE(gtk_check_menu_item_get_active(
        GTK_CHECK_MENU_ITEM(gui::menu_item("/View/Double Board (2x)"))));
    GtkWidget* image = gui::descendants(ui::main_window, GTK_TYPE_IMAGE).at(0);
    GdkPixmap* pixmap = nullptr;
    gtk_image_get_pixmap(GTK_IMAGE(image), &pixmap, nullptr);
    int w = 0, h = 0;
    gdk_drawable_get_size(pixmap, &w, &h);
    EXPECT_EQ(w, 72);
}

int square_named(const char* name) {
    return square_at(name[0] - 'a', name[1] - '0');
}

TEST_F(BoardSize, ClicksDragsAndArrowsAtTwiceTheSizeActOnTheSquareUnderThePointer) {
    clear_board();
    choose(2);
    // The white knight of the palette, then a click in the middle of each square and at its
    // corners, at twice today's pixels: today's pixels there would be off the board or on
    // another square.
    ui::on_palette_clicked(nullptr, GINT_TO_POINTER(11));
    struct Click {
        const char* square;
        int dx, dy; // from the square's top-left corner, in today's pixels
    };
    const Click clicks[] = {{"a1", 18, 18}, {"e4", 18, 18}, {"h8", 18, 18},
                            {"h1", 35, 35}, {"c6", 0, 0},   {"f3", 35, 0}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.square);
        const int sq = square_named(c.square);
        const int col = view_column(file_of(sq), diagram.flipped);
        const int row = view_row(rank_of(sq), diagram.flipped);
        click(at(screen_square_x(col) + c.dx), at(screen_square_y(row) + c.dy));
        EXPECT_EQ(diagram.squares[sq], WHITE_KNIGHT);
    }
    EXPECT_EQ(std::count(diagram.squares.begin(), diagram.squares.end(), WHITE_KNIGHT), 6);

    // Dragged from e4 to d5 with the button held.
    const int x1 = at(square_centre_x(4)), y1 = at(square_centre_y(3));
    const int x2 = at(square_centre_x(3)), y2 = at(square_centre_y(4));
    pointer(GDK_BUTTON_PRESS, x1, y1);
    for (int i = 1; i <= 4; ++i)
        pointer(GDK_MOTION_NOTIFY, x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4);
    pointer(GDK_BUTTON_RELEASE, x2, y2);
    EXPECT_EQ(diagram.squares[square_named("e4")], NO_KIND);
    EXPECT_EQ(diagram.squares[square_named("d5")], WHITE_KNIGHT);

    // An arrow from b2 to b7, drawn at the size: its middle is black on b4.
    ui::on_arrow_clicked(nullptr, nullptr);
    click(at(square_centre_x(1)), at(square_centre_y(1)));
    click(at(square_centre_x(1)), at(square_centre_y(6)));
    ASSERT_EQ(diagram.arrows.size(), 1u);
    EXPECT_EQ(diagram.arrows[0].from, square_named("b2"));
    EXPECT_EQ(diagram.arrows[0].to, square_named("b7"));
    // Right Button Marks: a right click on g7 highlights it, a right drag from g2 to g4 draws
    // a green arrow.
    ui::set_right_button_marks(true);
    const int gx = at(square_centre_x(6));
    pointer(GDK_BUTTON_PRESS, gx, at(square_centre_y(6)), 3);
    pointer(GDK_BUTTON_RELEASE, gx, at(square_centre_y(6)), 3);
    EXPECT_EQ(highlight_at(diagram, square_named("g7")), MarkColour::GREEN);
    pointer(GDK_BUTTON_PRESS, gx, at(square_centre_y(1)), 3);
    pointer(GDK_MOTION_NOTIFY, gx, at(square_centre_y(2)), 3);
    pointer(GDK_MOTION_NOTIFY, gx, at(square_centre_y(3)), 3);
    pointer(GDK_BUTTON_RELEASE, gx, at(square_centre_y(3)), 3);
    ui::set_right_button_marks(false);
    ASSERT_EQ(diagram.arrows.size(), 2u);
    EXPECT_EQ(diagram.arrows[1].from, square_named("g2"));
    EXPECT_EQ(diagram.arrows[1].to, square_named("g4"));
    EXPECT_EQ(diagram.arrows[1].colour, MarkColour::GREEN);

    const std::unique_ptr<gui::Picture> shown = board();
    // The highlight is drawn in the tinted colour the normal view gives it.
    EXPECT_EQ(shown->at(at(screen_square_x(6) + 1), at(screen_square_y(6) + 1)),
              rgb(ui::screen_square_colour(6, 6)));
    EXPECT_NE(rgb(ui::screen_square_colour(6, 6)),
              rgb(is_light(6, 6) ? light_colour(0) : dark_colour(0)));
    int black = 0;
    for (int y = at(screen_square_y(3)); y < at(screen_square_y(3) + 36); ++y)
        black += shown->at(at(square_centre_x(1)), y) == gui::BLACK;
    EXPECT_GT(black, 10);
}

} // namespace
