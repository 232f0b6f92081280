// Editing with the mouse: placement and removal, the square under the pointer, the pointer
// shapes, and arrow mode with its limits.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/board_view.h"
#include "ui/board_editing.h"
#include "ui/main_window.h"

namespace {

using gui::BLACK;
using gui::EditorTest;

const char MAIN[] = "Veziroza: R.Dozudi 01 October 2006";

void choose(SquareCode code) {
    ui::on_palette_clicked(nullptr, GINT_TO_POINTER(code));
}

bool pending_start_is(int c, int r) {
    int pc = -1, pr = -1;
    return ui::pending_arrow_start(&pc, &pr) && pc == c && pr == r;
}

int centre_x(int c) {
    return square_centre_x(c);
}
int centre_y(int r) {
    return square_centre_y(r);
}

class Editing : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        clear_board();
        gui::process_events();
    }
    SquareCode at(int c, int r) const { return code_at_view(diagram, c, r); }
    bool shows_code(int c, int r) const {
        gui::Picture image(ui::square_images[at(c, r)]);
        return board()->shows(image, gui::square_left(c), gui::square_top(r));
    }
    void arrow_mode() { gui::press(MAIN, "Arrow"); }
    void draw_arrow(int c1, int r1, int c2, int r2) {
        gui::click_square(c1, r1);
        gui::click_square(c2, r2);
    }
};

TEST_F(Editing, ClickPlacesAgainRemovesAnotherPieceReplaces) {
    gui::click_square(4, 3); // e4, light
    EXPECT_EQ(at(4, 3), 3);
    EXPECT_TRUE(shows_code(4, 3));
    gui::click_square(4, 3);
    EXPECT_EQ(at(4, 3), EMPTY_LIGHT);
    EXPECT_TRUE(shows_code(4, 3));
    gui::click_square(4, 3);
    choose(15);
    gui::click_square(4, 3);
    EXPECT_EQ(at(4, 3), 15);
    EXPECT_TRUE(shows_code(4, 3));
    // On a dark square the dark variant goes in; the eraser empties anything.
    gui::click_square(3, 3);
    EXPECT_EQ(at(3, 3), 16);
    EXPECT_TRUE(shows_code(3, 3));
    choose(1);
    gui::click_square(3, 3);
    gui::click_square(4, 3);
    EXPECT_EQ(at(3, 3), EMPTY_DARK);
    EXPECT_EQ(at(4, 3), EMPTY_LIGHT);
    gui::click_square(4, 3); // the eraser on an empty square leaves it empty
    EXPECT_EQ(at(4, 3), EMPTY_LIGHT);
}

// On the frame a click picks the nearest square; off the frame, on the labels or the
// side-to-move mark, it edits nothing (c = -1).
TEST_F(Editing, ThePointerPicksTheSquareWithClamping) {
    struct Case {
        int x, y;
        int c, r;
        const char* where;
    };
    const Case cases[] = {
        {0, 0, -1, 0, "top left corner of the area, where Black's side-to-move mark stands"},
        {319, 321, -1, 0, "bottom right corner, below the frame"},
        {56, 100, 0, 5, "the line between a and b: the square to its left"},
        {100, 40, 2, 7, "the line between rows 8 and 7: the square above"},
        {5, 150, -1, 0, "the label margin on the left"},
        {8, 313, -1, 0, "White's side-to-move mark"},
        {15, 150, -1, 0, "the last pixel column left of the frame"},
        {16, 150, 0, 4, "the frame's first pixel column"},
        {150, 315, -1, 0, "the file labels below the board"},
        {150, 303, 3, 0, "the frame's last pixel row"},
        {318, 150, 7, 4, "the right frame"},
        {150, 1, 3, 7, "the top frame"},
        {20, 4, 0, 7, "first pixel of a8"},
        {55, 39, 0, 7, "last pixel of a8"},
    };
    for (const Case& k : cases) {
        clear_board();
        choose(27); // a dot shows on either colour
        gui::click_board(k.x, k.y);
        int placed = 0;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                if (kind_of(at(c, r)) == DOT) {
                    ++placed;
                    EXPECT_EQ(c, k.c) << k.where;
                    EXPECT_EQ(r, k.r) << k.where;
                }
        EXPECT_EQ(placed, k.c < 0 ? 0 : 1) << k.where;
    }
    // In arrow mode too: a click on a label neither starts nor ends an arrow.
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Arrow");
    gui::click_board(5, 150);
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    gui::click_square(0, 0);
    gui::click_board(150, 315);
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
    EXPECT_EQ(test::arrow_count(diagram), 0);
}

TEST_F(Editing, EveryButtonAndEveryPressEventActs) {
    gui::click_board(centre_x(0), centre_y(1), 3); // right button
    EXPECT_EQ(at(0, 1), 3);
    gui::click_board(centre_x(0), centre_y(1), 2); // middle button
    EXPECT_EQ(at(0, 1), EMPTY_LIGHT);
    // A fast double click: two presses and a double-press event.
    gui::click_board(centre_x(2), centre_y(1));
    gui::click_board(centre_x(2), centre_y(1));
    gui::click_board(centre_x(2), centre_y(1), 1, GDK_2BUTTON_PRESS);
    EXPECT_EQ(at(2, 1), 3);
}

TEST_F(Editing, AcrossSquareChangeHidesAStoredArrowOnlyThere) {
    test::add_arrow(diagram, {38, 281, 38, 22});
    board_view_redraw();
    gui::process_events();
    choose(1);
    gui::click_square(0, 3); // the eraser on a4, under the shaft
    auto view = board();
    int black_in_a4 = 0;
    for (int y = gui::square_top(3); y < gui::square_top(3) + 36; ++y)
        black_in_a4 += view->at(38, y) == BLACK;
    EXPECT_EQ(black_in_a4, 0);
    int black_in_a5 = 0;
    for (int y = gui::square_top(4); y < gui::square_top(4) + 36; ++y)
        black_in_a5 += view->at(38, y) == BLACK;
    EXPECT_GT(black_in_a5, 0);
}

// Walks the mode table: each step is an action, then the expected mode and pointer.
TEST_F(Editing, ArrowModeFollowsItsStateTableWithItsPointers) {
    EXPECT_EQ(gui::board_cursor(), GDK_CURSOR_IS_PIXMAP); // the palette shape at start-up
    arrow_mode();
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(gui::board_cursor(), GDK_IRON_CROSS);
    gui::click_square(0, 0);
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
    EXPECT_EQ(gui::board_cursor(), GDK_PENCIL);
    EXPECT_TRUE(pending_start_is(0, 0));
    EXPECT_EQ(test::arrow_count(diagram), 0);
    gui::click_square(0, 0); // the same square: no arrow, still waiting
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
    EXPECT_EQ(gui::board_cursor(), GDK_PENCIL);
    gui::click_square(3, 2); // three right and two up: no arrow
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
    EXPECT_EQ(test::arrow_count(diagram), 0);
    gui::click_square(1, 2); // a knight's jump from the same start
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(gui::board_cursor(), GDK_IRON_CROSS);
    ASSERT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{38, 281, 75, 207}));
    EXPECT_EQ(code_at_view(diagram, 1, 2), EMPTY_LIGHT) << "arrow clicks place nothing";
    gui::click_square(4, 4);
    arrow_mode(); // "Arrow" while an end is awaited: off, start dropped
    EXPECT_EQ(diagram.edit_mode, PIECES);
    EXPECT_EQ(gui::board_cursor(), GDK_CURSOR_IS_PIXMAP);
    arrow_mode();
    gui::click_square(4, 4);
    choose(5); // a palette button leaves arrow mode from anywhere
    EXPECT_EQ(diagram.edit_mode, PIECES);
    EXPECT_EQ(diagram.selected_code, 5);
    EXPECT_EQ(gui::board_cursor(), GDK_CURSOR_IS_PIXMAP);
    EXPECT_EQ(test::arrow_count(diagram), 1);
}

TEST_F(Editing, DrawingAnArrowAgainDeletesItTheReverseIsAnother) {
    arrow_mode();
    draw_arrow(4, 1, 4, 3); // e2 to e4
    auto one = board();
    EXPECT_EQ(one->at(centre_x(4) - 3, centre_y(3) + 6), BLACK); // the V at e4
    draw_arrow(4, 3, 4, 1);                                      // the reverse
    EXPECT_EQ(test::arrow_count(diagram), 2);
    draw_arrow(6, 0, 5, 2); // g1 to f3
    EXPECT_EQ(test::arrow_count(diagram), 3);
    draw_arrow(4, 1, 4, 3); // e2 to e4 again: removed, the others move down
    ASSERT_EQ(test::arrow_count(diagram), 2);
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{186, 170, 186, 244}));
    EXPECT_EQ(test::arrow_points(diagram, 1), (ArrowPoints{260, 281, 223, 207}));
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(gui::board_cursor(), GDK_IRON_CROSS);
    // The view was redrawn without it: no head at e4 any more, one at e2.
    auto view = board();
    EXPECT_NE(view->at(centre_x(4) - 3, centre_y(3) + 6), BLACK);
    EXPECT_EQ(view->at(centre_x(4) - 3, centre_y(1) - 6), BLACK);
}

TEST_F(Editing, AtThirtyOneArrowsAClickPlacesInstead) {
    for (int i = 0; i < 31; ++i) test::add_arrow(diagram, {38, 22 + i, 75, 22 + i});
    arrow_mode();
    gui::click_square(2, 2);
    EXPECT_EQ(test::arrow_count(diagram), 31);
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(gui::board_cursor(), GDK_IRON_CROSS);
    EXPECT_EQ(at(2, 2), 4);
    // With thirty, the thirty-first can still be drawn, and then the limit holds.
    diagram.arrows.resize(30);
    draw_arrow(0, 0, 7, 7);
    EXPECT_EQ(test::arrow_count(diagram), 31);
    gui::click_square(0, 0);
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(at(0, 0), 4);
}

TEST_F(Editing, AListThatChangedUnderAPendingStartDropsTheStart) {
    arrow_mode();
    gui::click_square(0, 0);
    ASSERT_EQ(diagram.edit_mode, ARROW_END);
    set_typical_position(); // one arrow now: the record the start was in is the list's
    gui::process_events();
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(gui::board_cursor(), GDK_IRON_CROSS);
    gui::click_square(0, 1);
    gui::click_square(0, 3);
    EXPECT_EQ(test::arrow_count(diagram), 2);
    EXPECT_EQ(test::arrow_points(diagram, 1), (ArrowPoints{38, 244, 38, 170}));
}

TEST_F(Editing, AnEndClickWithAFullListWritesNothingPastIt) {
    arrow_mode();
    gui::click_square(0, 0);
    ASSERT_EQ(diagram.edit_mode, ARROW_END);
    // A file filled all 32 records while the end was awaited, without a repaint.
    for (int i = 0; i < MAX_ARROWS; ++i) test::add_arrow(diagram, {38, 22, 38, 59 + i});
    gui::click_square(0, 7);
    EXPECT_EQ(test::arrow_count(diagram), MAX_ARROWS);
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    for (int i = 0; i < MAX_ARROWS; ++i)
        EXPECT_EQ(test::arrow_points(diagram, i), (ArrowPoints{38, 22, 38, 59 + i}));
    gui::click_square(1, 1); // arrow mode at the limit: placement
    EXPECT_EQ(at(1, 1), 4);
}

TEST_F(Editing, FlipWhileAStartIsPendingTurnsTheArrowsButNotTheStart) {
    set_typical_position();
    arrow_mode();
    gui::click_square(0, 0);
    flip_board();
    gui::process_events();
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{186, 207, 149, 244}));
    EXPECT_EQ(test::arrow_count(diagram), 1);
    EXPECT_TRUE(pending_start_is(0, 0));
    gui::click_square(0, 2);
    EXPECT_EQ(test::arrow_count(diagram), 2);
    EXPECT_EQ(test::arrow_points(diagram, 1), (ArrowPoints{38, 281, 38, 207}));
}

} // namespace

namespace {

// What is current shows on the buttons: the palette choice pressed, "Arrow" pressed in arrow
// mode, whichever way the choice or the mode changed.
TEST_F(Editing, TheCurrentChoiceAndArrowModeShowPressed) {
    std::vector<std::pair<GtkWidget*, SquareCode>> palette;
    const SquareCode order[] = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 1, 27, 29};
    for (GtkWidget* b : gui::descendants(ui::main_window, GTK_TYPE_TOGGLE_BUTTON))
        if (GTK_IS_IMAGE(gtk_bin_get_child(GTK_BIN(b))))
            palette.emplace_back(b, order[palette.size()]);
    ASSERT_EQ(palette.size(), 15u);
    GtkWidget* arrow = gui::button_labelled(ui::main_window, "Arrow");
    ASSERT_TRUE(GTK_IS_TOGGLE_BUTTON(arrow));
    auto expect_shown = [&](SquareCode chosen, bool arrow_mode, const char* when) {
        for (const auto& [button, code] : palette)
            EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)), code == chosen)
                << when << ": palette " << code;
        EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(arrow)), arrow_mode) << when;
    };
    expect_shown(3, false, "at start-up");
    gtk_button_clicked(GTK_BUTTON(palette[7].first)); // the black queen
    expect_shown(17, false, "after a palette button");
    gtk_button_clicked(GTK_BUTTON(palette[7].first)); // again: it stays the choice
    expect_shown(17, false, "after the same button again");
    EXPECT_EQ(diagram.selected_code, 17);
    arrow_mode();
    expect_shown(17, true, "in arrow mode");
    gui::click_square(1, 1);
    expect_shown(17, true, "waiting for the end");
    arrow_mode();
    expect_shown(17, false, "arrow mode off");
    EXPECT_EQ(diagram.edit_mode, PIECES);
    arrow_mode();
    gtk_button_clicked(GTK_BUTTON(palette[12].first)); // the eraser leaves arrow mode
    expect_shown(1, false, "a palette button in arrow mode");
    EXPECT_EQ(diagram.edit_mode, PIECES);
}

} // namespace
