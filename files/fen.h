// FEN records: the piece-placement field read into chess squares, and squares written back as
// one. Pure functions.
#pragma once

#include "core/diagram.h"

#include <array>
#include <cstddef>
#include <string>

// Piece kind of each chess square (0 = empty), index = square_at(file, rank).
using ChessSquares = Squares;

struct FenReading {
    bool ok = false;
    ChessSquares kinds{};
    std::string error;  // what is wrong, when not ok
    std::size_t at = 0; // 0-based character of the text where it is wrong
    // The other fields, when the record has them.
    Side side = NO_SIDE;
    std::string castling, en_passant; // as written; empty when absent
    int halfmove_clock = 0, fullmove_number = 1;
};

// Reads a whole FEN record or just its piece-placement field.
FenReading read_fen(const std::string& text);

// The piece-placement field of the squares; markers count as empty squares.
std::string fen_placement(const Squares& squares);
