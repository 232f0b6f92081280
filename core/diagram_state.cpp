#include "core/diagram_state.h"

#include "core/board_geometry.h"
#include "core/window_link.h"

#include <utility>

DiagramState diagram;

namespace {

// The opening array by chess square, unflipped: rows are ranks 1, 2, 7, 8; columns files a..h.
constexpr int START_RANKS[4] = {1, 2, 7, 8};
constexpr SquareCode START_CODES[4][8] = {
    {8, 11, 10, 5, 4, 9, 12, 7},
    {13, 14, 13, 14, 13, 14, 13, 14},
    {26, 25, 26, 25, 26, 25, 26, 25},
    {19, 24, 21, 18, 15, 22, 23, 20},
};

struct PlacedCode {
    const char* square;
    SquareCode code;
};

constexpr PlacedCode TYPICAL_POSITION[] = {
    {"a1", 18}, {"g1", 22}, {"a2", 13}, {"c2", 13}, {"e2", 3},  {"d3", 13}, {"g4", 13}, {"b5", 25},
    {"d5", 11}, {"e5", 14}, {"h5", 13}, {"a6", 23}, {"d6", 10}, {"f6", 24}, {"a7", 26}, {"d7", 25},
    {"f7", 25}, {"g7", 12}, {"h7", 25}, {"a8", 19}, {"c8", 21}, {"d8", 16}, {"h8", 20},
};

constexpr Arrow TYPICAL_ARROW = {149, 96, 186, 59}; // d6 to e7, unflipped

void put_on_chess_square(int file, int rank, SquareCode code) {
    int c = view_column(file, diagram.flipped);
    int r = view_row(rank, diagram.flipped);
    diagram.board[square_index(c, r)] = code;
}

Arrow flipped_arrow(const Arrow& a) {
    return {FLIP_SUM_X - a.x1, FLIP_SUM_Y - a.y1, FLIP_SUM_X - a.x2, FLIP_SUM_Y - a.y2};
}

} // namespace

void empty_all_squares() {
    diagram.board = empty_board();
}

void set_start_position() {
    empty_all_squares();
    for (int i = 0; i < 4; ++i)
        for (int file = 0; file < 8; ++file)
            put_on_chess_square(file, START_RANKS[i], START_CODES[i][file]);
}

void reset_to_start_position() {
    diagram.arrow_count = 0;
    set_start_position();
    board_view_redraw();
}

void clear_board() {
    empty_all_squares();
    diagram.arrow_count = 0;
    board_view_redraw();
}

void set_typical_position() {
    empty_all_squares();
    for (const PlacedCode& p : TYPICAL_POSITION)
        put_on_chess_square(p.square[0] - 'a', p.square[1] - '0', p.code);
    diagram.arrows[0] = diagram.flipped ? flipped_arrow(TYPICAL_ARROW) : TYPICAL_ARROW;
    diagram.arrow_count = 1;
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
