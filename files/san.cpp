/*
 * Reads and writes moves in algebraic notation, leaving the rules of the game to the chess
 * functions. Reading has two steps: parse turns the text into a Wanted without looking at the
 * board, then read_san goes through the moves to the target square and accepts the text only if
 * exactly one legal move fits. Writing names the origin only as far as other pieces make it
 * necessary, then plays the move to see whether it gives check or mate. Both ways, castling is a
 * king's step of two squares.
 */
#include "files/san.h"

#include <cstring>

namespace {

constexpr const char PIECE_LETTERS[] = " KQRBNP"; // index = piece type

// Piece type of a SAN piece letter; 0 for anything else (pawns have none).
int type_of_letter(char letter) {
    // strchr would also find the closing zero byte, and the blank at index 0 is only a filler, so
    // both are ruled out first. "N" gives 5.
    const char* found =
        letter && letter != ' ' && letter != 'P' ? std::strchr(PIECE_LETTERS, letter) : nullptr;
    return found ? static_cast<int>(found - PIECE_LETTERS) : 0;
}

bool is_file(char c) {
    return c >= 'a' && c <= 'h';
}
bool is_rank(char c) {
    return c >= '1' && c <= '8';
}

SanReading failure(const std::string& error) {
    SanReading reading;
    reading.error = error;
    return reading;
}

// What the text asks for; -1 where it leaves a part open.
struct Wanted {
    // The white constants stand for the plain type, whichever side is to move. A pawn is assumed
    // until a piece letter is read.
    int type = WHITE_PAWN;
    int to = chess::NO_SQUARE;
    int from_file = -1, from_rank = -1;
    int promotion = 0;
    int castle = 0; // 1 short, 2 long
};

// Works inwards from both ends, and whatever is left in the middle must be the origin. "Nbxd7+"
// loses "+", then "N", then "d7", then "x", which leaves "b" as the file. The target has to go
// before the origin is read, or the "e" of "e4" would be taken for an origin file.
bool parse(std::string_view s, Wanted& w, std::string& error) {
    while (!s.empty() && std::strchr("+#!?", s.back())) s.remove_suffix(1);
    if (s == "O-O" || s == "0-0" || s == "O-O-O" || s == "0-0-0") {
        w.type = WHITE_KING;
        w.castle = s.size() == 3 ? 1 : 2;
        return true;
    }
    if (s.empty()) return error = "an empty move", false;
    // Case matters: "Bc4" is a bishop's move, "bxc4" a pawn's from the b-file.
    if (int type = type_of_letter(s.front())) {
        w.type = type;
        s.remove_prefix(1);
    }
    if (w.type == WHITE_PAWN && s.size() >= 2) {
        // "e8=Q", "e8Q"
        const char last = s.back();
        // A king is no promotion piece, and type_of_letter already refuses "P".
        const int type = last == 'K' ? 0 : type_of_letter(last);
        if (type && (is_rank(s[s.size() - 2]) || s[s.size() - 2] == '=')) {
            w.promotion = type;
            s.remove_suffix(1);
            if (!s.empty() && s.back() == '=') s.remove_suffix(1);
        }
    }
    if (s.size() < 2 || !is_file(s[s.size() - 2]) || !is_rank(s.back()))
        return error = "not a move in algebraic notation", false;
    w.to = chess::square_at(s[s.size() - 2] - 'a', s.back() - '0');
    s.remove_suffix(2);
    if (!s.empty() && std::strchr("x:-", s.back())) s.remove_suffix(1);
    if (!s.empty() && is_file(s.front())) {
        w.from_file = s.front() - 'a';
        s.remove_prefix(1);
    }
    if (!s.empty() && is_rank(s.front())) {
        w.from_rank = s.front() - '0';
        s.remove_prefix(1);
    }
    if (!s.empty()) return error = "not a move in algebraic notation", false;
    return true;
}

bool matches(const chess::Position& p, const chess::Move& m, const Wanted& w) {
    if (chess::type_of(p.squares[m.from]) != w.type) return false;
    if (w.castle) {
        const int step = m.to - m.from;
        return w.castle == 1 ? step == 2 : step == -2;
    }
    // The promotion must agree both ways, so "e8" does not match a move that promotes to a queen.
    if (m.to != w.to || m.promotion != w.promotion) return false;
    // A king's two-square step is castling, written only as O-O.
    if (w.type == WHITE_KING && (m.to - m.from == 2 || m.from - m.to == 2)) return false;
    if (w.from_file >= 0 && chess::file_of(m.from) != w.from_file) return false;
    if (w.from_rank >= 0 && chess::rank_of(m.from) != w.from_rank) return false;
    return true;
}

} // namespace

SanReading read_san(const chess::Position& position, std::string_view text) {
    Wanted wanted;
    std::string error;
    if (!parse(text, wanted, error)) return failure(error);
    chess::MoveList moves;
    // The king's target is the g-file or c-file (6 or 2, counted from 0) on the mover's first
    // rank.
    if (wanted.castle)
        chess::moves_to(
            position,
            chess::square_at(wanted.castle == 1 ? 6 : 2, position.side == chess::WHITE ? 1 : 8),
            WHITE_KING, moves);
    else
        chess::moves_to(position, wanted.to, wanted.type, moves);
    SanReading reading;
    int found = 0;
    for (const chess::Move& move : moves)
        if (matches(position, move, wanted) && chess::is_legal(position, move)) {
            // Holds the last match, but is handed back only when it was the sole one; the other
            // outcomes build a fresh reading.
            reading.move = move;
            ++found;
        }
    if (found == 1) {
        reading.ok = true;
        return reading;
    }
    if (found > 1) return failure("ambiguous: more than one piece can make it");
    // Reached when nothing fitted; a missing promotion piece gets its own message, as it is easily
    // put right.
    if (wanted.type == WHITE_PAWN && !wanted.promotion) {
        const int rank = chess::rank_of(wanted.to);
        if (rank == 1 || rank == 8)
            return failure("a pawn on the last rank needs a promotion piece");
    }
    return failure("not a legal move in this position");
}

// `move` is expected to be legal in `p`, the position before it is played.
std::string write_san(const chess::Position& p, chess::Move move) {
    const int type = chess::type_of(p.squares[move.from]);
    std::string san;
    if (type == WHITE_KING && (move.to - move.from == 2 || move.from - move.to == 2)) {
        san = move.to > move.from ? "O-O" : "O-O-O";
    } else {
        // In an en passant capture the target square is empty, so a pawn's change of file counts
        // as well.
        const bool capture =
            p.squares[move.to] != 0 ||
            (type == WHITE_PAWN && chess::file_of(move.from) != chess::file_of(move.to));
        if (type == WHITE_PAWN) {
            if (capture) san += static_cast<char>('a' + chess::file_of(move.from));
        } else {
            san += PIECE_LETTERS[type];
            // Legal moves only, so a pinned piece of the same type does not force a longer origin.
            chess::MoveList moves;
            chess::legal_moves(p, moves);
            bool rival = false, same_file = false, same_rank = false;
            for (const chess::Move& other : moves) {
                if (other.to != move.to || other.from == move.from ||
                    chess::type_of(p.squares[other.from]) != type)
                    continue;
                rival = true;
                same_file |= chess::file_of(other.from) == chess::file_of(move.from);
                same_rank |= chess::rank_of(other.from) == chess::rank_of(move.from);
            }
            // The file is preferred, the rank serves when a rival shares the file, and both are
            // written when rivals share each. Knights on b1 and f3 give "Nbd2", rooks on a1 and a5
            // give "R1a3", and a queen on h4 with others on e4 and h1 gives "Qh4e1".
            if (rival && (!same_file || same_rank))
                san += static_cast<char>('a' + chess::file_of(move.from));
            if (rival && same_file) san += static_cast<char>('0' + chess::rank_of(move.from));
        }
        if (capture) san += 'x';
        san += static_cast<char>('a' + chess::file_of(move.to));
        san += static_cast<char>('0' + chess::rank_of(move.to));
        if (move.promotion) {
            san += '=';
            san += PIECE_LETTERS[move.promotion];
        }
    }
    // After the move the side to move is the opponent: in check with no legal reply is mate.
    // Castling passes through here too and can earn either mark.
    const chess::Position next = chess::after(p, move);
    if (chess::in_check(next, next.side)) {
        chess::MoveList replies;
        chess::legal_moves(next, replies);
        san += replies.size ? '+' : '#';
    }
    return san;
}
