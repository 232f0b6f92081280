#include "core/diagram_state.h"

#include "core/window_link.h"

DiagramState diagram;

namespace {

// A board command sets the pieces anew: what a FEN brought with the old ones goes.
void set_squares(const Squares& squares) {
    diagram.squares = squares;
    diagram.fen = FenState{};
}

} // namespace

void empty_all_squares() {
    set_squares(Squares{});
}

void set_start_position() {
    set_squares(start_squares());
}

// The start position is White to move, an empty board has no side to move, and the typical
// position shows none, as it always has.
void reset_to_start_position() {
    diagram.arrows.clear();
    diagram.highlights.clear();
    diagram.side_to_move = WHITE;
    set_start_position();
    board_view_redraw();
}

void clear_board() {
    empty_all_squares();
    diagram.arrows.clear();
    diagram.highlights.clear();
    diagram.side_to_move = NO_SIDE;
    board_view_redraw();
}

void set_typical_position() {
    set_squares(typical_squares());
    diagram.arrows = {typical_arrow()};
    diagram.highlights.clear();
    diagram.side_to_move = NO_SIDE;
    board_view_redraw();
}

void flip_board() {
    static_cast<Diagram&>(diagram) = flipped_view(diagram);
    board_view_redraw();
}
