#include "core/diagram.h"

#include "core/board_geometry.h"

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
