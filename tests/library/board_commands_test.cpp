#include "core/board_geometry.h"
#include "core/diagram_state.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

SquareCode at(const char* square) {
    int file = square[0] - 'a', rank = square[1] - '0';
    return diagram
        .board[square_index(view_column(file, diagram.flipped), view_row(rank, diagram.flipped))];
}

void expect_parity_invariant() {
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            SquareCode code = diagram.board[square_index(c, r)];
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
    diagram.arrow_count = 3;
    reset_to_start_position();
    const SquareCode bottom_row[8] = {20, 23, 22, 15, 18, 21, 24, 19};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(diagram.board[square_index(c, 0)], bottom_row[c]);
    EXPECT_EQ(diagram.arrow_count, 0);
    EXPECT_EQ(diagram.flipped, 1);
    EXPECT_EQ(link.redraws, 1);
}

TEST_F(BoardCommands, EmptyBoardKeepsOrientationAndSettings) {
    diagram.flipped = 1;
    diagram.theme_index = 5;
    diagram.picture_size = LARGE;
    diagram.edit_mode = ARROW_END;
    diagram.arrow_count = 4;
    clear_board();
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) EXPECT_EQ(diagram.board[square_index(c, r)], empty_code(c, r));
    EXPECT_EQ(diagram.arrow_count, 0);
    EXPECT_EQ(diagram.flipped, 1);
    EXPECT_EQ(diagram.theme_index, 5);
    EXPECT_EQ(diagram.picture_size, LARGE);
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
}

TEST_F(BoardCommands, TypicalPositionHasOneArrowInEitherOrientation) {
    diagram.arrow_count = 7;
    set_typical_position();
    EXPECT_EQ(diagram.arrow_count, 1);
    EXPECT_EQ(diagram.arrows[0], (Arrow{149, 96, 186, 59}));
    EXPECT_EQ(at("e2"), 3);
    EXPECT_EQ(at("d8"), 16);
    expect_parity_invariant();

    diagram.flipped = 1;
    set_typical_position();
    EXPECT_EQ(diagram.arrows[0], (Arrow{186, 207, 149, 244}));
    EXPECT_EQ(at("e2"), 3);
    EXPECT_EQ(at("h8"), 20);
    expect_parity_invariant();
}

TEST_F(BoardCommands, FlipTurnsBoardAndStoredArrowsButNotAPendingStart) {
    set_typical_position();
    Board before = diagram.board;
    diagram.arrows[1] = {0, 0, 10, 10}; // off-centre points, as a file may hold
    diagram.arrow_count = 2;
    diagram.arrows[2] = {38, 22, 0, 0}; // pending start in the first free record
    flip_board();
    EXPECT_EQ(diagram.flipped, 1);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(diagram.board[i], before[63 - i]);
    EXPECT_EQ(diagram.arrows[0], (Arrow{186, 207, 149, 244}));
    EXPECT_EQ(diagram.arrows[1], (Arrow{335, 303, 325, 293}));
    EXPECT_EQ(diagram.arrows[2], (Arrow{38, 22, 0, 0}));
    expect_parity_invariant();

    flip_board();
    EXPECT_EQ(diagram.board, before);
    EXPECT_EQ(diagram.arrows[1], (Arrow{0, 0, 10, 10}));
    EXPECT_EQ(diagram.flipped, 0);
}

} // namespace
