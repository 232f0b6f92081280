/*
 * Plays random legal moves from the start position and writes them as PGN movetext, with every
 * choice drawn from the caller's seed, so equal seeds give equal texts.
 */
#include "bench/support/random_games.h"

#include "core/chess.h"
#include "files/san.h"

namespace bench {

std::string random_movetext(std::uint32_t& seed) {
    auto random = [&seed](int n) {
        // The product wraps modulo 2^32. The low bits of such a generator have short periods, so
        // eight are dropped before the remainder is taken.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    chess::Position position = chess::start_position();
    std::string text;
    const int length = 40 + random(80);
    for (int ply = 0; ply < length; ++ply) {
        chess::MoveList moves;
        chess::legal_moves(position, moves);
        if (moves.size == 0) break;
        const chess::Move move = moves.moves[random(moves.size)];
        if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
        text += write_san(position, move) + ' ';
        if (random(10) == 0) text += "$1 ";
        if (random(12) == 0) text += "{A comment on this move [%cal Ge2e4]} ";
        if (random(15) == 0) {
            // Drawn before position advances, so the side line is an alternative to the move just
            // written, or by chance the same move.
            const chess::Move other = moves.moves[random(moves.size)];
            text += "(" + write_san(position, other) + " {a side line}) ";
        }
        position = chess::after(position, move);
        if (ply % 12 == 11) text += '\n';
    }
    return text;
}

} // namespace bench
