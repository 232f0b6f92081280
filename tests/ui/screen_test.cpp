// What the board area's window shows: the backing pixmap after each change, and the arrow
// start mark that lives only on the screen.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/main_window.h"
#include "ui/board_view.h"

namespace {

using gui::BLACK;
using gui::EditorTest;
using gui::WHITE;

std::unique_ptr<gui::Picture> screen() {
    gdk_display_sync(gdk_display_get_default());
    return std::make_unique<gui::Picture>(ui::board_area->window, 0, 0, 320, 322);
}

// The window has caught up with the pixmap.
bool window_shows_pixmap() {
    gui::Picture pixmap(ui::backing_pixmap);
    return screen()->shows(pixmap, 0, 0);
}

TEST_F(EditorTest, EveryChangeReachesTheScreen) {
    ASSERT_TRUE(gui::wait_until(window_shows_pixmap));
    gui::click_square(4, 3); // a placement
    ASSERT_TRUE(gui::wait_until(window_shows_pixmap));
    EXPECT_EQ(code_at_view(diagram, 4, 3), 3);
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Colors"); // a full redraw
    ASSERT_TRUE(gui::wait_until(window_shows_pixmap));
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Arrow");
    gui::click_square(4, 1);
    gui::click_square(4, 3); // an arrow end
    ASSERT_EQ(test::arrow_count(diagram), 1);
    ASSERT_TRUE(gui::wait_until(window_shows_pixmap));
}

TEST_F(EditorTest, TheArrowStartIsMarkedOnTheScreenUntilTheNextRepaint) {
    clear_board();
    gui::process_events();
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Arrow");
    gui::click_square(2, 2); // c3: centre (112, 207)
    auto marked = screen();
    const int x = 112, y = 207;
    EXPECT_EQ(marked->at(x, y), WHITE) << "white dot";
    EXPECT_EQ(marked->at(x + 4, y), WHITE);
    EXPECT_EQ(marked->at(x + 7, y), BLACK) << "black ring";
    EXPECT_EQ(marked->at(x, y - 7), BLACK);
    EXPECT_EQ(marked->at(x - 8, y), WHITE) << "thin white ring";
    // Not in the pixmap: the square there is still plain.
    EXPECT_NE(gui::Picture(ui::backing_pixmap).at(x, y), WHITE);
    // An end that makes no arrow repaints all the same: the mark goes, the start stays.
    gui::click_square(5, 3);
    ASSERT_EQ(diagram.edit_mode, ARROW_END);
    ASSERT_TRUE(gui::wait_until(window_shows_pixmap));
    EXPECT_NE(screen()->at(x, y), WHITE);
    gui::click_square(2, 4);
    EXPECT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{112, 207, 112, 133}));
}

} // namespace

namespace {

// Around the dot and its rings the start mark has a wide ring of its own colour edged in
// black, which shows on a white piece as on any square.
TEST_F(EditorTest, TheArrowStartMarkShowsOnAWhitePiece) {
    reset_to_start_position();
    gui::process_events();
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Arrow");
    gui::click_square(4, 0); // the white king on e1: centre (186, 281)
    auto marked = screen();
    const int x = 186, y = 281;
    const gui::Rgb ring = gui::parse_colour("#E0109B");
    for (auto [dx, dy] : {std::pair{11, 0}, {-11, 0}, {0, 11}, {0, -11}})
        EXPECT_EQ(marked->at(x + dx, y + dy), ring) << dx << "," << dy;
    EXPECT_EQ(marked->at(x + 13, y), BLACK);
    EXPECT_EQ(marked->at(x, y), WHITE);
}

} // namespace
