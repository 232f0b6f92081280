// The rules of chess as far as reading games needs them: a position with side to move,
// castling rights and en passant square, its legal moves, and the position after a move.
#pragma once

#include "core/types.h"

#include <array>
#include <cstdint>

namespace chess {

// The document's side type; the rules never meet NO_SIDE.
using ::BLACK;
using ::Side;
using ::WHITE;

// Castling rights, one bit each.
enum Castling { WHITE_SHORT = 1, WHITE_LONG = 2, BLACK_SHORT = 4, BLACK_LONG = 8 };

// Squares as the document numbers them.
using ::file_of;
using ::NO_SQUARE;
using ::rank_of;
using ::square_at;

// Piece kinds are the PieceKind values WHITE_KING .. BLACK_PAWN; 0 is an empty square.
constexpr bool is_white(int kind) {
    return kind >= WHITE_KING && kind <= WHITE_PAWN;
}
constexpr bool is_black(int kind) {
    return kind >= BLACK_KING && kind <= BLACK_PAWN;
}
constexpr Side side_of(int kind) {
    return is_white(kind) ? WHITE : BLACK;
}
// The piece type of a kind as its white kind: WHITE_KING .. WHITE_PAWN.
constexpr int type_of(int kind) {
    return is_black(kind) ? kind - 6 : kind;
}
// The kind of a piece type (a white kind) for a side.
constexpr int kind_for(int type, Side side) {
    return side == WHITE ? type : type + 6;
}

struct Position {
    std::array<std::int8_t, 64> squares{}; // kind on each chess square
    Side side = WHITE;
    int castling = 0;           // Castling bits
    int en_passant = NO_SQUARE; // the square a pawn skipped on the last move
    int halfmove_clock = 0;
    int fullmove_number = 1;

    bool operator==(const Position& other) const {
        return squares == other.squares && side == other.side && castling == other.castling &&
               en_passant == other.en_passant;
    }
};

struct Move {
    std::uint8_t from = 0, to = 0;
    std::uint8_t promotion = 0; // the piece type promoted to (WHITE_QUEEN .. WHITE_KNIGHT), or 0
    bool operator==(const Move& other) const {
        return from == other.from && to == other.to && promotion == other.promotion;
    }
};

// Enough for any position: the most legal moves known in one position is 218.
struct MoveList {
    std::array<Move, 256> moves;
    int size = 0;
    const Move* begin() const { return moves.data(); }
    const Move* end() const { return moves.data() + size; }
    void push(Move move) { moves[size++] = move; }
};

Position start_position();

// Castling rights a set-up position can have: each king and rook on its start square.
int castling_from_placement(const Position& position);

// Whether the side's king stands attacked (false when it has no king).
bool in_check(const Position& position, Side side);
bool is_attacked(const Position& position, int square, Side by);

// Every move of the side to move by the piece rules, its own king's safety not yet checked.
void pseudo_legal_moves(const Position& position, MoveList& list);
// The pseudo-legal moves of the side to move's pieces of one type (a white kind) that end on
// the square; for the king, castling to the square too. Far quicker than all moves.
void moves_to(const Position& position, int to, int type, MoveList& list);
// Whether a pseudo-legal move leaves the mover's king safe.
bool is_legal(const Position& position, Move move);
void legal_moves(const Position& position, MoveList& list);

// The position after a pseudo-legal move, with side, castling rights, en passant square and
// the move counters brought up to date.
Position after(const Position& position, Move move);

// Counts the leaf nodes of the legal move tree to the given depth.
std::uint64_t perft(const Position& position, int depth);

} // namespace chess
