// FEN records: the piece-placement field read into chess squares, and the diagram's board
// written back as one.
#pragma once

#include <array>
#include <string>

// Piece kind of each chess square (0 = empty), index = file + 8 * (rank - 1), file 0 = a.
using ChessSquares = std::array<int, 64>;

struct FenReading {
    bool ok = false;
    ChessSquares kinds{};
    std::string error;  // what is wrong, when not ok
    std::size_t at = 0; // 0-based character of the text where it is wrong
};

// Reads a whole FEN record or just its piece-placement field.
FenReading read_fen(const std::string& text);

// Empties the board and the arrows, then puts the pieces on their view squares for the
// current orientation.
void put_on_diagram(const ChessSquares& kinds);

// The piece-placement field of the diagram's board seen from White's side; markers count as
// empty squares.
std::string fen_placement_of_diagram();
