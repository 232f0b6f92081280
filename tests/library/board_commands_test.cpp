/*
 * Checks the commands that fill, empty or turn the whole board, all working on the global diagram.
 * The fixture resets that diagram before each test; a test then sets the orientation it needs,
 * runs a command and reads the result through view coordinates. Arrow points are compared as
 * pixels of the view, so they change when the board turns, while the stored squares and arrows do
 * not.
 */
#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "tests/support/diagram_view.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Finds a chess square in the current view. For "e4" the file becomes 4, counted from zero, while
// the rank stays 4, counted from one; both go through diagram.flipped, so a name means the same
// square in either orientation.
SquareCode at(const char* square) {
    int file = square[0] - 'a', rank = square[1] - '0';
    return code_at_view(diagram, view_column(file, diagram.flipped),
                        view_row(rank, diagram.flipped));
}

// A code tells the piece and the colour of its square together: odd on light squares, even on dark
// ones. The white king is 4 on e1 and 3 on e2.
void expect_parity_invariant() {
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            SquareCode code = code_at_view(diagram, c, r);
            ASSERT_GE(code, 1);
            ASSERT_LE(code, 30);
            EXPECT_EQ(code % 2 == 1, is_light(c, r)) << "column " << c << " row " << r;
        }
}

class BoardCommands : public ::testing::Test {
  protected:
    void SetUp() override { test::reset_diagram_state(); }
    test::RecordingLink link;
};

TEST_F(BoardCommands, StartPositionByChessSquareInBothOrientations) {
    for (int flipped : {0, 1}) {
        diagram.flipped = flipped;
        set_start_position();
        EXPECT_EQ(at("a1"), 8);
        EXPECT_EQ(at("d1"), 5);
        EXPECT_EQ(at("e1"), 4);
        EXPECT_EQ(at("h1"), 7);
        EXPECT_EQ(at("e8"), 15);
        EXPECT_EQ(at("d8"), 18);
        EXPECT_EQ(at("a7"), 26);
        EXPECT_EQ(at("e4"), EMPTY_LIGHT);
        EXPECT_EQ(at("d4"), EMPTY_DARK);
        expect_parity_invariant();
    }
}

TEST_F(BoardCommands, FlippedStartShowsBlackAtTheBottom) {
    diagram.flipped = 1;
    diagram.arrows.resize(3);
    reset_to_start_position();
    // Row 0 is the bottom of the view, and its column 0 is h8 on a flipped board, so the codes run
    // from the h8 rook to the a8 rook.
    const SquareCode bottom_row[8] = {20, 23, 22, 15, 18, 21, 24, 19};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(code_at_view(diagram, c, 0), bottom_row[c]);
    EXPECT_EQ(test::arrow_count(diagram), 0);
    EXPECT_EQ(diagram.flipped, 1);
    EXPECT_EQ(link.redraws, 1);
}

TEST_F(BoardCommands, EmptyBoardKeepsOrientationAndSettings) {
    diagram.flipped = 1;
    diagram.theme_index = 5;
    diagram.picture_size = LARGE;
    diagram.edit_mode = ARROW_END;
    diagram.arrows.resize(4);
    clear_board();
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) EXPECT_EQ(code_at_view(diagram, c, r), empty_code(c, r));
    EXPECT_EQ(test::arrow_count(diagram), 0);
    EXPECT_EQ(diagram.flipped, 1);
    EXPECT_EQ(diagram.theme_index, 5);
    EXPECT_EQ(diagram.picture_size, LARGE);
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
}

TEST_F(BoardCommands, TypicalPositionHasOneArrowInEitherOrientation) {
    // Seven arrows beforehand show that the command replaces the list instead of adding to it.
    diagram.arrows.resize(7);
    set_typical_position();
    EXPECT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{149, 96, 186, 59}));
    EXPECT_EQ(at("e2"), 3);
    EXPECT_EQ(at("d8"), 16);
    expect_parity_invariant();

    diagram.flipped = 1;
    set_typical_position();
    // The same arrow, d6 to e7, after a half turn: each x becomes 335 - x and each y becomes 303 -
    // y, so 149, 96 turns into 186, 207.
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{186, 207, 149, 244}));
    EXPECT_EQ(at("e2"), 3);
    EXPECT_EQ(at("h8"), 20);
    expect_parity_invariant();
}

TEST_F(BoardCommands, FlipTurnsBoardAndStoredArrows) {
    set_typical_position();
    SquareCode before[64];
    for (int i = 0; i < 64; ++i) before[i] = code_at_view(diagram, i / 8, i % 8);
    test::add_arrow(diagram, {0, 0, 10, 10}); // off-centre points, as a file may hold
    const Diagram document = diagram;
    flip_board();
    EXPECT_EQ(diagram.flipped, 1);
    // Index i is column * 8 + row, so 63 - i is the square with both column and row mirrored,
    // which is a half turn.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(code_at_view(diagram, i / 8, i % 8), before[63 - i]);
    EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{186, 207, 149, 244}));
    EXPECT_EQ(test::arrow_points(diagram, 1), (ArrowPoints{335, 303, 325, 293}));
    expect_parity_invariant();
    // The pieces and arrows stay on their chess squares: only the view changed.
    EXPECT_EQ(diagram.squares, document.squares);
    EXPECT_EQ(diagram.arrows, document.arrows);

    flip_board();
    EXPECT_TRUE(static_cast<const Diagram&>(diagram) == document);
    EXPECT_EQ(test::arrow_points(diagram, 1), (ArrowPoints{0, 0, 10, 10}));
    EXPECT_EQ(diagram.flipped, 0);
}

} // namespace
