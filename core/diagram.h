// What a diagram is, as one value, in chess terms: the document the readers fill, the editing
// commands change and the writers draw. How it looks on a screen is the view's business.
#pragma once

#include "core/types.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The kind on each chess square (NO_KIND, a piece, DOT or CROSS), index = square_at(file, rank).
using Squares = std::array<int, 64>;

// The points of an arrow as a diagram file held them, in the pixels of the unflipped board
// view; kept only when they are not the centres of the arrow's squares, so such a file writes
// back as it was read.
struct ArrowPoints {
    int x1, y1, x2, y2;
};
inline bool operator==(const ArrowPoints& a, const ArrowPoints& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

struct Arrow {
    int from = NO_SQUARE,
        to = NO_SQUARE; // chess squares; NO_SQUARE only for file points off the board
    MarkColour colour = MarkColour::DEFAULT;
    std::optional<ArrowPoints> points;
};
inline bool operator==(const Arrow& a, const Arrow& b) {
    return a.from == b.from && a.to == b.to && a.colour == b.colour && a.points == b.points;
}
inline bool operator!=(const Arrow& a, const Arrow& b) {
    return !(a == b);
}

// "e4" for the square.
inline std::string square_name(int square) {
    return {static_cast<char>('a' + file_of(square)), static_cast<char>('0' + rank_of(square))};
}

// The colour of a letter of MARK_COLOUR_LETTERS; DEFAULT for any other.
inline MarkColour mark_colour_of_letter(char letter) {
    for (int i = 1; i < MARK_COLOUR_COUNT; ++i)
        if (MARK_COLOUR_LETTERS[i] == letter) return static_cast<MarkColour>(i);
    return MarkColour::DEFAULT;
}

// A square marked in colour, drawn under its piece.
struct Highlight {
    int square;
    MarkColour colour; // never DEFAULT
};
inline bool operator==(const Highlight& a, const Highlight& b) {
    return a.square == b.square && a.colour == b.colour;
}

// What a FEN carries beyond the placement and the side shown: kept as it came in, so that a
// FEN in is the FEN out. When not known, castling goes by where the kings and rooks stand and
// the rest is "- 0 1".
struct FenState {
    bool known = false;
    Side side = NO_SIDE; // the side to move of the FEN, shown or not
    int castling = 0;    // the Castling bits of core/chess.h
    int en_passant = NO_SQUARE;
    int halfmove_clock = 0;
    int fullmove_number = 1;
};
bool operator==(const FenState& a, const FenState& b);

struct Diagram {
    Squares squares{};
    std::vector<Arrow> arrows;         // at most MAX_ARROWS
    std::vector<Highlight> highlights; // at most one per square
    int flipped = 0;                   // the view: 1 seen from Black's side
    int theme_index = 0;
    PictureSize picture_size = MEDIUM;
    int show_coordinates = 0;    // the file's "Coords:" line
    Side side_to_move = NO_SIDE; // shown beside the board; NO_SIDE shows none
    FenState fen;

    int at(int file, int rank) const { return squares[square_at(file, rank)]; }
};

// Equal when everything in it is equal.
bool operator==(const Diagram& a, const Diagram& b);
inline bool operator!=(const Diagram& a, const Diagram& b) {
    return !(a == b);
}

// The opening array, and the typical position of the board command (its one arrow is
// typical_arrow()).
Squares start_squares();
Squares typical_squares();
Arrow typical_arrow();

// The view of a document: the kind and the square code shown at view square (column c, row r)
// of its orientation, and the chess square there.
int view_square(int c, int r, int flipped);
int kind_at_view(const Diagram& d, int c, int r);
SquareCode code_at_view(const Diagram& d, int c, int r);
// The colour a square is highlighted in; DEFAULT when it is not.
MarkColour highlight_at(const Diagram& d, int square);

// The side that a FEN of the diagram names: the one shown, else the one a FEN gave, else White.
Side fen_side(const Diagram& d);

// Editing commands: pure functions of a document.
// Puts the kind on the square, or empties the square when the kind is there already.
Diagram toggled_kind(Diagram d, int square, int kind);
// Adds the arrow, or takes it away when an equal one is there; unchanged when the list is full
// (at `limit` arrows).
Diagram toggled_arrow(Diagram d, const Arrow& arrow, int limit = MAX_DRAWN_ARROWS);
// Highlights the square in the colour, or takes the highlight away when it has that colour.
Diagram toggled_highlight(Diagram d, int square, MarkColour colour);
// The other orientation; the pieces and marks stay on their squares.
Diagram flipped_view(Diagram d);
// The board commands. Each sets the pieces anew, so what a FEN brought with the old ones goes;
// the view and the settings stay. The start position is White to move; an empty board and the
// typical position (with its one arrow) show no side.
Diagram with_squares(Diagram d, const Squares& squares);
Diagram start_position(Diagram d);
Diagram cleared_board(Diagram d);
Diagram typical_position(Diagram d);
