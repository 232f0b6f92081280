/*
 * Converts between FEN text and chess::Position. Reading lets read_fen split the text, then
 * narrows its fields to what the placement and side to move can support, while writing rebuilds
 * the six fields from a position. The two are not exact inverses, since unusable castling rights
 * are dropped on reading and an en passant square no pawn can take on is dropped on writing.
 */
#include "files/position_fen.h"

#include "files/fen.h"

#include <cstring>

namespace {

// The index is the bit number both ways: 'k' at index 1 stands for 1 << 1 = 2.
constexpr const char CASTLING_LETTERS[] = "KQkq"; // in the order of the Castling bits

} // namespace

PositionReading read_position_fen(const std::string& text) {
    PositionReading reading;
    const FenReading fen = read_fen(text);
    if (!fen.ok) {
        reading.error = fen.error;
        reading.at = fen.at;
        return reading;
    }
    chess::Position& p = reading.position;
    for (int square = 0; square < 64; ++square)
        p.squares[square] = static_cast<std::int8_t>(fen.kinds[square]);
    // A text without a side reads as White to move, so this flag is the only sign that White was
    // assumed.
    reading.side_given = fen.side != NO_SIDE;
    p.side = fen.side == BLACK ? BLACK : WHITE;
    if (fen.castling.empty()) {
        p.castling = chess::castling_from_placement(p);
    } else {
        // Files of a Chess960 record give no rights here; a right without its king and rook
        // at home could not be used.
        for (char c : fen.castling)
            if (const char* letter = c ? std::strchr(CASTLING_LETTERS, c) : nullptr)
                p.castling |= 1 << (letter - CASTLING_LETTERS);
        p.castling &= chess::castling_from_placement(p);
    }
    // The square lies behind the pawn that just advanced two ranks: with Black to move "e3" gives
    // file 4, rank 3, while with White to move it is ignored.
    const int ep_rank = p.side == chess::WHITE ? 6 : 3;
    if (fen.en_passant.size() == 2 && fen.en_passant[1] - '0' == ep_rank)
        p.en_passant = chess::square_at(fen.en_passant[0] - 'a', ep_rank);
    p.halfmove_clock = fen.halfmove_clock;
    p.fullmove_number = fen.fullmove_number;
    reading.ok = true;
    return reading;
}

std::string write_position_fen(const chess::Position& p) {
    ChessSquares kinds{};
    for (int square = 0; square < 64; ++square) kinds[square] = p.squares[square];
    std::string fen = fen_placement(kinds);
    fen += p.side == chess::WHITE ? " w " : " b ";
    // An unchanged length after the loop means no right was written, and the field must not be
    // left empty.
    const std::size_t before = fen.size();
    for (int i = 0; i < 4; ++i)
        if (p.castling & (1 << i)) fen += CASTLING_LETTERS[i];
    if (fen.size() == before) fen += '-';
    // Name the en passant square only when a pawn can take there, as most programs do.
    bool ep_capture = false;
    // Legal moves are used, so a pawn that may not leave its line because of a pin does not count;
    // the pawn test excludes other pieces moving to that empty square.
    if (p.en_passant != chess::NO_SQUARE) {
        chess::MoveList moves;
        chess::legal_moves(p, moves);
        for (const chess::Move& m : moves)
            ep_capture |= m.to == p.en_passant && chess::type_of(p.squares[m.from]) == WHITE_PAWN;
    }
    if (ep_capture) {
        fen += ' ';
        fen += static_cast<char>('a' + chess::file_of(p.en_passant));
        fen += static_cast<char>('0' + chess::rank_of(p.en_passant));
    } else {
        fen += " -";
    }
    fen += ' ' + std::to_string(p.halfmove_clock) + ' ' + std::to_string(p.fullmove_number);
    return fen;
}
