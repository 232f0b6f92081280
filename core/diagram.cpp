#include "core/diagram.h"

#include "core/board_geometry.h"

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

void put_on_chess_square(Board& board, int flipped, int file, int rank, SquareCode code) {
    board[square_index(view_column(file, flipped), view_row(rank, flipped))] = code;
}

} // namespace

Board start_board(int flipped) {
    Board board = empty_board();
    for (int i = 0; i < 4; ++i)
        for (int file = 0; file < 8; ++file)
            put_on_chess_square(board, flipped, file, START_RANKS[i], START_CODES[i][file]);
    return board;
}

Board typical_board(int flipped) {
    Board board = empty_board();
    for (const PlacedCode& p : TYPICAL_POSITION)
        put_on_chess_square(board, flipped, p.square[0] - 'a', p.square[1] - '0', p.code);
    return board;
}

Arrow typical_arrow(int flipped) {
    return flipped ? flipped_arrow(TYPICAL_ARROW) : TYPICAL_ARROW;
}

Arrow flipped_arrow(const Arrow& a) {
    return {FLIP_SUM_X - a.x1, FLIP_SUM_Y - a.y1, FLIP_SUM_X - a.x2, FLIP_SUM_Y - a.y2};
}

Board empty_board() {
    Board board{};
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) board[square_index(c, r)] = empty_code(c, r);
    return board;
}

bool operator==(const Diagram& a, const Diagram& b) {
    if (a.board != b.board || a.arrow_count != b.arrow_count || a.flipped != b.flipped ||
        a.theme_index != b.theme_index || a.picture_size != b.picture_size ||
        a.show_coordinates != b.show_coordinates || a.side_to_move != b.side_to_move)
        return false;
    for (int i = 0; i < a.arrow_count && i < MAX_ARROWS; ++i)
        if (a.arrows[i] != b.arrows[i]) return false;
    return true;
}
