// The board view: geometry of the pixmap, labels in both orientations, themes and images.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "assets/screen_art.h"
#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "core/theme.h"
#include "ui/main_window.h"
#include "ui/board_view.h"

#include <climits>
#include <string>

namespace {

using gui::BLACK;
using gui::EditorTest;
using gui::WHITE;

TEST_F(EditorTest, BackgroundFrameAndOnePixelLinesBetweenSquares) {
    clear_board();
    gui::process_events();
    auto view = board();
    // White left of and below the frame, around the labels.
    EXPECT_EQ(view->at(0, 0), WHITE);
    EXPECT_EQ(view->at(15, 303), WHITE);
    EXPECT_EQ(view->at(16, 304), WHITE);
    EXPECT_EQ(view->at(319, 321), WHITE);
    // The frame: 4 pixels left of and above the squares, 5 right of and below them.
    for (auto [x, y] :
         {std::pair{16, 0}, {19, 3}, {319, 0}, {315, 303}, {319, 303}, {16, 303}, {300, 300}})
        EXPECT_EQ(view->at(x, y), BLACK) << x << "," << y;
    // Between every two neighbouring squares a single black line, across and down.
    for (int c = 0; c < 7; ++c) {
        int gap = gui::square_left(c) + 36;
        EXPECT_EQ(view->at(gap, 150), BLACK) << "column gap " << c;
        EXPECT_NE(view->at(gap - 1, 150), BLACK) << "column gap " << c;
        EXPECT_NE(view->at(gap + 1, 150), BLACK) << "column gap " << c;
    }
    for (int r = 1; r < 8; ++r) {
        int gap = gui::square_top(r) + 36;
        EXPECT_EQ(view->at(150, gap), BLACK) << "row gap " << r;
        EXPECT_NE(view->at(150, gap - 1), BLACK) << "row gap " << r;
        EXPECT_NE(view->at(150, gap + 1), BLACK) << "row gap " << r;
    }
}

TEST_F(EditorTest, FlippedBoardShowsLabelsTheOtherWayRound) {
    flip_board();
    gui::process_events();
    auto view = board();
    for (int a = 0; a < 8; ++a) {
        gui::Picture rank(ui::label_images[a]);      // "1" at the top
        gui::Picture file(ui::label_images[15 - a]); // "h" at the left
        EXPECT_TRUE(view->shows(rank, 0, 14 + 37 * a)) << "rank label " << a;
        EXPECT_TRUE(view->shows(file, 32 + 37 * a, 305)) << "file label " << a;
    }
    // The black king stands on the bottom row, fourth from the left.
    gui::Picture king(ui::square_images[15]);
    EXPECT_TRUE(view->shows(king, gui::square_left(3), gui::square_top(0)));
}

// Each square image is its artwork with the square colour of the theme put in: light for odd
// codes, dark for even ones.
void expect_images_of_theme(int theme) {
    const gui::Rgb colours[2] = {gui::parse_colour(light_colour(theme)),
                                 gui::parse_colour(dark_colour(theme))};
    for (int code = 1; code <= 30; ++code) {
        const char* const* xpm = SQUARE_XPMS[(code - 1) / 2];
        gui::Picture image(ui::square_images[code]);
        ASSERT_EQ(image.width(), 36);
        ASSERT_EQ(image.height(), 36);
        int wrong = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                char key = xpm[4 + y][x];
                gui::Rgb want = key == ' ' ? colours[(code - 1) % 2] : key == '.' ? BLACK : WHITE;
                if (!(image.at(x, y) == want)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "theme " << theme << " code " << code;
    }
}

TEST_F(EditorTest, ColorsStepsThroughTheEightThemesAndLeavesThePaletteAlone) {
    GtkWidget* palette_eraser = nullptr;
    for (GtkWidget* b : gui::descendants(ui::main_window, GTK_TYPE_BUTTON)) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(b));
        GdkPixmap* shown = nullptr;
        if (GTK_IS_IMAGE(child)) gtk_image_get_pixmap(GTK_IMAGE(child), &shown, nullptr);
        if (shown && shown == ui::square_images[EMPTY_LIGHT]) palette_eraser = child;
    }
    ASSERT_NE(palette_eraser, nullptr);
    const gui::Rgb start_light = gui::parse_colour(light_colour(0));
    GtkWidget* main = ui::main_window;
    for (int press = 1; press <= 8; ++press) {
        gui::press("Veziroza: R.Dozudi 01 October 2006", "Colors");
        int theme = press % 8;
        EXPECT_EQ(diagram.theme_index, theme);
        auto view = board();
        // The empty squares a4 (light) and a5 (dark).
        EXPECT_EQ(view->at(gui::square_left(0) + 18, gui::square_top(3) + 18),
                  gui::parse_colour(light_colour(theme)));
        EXPECT_EQ(view->at(gui::square_left(0) + 18, gui::square_top(4) + 18),
                  gui::parse_colour(dark_colour(theme)));
        GdkPixmap* shown = nullptr;
        gtk_image_get_pixmap(GTK_IMAGE(palette_eraser), &shown, nullptr);
        EXPECT_EQ(gui::Picture(shown).at(18, 18), start_light) << "palette after press " << press;
        if (press == 3) expect_images_of_theme(3);
    }
    EXPECT_EQ(ui::main_window, main);
    expect_images_of_theme(0);
}

TEST_F(EditorTest, AThemeOutsideTheTableFallsBackInsteadOfReadingPastIt) {
    diagram.theme_index = 99; // only a damaged file could do this
    reload_piece_images();
    expect_images_of_theme(0);
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Colors");
    EXPECT_EQ(diagram.theme_index, 0);
}

TEST_F(EditorTest, RedrawsNeverCauseAnotherConfigure) {
    int before = configures;
    for (const char* button : {"Colors", "Flip\nBoard", "Typical\nPosition", "Empty\nBoard",
                               "Start\nPosition", "Colors"})
        gui::press("Veziroza: R.Dozudi 01 October 2006", button);
    gui::click_square(2, 3);
    gui::wait_until([] { return false; }, 200);
    EXPECT_EQ(configures, before);
    EXPECT_GT(exposes, 1);
}

TEST_F(EditorTest, MarkersShowOnTheSquaresOwnColour) {
    clear_board();
    test::set_code(diagram, 0, 0, 28); // dot on a1 (dark)
    test::set_code(diagram, 1, 0, 27); // dot on b1 (light)
    test::set_code(diagram, 2, 0, 30); // cross on c1 (dark)
    test::set_code(diagram, 3, 0, 29); // cross on d1 (light)
    board_view_redraw();
    auto view = board();
    for (int c = 0; c < 4; ++c) {
        gui::Picture image(ui::square_images[code_at_view(diagram, c, 0)]);
        EXPECT_TRUE(view->shows(image, gui::square_left(c), gui::square_top(0))) << c;
    }
}

TEST_F(EditorTest, StoredArrowsAreDrawnAndFlippedWithTheBoard) {
    clear_board();
    auto empty = board();
    set_typical_position();
    clear_board();
    test::add_arrow(diagram, {38, 281, 38, 22}); // a1 to a8
    board_view_redraw();
    auto drawn = board();
    // The head's strokes meet at the tip, a8; the shaft runs down the a-file.
    EXPECT_EQ(drawn->at(38 - 3, 22 + 6), BLACK);
    EXPECT_EQ(drawn->at(38 + 3, 22 + 6), BLACK);
    int black_on_shaft = 0;
    for (int y = 40; y < 270; ++y) black_on_shaft += drawn->at(38, y) == BLACK;
    EXPECT_GT(black_on_shaft, 50);
    EXPECT_LT(black_on_shaft, 230) << "the shaft is dashed";
    EXPECT_NE(empty->at(35, 28), BLACK);
    flip_board();
    auto flipped = board();
    // Turned with the board: the tip is now at the bottom right, the head pointing down.
    EXPECT_EQ(flipped->at(297 - 3, 281 - 6), BLACK);
    EXPECT_EQ(flipped->at(297 + 3, 281 - 6), BLACK);
    EXPECT_NE(flipped->at(35, 28), BLACK);
}

TEST_F(EditorTest, AStoredArrowThatIsNoArrowIsKeptButNotDrawn) {
    clear_board();
    auto empty = board();
    test::add_arrow(diagram, {38, 281, 149, 207});      // three right and two up
    test::add_arrow(diagram, {INT_MIN, 0, INT_MAX, 5}); // from a damaged file
    board_view_redraw();
    auto view = board();
    int differences = 0;
    for (int y = 0; y < 322; ++y)
        for (int x = 0; x < 320; ++x) differences += !(view->at(x, y) == empty->at(x, y));
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(test::arrow_count(diagram), 2);
}

} // namespace

namespace {

// The side to move shows as a disc in the white corner on the mover's side; everything else on
// the view stays where it was.
TEST_F(EditorTest, SideMarkStandsInTheCornerOnTheMoversSide) {
    set_typical_position();
    gui::process_events();
    struct Case {
        Side side;
        int flipped;
        int y; // top of the mark's 12-pixel box
        gui::Rgb centre;
    };
    const Case cases[] = {
        {::WHITE, 0, 307, WHITE},
        {::BLACK, 0, 1, BLACK},
        {::WHITE, 1, 1, WHITE},
        {::BLACK, 1, 307, BLACK},
    };
    for (const Case& c : cases) {
        if (diagram.flipped != c.flipped) {
            flip_board();
            gui::process_events();
        }
        const auto unmarked = board();
        diagram.side_to_move = c.side;
        ui::board_view_redraw(ui::board_area);
        gui::process_events();
        const auto marked = board();
        EXPECT_EQ(marked->at(8, c.y + 6), c.centre);
        EXPECT_EQ(marked->at(2, c.y + 6), BLACK) << "the disc's edge";
        EXPECT_EQ(marked->at(8, c.y == 1 ? 313 : 7), WHITE) << "the other corner";
        // Only the corner's 16 x 14 pixels differ.
        for (int y = 0; y < marked->height(); ++y)
            for (int x = 16; x < marked->width(); ++x)
                ASSERT_EQ(marked->at(x, y), unmarked->at(x, y)) << x << "," << y;
        diagram.side_to_move = NO_SIDE;
        ui::board_view_redraw(ui::board_area);
        gui::process_events();
    }
}

} // namespace
