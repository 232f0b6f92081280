// FEN records: the piece-placement field read into chess squares, and a board written back as
// one. Pure functions; the board is the view board of the given orientation.
#pragma once

#include "core/types.h"

#include <array>
#include <cstddef>
#include <string>

// Piece kind of each chess square (0 = empty), index = file + 8 * (rank - 1), file 0 = a.
using ChessSquares = std::array<int, 64>;

struct FenReading {
    bool ok = false;
    ChessSquares kinds{};
    std::string error;  // what is wrong, when not ok
    std::size_t at = 0; // 0-based character of the text where it is wrong
    // The other fields, when the record has them.
    SideToMove side = NO_SIDE;
    std::string castling, en_passant; // as written; empty when absent
    int halfmove_clock = 0, fullmove_number = 1;
};

// Reads a whole FEN record or just its piece-placement field.
FenReading read_fen(const std::string& text);

// An empty board with the pieces on their view squares for the orientation.
Board board_of_chess_squares(const ChessSquares& kinds, int flipped);

// The piece-placement field of the board seen from White's side; markers count as empty squares.
std::string fen_placement(const Board& board, int flipped);
