// A chess position as a full FEN record: placement, side to move, castling rights, en passant
// square and the two move counters.
#pragma once

#include "core/chess.h"

#include <string>

struct PositionReading {
    bool ok = false;
    chess::Position position;
    bool side_given = false; // the record has its second field
    std::string error;       // what is wrong, when not ok
    std::size_t at = 0;      // 0-based character of the text where it is wrong
};

// Reads a full record or the placement alone; a missing field takes its usual value (White
// to move, castling as the kings and rooks stand, no en passant, "0 1").
PositionReading read_position_fen(const std::string& text);

// The six fields; castling from the position's rights, en passant only when a capture there
// is legal.
std::string write_position_fen(const chess::Position& position);
