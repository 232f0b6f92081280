#include "core/diagram_state.h"

#include "core/board_geometry.h"
#include "core/window_link.h"

#include <utility>

DiagramState diagram;

void empty_all_squares() {
    diagram.board = empty_board();
}

void set_start_position() {
    diagram.board = start_board(diagram.flipped);
}

// The start position is White to move, an empty board has no side to move, and the typical
// position shows none, as it always has.
void reset_to_start_position() {
    diagram.arrow_count = 0;
    diagram.side_to_move = WHITE_TO_MOVE;
    set_start_position();
    board_view_redraw();
}

void clear_board() {
    empty_all_squares();
    diagram.arrow_count = 0;
    diagram.side_to_move = NO_SIDE;
    board_view_redraw();
}

void set_typical_position() {
    diagram.board = typical_board(diagram.flipped);
    diagram.arrows[0] = typical_arrow(diagram.flipped);
    diagram.arrow_count = 1;
    diagram.side_to_move = NO_SIDE;
    board_view_redraw();
}

void flip_board() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            std::swap(diagram.board[square_index(c, r)], diagram.board[square_index(7 - c, 7 - r)]);
    for (int i = 0; i < diagram.arrow_count; ++i)
        diagram.arrows[i] = flipped_arrow(diagram.arrows[i]);
    diagram.flipped = 1 - diagram.flipped;
    board_view_redraw();
}
