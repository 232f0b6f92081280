// What a diagram file holds, as one value: the document the readers fill and the writers write.
#pragma once

#include "core/types.h"

struct Diagram {
    Board board{};
    ArrowList arrows{};
    int arrow_count = 0; // records 0 .. arrow_count - 1 are in use; never above MAX_ARROWS
    int flipped = 0;     // 1: seen from Black's side
    int theme_index = 0;
    PictureSize picture_size = MEDIUM;
    int show_coordinates = 0; // the file's "Coords:" line
    SideToMove side_to_move = NO_SIDE;
};

// Every square with its empty code.
Board empty_board();
// The opening array, and the typical position of the board command with its one arrow, each
// for the orientation.
Board start_board(int flipped);
Board typical_board(int flipped);
Arrow typical_arrow(int flipped);
// The arrow turned by 180 degrees with the board.
Arrow flipped_arrow(const Arrow& arrow);

// Equal when everything in use is equal; arrow records past arrow_count do not count.
bool operator==(const Diagram& a, const Diagram& b);
inline bool operator!=(const Diagram& a, const Diagram& b) {
    return !(a == b);
}
