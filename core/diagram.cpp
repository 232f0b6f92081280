/*
 * Builds the two stock boards, answers what a diagram shows at a view square, and carries out the
 * editing commands. Each command takes its diagram by value and returns the changed copy, so the
 * caller's own stays as it was until the result is assigned. View lookups go through view_square,
 * which turns column and row into a chess square by the orientation. Commands that replace the
 * whole board end in with_squares, which also drops the FEN state of the old pieces.
 */
#include "core/diagram.h"

#include "core/board_geometry.h"

#include <algorithm>

namespace {

// The opening array: ranks 1, 2, 7, 8, files a..h.
constexpr int START_RANKS[4] = {1, 2, 7, 8};
// Row i belongs to rank START_RANKS[i], so the two tables must keep the same order.
constexpr int START_KINDS[4][8] = {
    {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN, WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT,
     WHITE_ROOK},
    {WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN,
     WHITE_PAWN},
    {BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN,
     BLACK_PAWN},
    {BLACK_ROOK, BLACK_KNIGHT, BLACK_BISHOP, BLACK_QUEEN, BLACK_KING, BLACK_BISHOP, BLACK_KNIGHT,
     BLACK_ROOK},
};

struct PlacedKind {
    const char* square;
    int kind;
};

constexpr PlacedKind TYPICAL_POSITION[] = {
    {"a1", BLACK_QUEEN},  {"g1", BLACK_BISHOP}, {"a2", WHITE_PAWN}, {"c2", WHITE_PAWN},
    {"e2", WHITE_KING},   {"d3", WHITE_PAWN},   {"g4", WHITE_PAWN}, {"b5", BLACK_PAWN},
    {"d5", WHITE_KNIGHT}, {"e5", WHITE_PAWN},   {"h5", WHITE_PAWN}, {"a6", BLACK_KNIGHT},
    {"d6", WHITE_BISHOP}, {"f6", BLACK_KNIGHT}, {"a7", BLACK_PAWN}, {"d7", BLACK_PAWN},
    {"f7", BLACK_PAWN},   {"g7", WHITE_KNIGHT}, {"h7", BLACK_PAWN}, {"a8", BLACK_ROOK},
    {"c8", BLACK_BISHOP}, {"d8", BLACK_KING},   {"h8", BLACK_ROOK}};

} // namespace

bool operator==(const FenState& a, const FenState& b) {
    return a.known == b.known && a.side == b.side && a.castling == b.castling &&
           a.en_passant == b.en_passant && a.halfmove_clock == b.halfmove_clock &&
           a.fullmove_number == b.fullmove_number;
}

// Value-initialised, so ranks 3 to 6, which the loop never visits, stay 0.
Squares start_squares() {
    Squares squares{};
    for (int i = 0; i < 4; ++i)
        for (int file = 0; file < 8; ++file)
            squares[square_at(file, START_RANKS[i])] = START_KINDS[i][file];
    return squares;
}

Squares typical_squares() {
    Squares squares{};
    // Files count from 0 and ranks from 1: "d6" gives square_at(3, 6).
    for (const PlacedKind& p : TYPICAL_POSITION)
        squares[square_at(p.square[0] - 'a', p.square[1] - '0')] = p.kind;
    return squares;
}

Arrow typical_arrow() {
    return {square_at(3, 6), square_at(4, 7), MarkColour::DEFAULT, std::nullopt}; // d6 to e7
}

int view_square(int c, int r, int flipped) {
    return square_at(chess_file(c, flipped), chess_rank(r, flipped));
}

int kind_at_view(const Diagram& d, int c, int r) {
    return d.squares[view_square(c, r, d.flipped)];
}

// Dots and crosses pass the range test as pieces do; any other kind gets the empty code. Both
// codes are asked for with the view's c and r, not the chess square.
SquareCode code_at_view(const Diagram& d, int c, int r) {
    const int kind = kind_at_view(d, c, r);
    return kind >= WHITE_KING && kind <= CROSS ? code_for(kind, c, r) : empty_code(c, r);
}

MarkColour highlight_at(const Diagram& d, int square) {
    for (const Highlight& h : d.highlights)
        if (h.square == square) return h.colour;
    return MarkColour::DEFAULT;
}

// A stored FEN side counts only while fen.known is set; the final White covers a diagram with no
// side from either source.
Side fen_side(const Diagram& d) {
    if (d.side_to_move == WHITE || d.side_to_move == BLACK) return d.side_to_move;
    if (d.fen.known && (d.fen.side == WHITE || d.fen.side == BLACK)) return d.fen.side;
    return WHITE;
}

bool operator==(const Diagram& a, const Diagram& b) {
    return a.squares == b.squares && a.arrows == b.arrows && a.highlights == b.highlights &&
           a.flipped == b.flipped && a.theme_index == b.theme_index &&
           a.picture_size == b.picture_size && a.show_coordinates == b.show_coordinates &&
           a.side_to_move == b.side_to_move && a.fen == b.fen;
}

// Placing NO_KIND on an empty square leaves it empty, as both branches then give NO_KIND. The FEN
// state is not touched here, unlike in with_squares.
Diagram toggled_kind(Diagram d, int square, int kind) {
    if (!is_square(square)) return d;
    int& there = d.squares[std::size_t(square)];
    there = there == kind ? NO_KIND : kind;
    return d;
}

Diagram toggled_arrow(Diagram d, const Arrow& arrow, int limit) {
    // The exact match must be tried first: an equal arrow is removed, so the loop below meets only
    // arrows that differ in some way.
    auto same = std::find(d.arrows.begin(), d.arrows.end(), arrow);
    if (same != d.arrows.end()) {
        d.arrows.erase(same);
        return d;
    }
    // The same squares in another colour: the arrow takes the new colour.
    for (Arrow& a : d.arrows)
        if (a.from == arrow.from && a.to == arrow.to && !a.points && !arrow.points) {
            // Recolouring adds nothing to the list, so it works at the limit too. With a limit of
            // 2 and two arrows, a new colour for one of them is accepted, but a third pair of
            // squares is ignored.
            a.colour = arrow.colour;
            return d;
        }
    if (static_cast<int>(d.arrows.size()) < limit) d.arrows.push_back(arrow);
    return d;
}

Diagram toggled_highlight(Diagram d, int square, MarkColour colour) {
    // DEFAULT is what highlight_at returns for an unmarked square, so it may not be stored as a
    // highlight.
    if (!is_square(square) || colour == MarkColour::DEFAULT) return d;
    for (auto h = d.highlights.begin(); h != d.highlights.end(); ++h)
        if (h->square == square) {
            if (h->colour == colour)
                d.highlights.erase(h);
            else
                h->colour = colour;
            // Returning at once matters after the erase, which invalidates h; it also suffices,
            // since a square has at most one highlight.
            return d;
        }
    d.highlights.push_back({square, colour});
    return d;
}

Diagram flipped_view(Diagram d) {
    // Swaps 0 and 1, the two values flipped may hold.
    d.flipped = 1 - d.flipped;
    return d;
}

Diagram with_squares(Diagram d, const Squares& squares) {
    d.squares = squares;
    // Castling, en passant and counters described the old placement, so they return to their
    // defaults with known false.
    d.fen = FenState{};
    return d;
}

Diagram start_position(Diagram d) {
    d.arrows.clear();
    d.highlights.clear();
    d.side_to_move = WHITE;
    return with_squares(d, start_squares());
}

Diagram cleared_board(Diagram d) {
    d.arrows.clear();
    d.highlights.clear();
    d.side_to_move = NO_SIDE;
    return with_squares(d, Squares{});
}

Diagram typical_position(Diagram d) {
    d.arrows = {typical_arrow()};
    d.highlights.clear();
    d.side_to_move = NO_SIDE;
    return with_squares(d, typical_squares());
}
