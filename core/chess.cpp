#include "core/chess.h"

namespace chess {

namespace {

constexpr int KING = WHITE_KING, QUEEN = WHITE_QUEEN, ROOK = WHITE_ROOK, BISHOP = WHITE_BISHOP,
              KNIGHT = WHITE_KNIGHT, PAWN = WHITE_PAWN;

struct Step {
    int file, rank;
};
constexpr Step KNIGHT_STEPS[8] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                  {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
// Rook directions first, then bishop directions; the king steps once in each.
constexpr Step DIRECTIONS[8] = {{0, 1}, {0, -1}, {1, 0},  {-1, 0},
                                {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The squares a knight or king reaches from each square, and the rays of the sliders, made
// once.
struct Tables {
    std::int8_t knight[64][8], knight_count[64];
    std::int8_t king[64][8], king_count[64];
    std::int8_t ray[64][8][7], ray_length[64][8];

    Tables() {
        for (int square = 0; square < 64; ++square) {
            int f = square % 8, r = square / 8;
            knight_count[square] = king_count[square] = 0;
            for (const Step& s : KNIGHT_STEPS)
                if (inside(f + s.file, r + s.rank))
                    knight[square][knight_count[square]++] =
                        static_cast<std::int8_t>(f + s.file + 8 * (r + s.rank));
            for (int d = 0; d < 8; ++d) {
                Step s = DIRECTIONS[d];
                if (inside(f + s.file, r + s.rank))
                    king[square][king_count[square]++] =
                        static_cast<std::int8_t>(f + s.file + 8 * (r + s.rank));
                int n = 0;
                for (int tf = f + s.file, tr = r + s.rank; inside(tf, tr);
                     tf += s.file, tr += s.rank)
                    ray[square][d][n++] = static_cast<std::int8_t>(tf + 8 * tr);
                ray_length[square][d] = static_cast<std::int8_t>(n);
            }
        }
    }
    static bool inside(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }
};

const Tables& tables() {
    static const Tables made;
    return made;
}

constexpr int A1 = 0, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7;
constexpr int A8 = 56, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;

// The castling rights that survive a move from or to the square.
int rights_kept(int square) {
    switch (square) {
    case A1:
        return ~WHITE_LONG;
    case H1:
        return ~WHITE_SHORT;
    case E1:
        return ~(WHITE_SHORT | WHITE_LONG);
    case A8:
        return ~BLACK_LONG;
    case H8:
        return ~BLACK_SHORT;
    case E8:
        return ~(BLACK_SHORT | BLACK_LONG);
    }
    return ~0;
}

Side other(Side side) {
    return side == WHITE ? BLACK : WHITE;
}

int king_square(const Position& position, Side side) {
    const std::int8_t king = static_cast<std::int8_t>(kind_for(KING, side));
    for (int square = 0; square < 64; ++square)
        if (position.squares[square] == king) return square;
    return NO_SQUARE;
}

void push_pawn_move(MoveList& list, int from, int to) {
    const int rank = rank_of(to);
    if (rank == 8 || rank == 1) {
        for (int type : {QUEEN, ROOK, BISHOP, KNIGHT})
            list.push({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                       static_cast<std::uint8_t>(type)});
    } else {
        list.push({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0});
    }
}

void pawn_moves(const Position& p, int from, MoveList& list) {
    const int forward = p.side == WHITE ? 8 : -8;
    const int start_rank = p.side == WHITE ? 2 : 7;
    const int to = from + forward;
    if (to >= 0 && to < 64 && p.squares[to] == 0) {
        push_pawn_move(list, from, to);
        if (rank_of(from) == start_rank && p.squares[to + forward] == 0)
            list.push(
                {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to + forward), 0});
    }
    for (int file_step : {-1, 1}) {
        const int file = file_of(from) + file_step;
        if (file < 0 || file > 7 || to < 0 || to >= 64) continue;
        const int target = to + file_step;
        const int kind = p.squares[target];
        if (kind != 0 && side_of(kind) != p.side) {
            push_pawn_move(list, from, target);
        } else if (kind == 0 && target == p.en_passant &&
                   p.squares[target - forward] == kind_for(PAWN, other(p.side))) {
            list.push({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(target), 0});
        }
    }
}

void castling_moves(const Position& p, MoveList& list) {
    const bool white = p.side == WHITE;
    const int king_from = white ? E1 : E8;
    const std::int8_t king = static_cast<std::int8_t>(kind_for(KING, p.side));
    const std::int8_t rook = static_cast<std::int8_t>(kind_for(ROOK, p.side));
    if (p.squares[king_from] != king) return;
    const Side them = other(p.side);
    const auto& s = p.squares;
    if ((p.castling & (white ? WHITE_SHORT : BLACK_SHORT)) && s[white ? H1 : H8] == rook &&
        s[white ? F1 : F8] == 0 && s[white ? G1 : G8] == 0 && !is_attacked(p, king_from, them) &&
        !is_attacked(p, white ? F1 : F8, them))
        list.push(
            {static_cast<std::uint8_t>(king_from), static_cast<std::uint8_t>(white ? G1 : G8), 0});
    if ((p.castling & (white ? WHITE_LONG : BLACK_LONG)) && s[white ? A1 : A8] == rook &&
        s[white ? D1 : D8] == 0 && s[white ? C1 : C8] == 0 && s[white ? A1 + 1 : A8 + 1] == 0 &&
        !is_attacked(p, king_from, them) && !is_attacked(p, white ? D1 : D8, them))
        list.push(
            {static_cast<std::uint8_t>(king_from), static_cast<std::uint8_t>(white ? C1 : C8), 0});
}

} // namespace

Position start_position() {
    Position p;
    constexpr int back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
    for (int file = 0; file < 8; ++file) {
        p.squares[square_at(file, 1)] = static_cast<std::int8_t>(back_rank[file]);
        p.squares[square_at(file, 2)] = PAWN;
        p.squares[square_at(file, 7)] = static_cast<std::int8_t>(kind_for(PAWN, BLACK));
        p.squares[square_at(file, 8)] = static_cast<std::int8_t>(kind_for(back_rank[file], BLACK));
    }
    p.castling = WHITE_SHORT | WHITE_LONG | BLACK_SHORT | BLACK_LONG;
    return p;
}

int castling_from_placement(const Position& p) {
    int rights = 0;
    const auto& s = p.squares;
    if (s[E1] == KING) {
        if (s[H1] == ROOK) rights |= WHITE_SHORT;
        if (s[A1] == ROOK) rights |= WHITE_LONG;
    }
    if (s[E8] == kind_for(KING, BLACK)) {
        if (s[H8] == kind_for(ROOK, BLACK)) rights |= BLACK_SHORT;
        if (s[A8] == kind_for(ROOK, BLACK)) rights |= BLACK_LONG;
    }
    return rights;
}

bool is_attacked(const Position& p, int square, Side by) {
    const Tables& t = tables();
    const auto& s = p.squares;
    // A pawn of `by` attacks the square from one rank behind it, seen from its own side.
    const int pawn_rank_step = by == WHITE ? -1 : 1;
    const int pawn_rank = square / 8 + pawn_rank_step;
    if (pawn_rank >= 0 && pawn_rank < 8) {
        const std::int8_t pawn = static_cast<std::int8_t>(kind_for(PAWN, by));
        const int file = square % 8;
        if (file > 0 && s[file - 1 + 8 * pawn_rank] == pawn) return true;
        if (file < 7 && s[file + 1 + 8 * pawn_rank] == pawn) return true;
    }
    const std::int8_t knight = static_cast<std::int8_t>(kind_for(KNIGHT, by));
    for (int i = 0; i < t.knight_count[square]; ++i)
        if (s[t.knight[square][i]] == knight) return true;
    const std::int8_t king = static_cast<std::int8_t>(kind_for(KING, by));
    for (int i = 0; i < t.king_count[square]; ++i)
        if (s[t.king[square][i]] == king) return true;
    const std::int8_t queen = static_cast<std::int8_t>(kind_for(QUEEN, by));
    for (int d = 0; d < 8; ++d) {
        const std::int8_t slider = static_cast<std::int8_t>(kind_for(d < 4 ? ROOK : BISHOP, by));
        for (int i = 0; i < t.ray_length[square][d]; ++i) {
            const std::int8_t kind = s[t.ray[square][d][i]];
            if (kind == 0) continue;
            if (kind == slider || kind == queen) return true;
            break;
        }
    }
    return false;
}

bool in_check(const Position& position, Side side) {
    const int king = king_square(position, side);
    return king != NO_SQUARE && is_attacked(position, king, other(side));
}

void pseudo_legal_moves(const Position& p, MoveList& list) {
    const Tables& t = tables();
    list.size = 0;
    for (int from = 0; from < 64; ++from) {
        const int kind = p.squares[from];
        if (kind == 0 || side_of(kind) != p.side) continue;
        const int type = type_of(kind);
        auto push_if_free = [&](int to) {
            const int target = p.squares[to];
            if (target == 0 || side_of(target) != p.side)
                list.push({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0});
            return target == 0;
        };
        switch (type) {
        case PAWN:
            pawn_moves(p, from, list);
            break;
        case KNIGHT:
            for (int i = 0; i < t.knight_count[from]; ++i) push_if_free(t.knight[from][i]);
            break;
        case KING:
            for (int i = 0; i < t.king_count[from]; ++i) push_if_free(t.king[from][i]);
            break;
        default: {
            const int first = type == BISHOP ? 4 : 0, last = type == ROOK ? 4 : 8;
            for (int d = first; d < last; ++d)
                for (int i = 0; i < t.ray_length[from][d]; ++i)
                    if (!push_if_free(t.ray[from][d][i])) break;
        }
        }
    }
    castling_moves(p, list);
}

void moves_to(const Position& p, int to, int type, MoveList& list) {
    const Tables& t = tables();
    list.size = 0;
    const int target = p.squares[to];
    if (target != 0 && side_of(target) == p.side) return;
    const std::int8_t own = static_cast<std::int8_t>(kind_for(type, p.side));
    auto push_from = [&](int from) {
        list.push({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0});
    };
    switch (type) {
    case PAWN: {
        const int forward = p.side == WHITE ? 8 : -8;
        const int from = to - forward;
        if (from < 0 || from >= 64) return;
        if (target == 0 && p.squares[from] == own) push_pawn_move(list, from, to);
        const int double_rank = p.side == WHITE ? 4 : 5;
        if (target == 0 && p.squares[from] == 0 && rank_of(to) == double_rank &&
            p.squares[from - forward] == own)
            push_from(from - forward);
        const bool en_passant =
            target == 0 && to == p.en_passant && p.squares[from] == kind_for(PAWN, other(p.side));
        if (target == 0 && !en_passant) return;
        if (file_of(to) > 0 && p.squares[from - 1] == own) push_pawn_move(list, from - 1, to);
        if (file_of(to) < 7 && p.squares[from + 1] == own) push_pawn_move(list, from + 1, to);
        return;
    }
    case KNIGHT:
        for (int i = 0; i < t.knight_count[to]; ++i)
            if (p.squares[t.knight[to][i]] == own) push_from(t.knight[to][i]);
        return;
    case KING: {
        for (int i = 0; i < t.king_count[to]; ++i)
            if (p.squares[t.king[to][i]] == own) push_from(t.king[to][i]);
        MoveList castling;
        castling_moves(p, castling);
        for (const Move& m : castling)
            if (m.to == to) list.push(m);
        return;
    }
    default: {
        const int first = type == BISHOP ? 4 : 0, last = type == ROOK ? 4 : 8;
        for (int d = first; d < last; ++d)
            for (int i = 0; i < t.ray_length[to][d]; ++i) {
                const int from = t.ray[to][d][i];
                if (p.squares[from] == own) push_from(from);
                if (p.squares[from] != 0) break;
            }
    }
    }
}

Position after(const Position& p, Move move) {
    Position next = p;
    auto& s = next.squares;
    const int kind = s[move.from];
    const int type = type_of(kind);
    const bool capture = s[move.to] != 0;
    s[move.from] = 0;
    if (type == PAWN && !capture && file_of(move.from) != file_of(move.to))
        s[square_at(file_of(move.to), rank_of(move.from))] = 0; // en passant
    if (type == KING && move.to - move.from == 2) {             // castling short
        s[move.to - 1] = s[move.to + 1];
        s[move.to + 1] = 0;
    } else if (type == KING && move.from - move.to == 2) { // castling long
        s[move.to + 1] = s[move.to - 2];
        s[move.to - 2] = 0;
    }
    s[move.to] = static_cast<std::int8_t>(move.promotion ? kind_for(move.promotion, p.side) : kind);
    next.castling &= rights_kept(move.from) & rights_kept(move.to);
    next.en_passant = type == PAWN && (move.to - move.from == 16 || move.from - move.to == 16)
                          ? (move.from + move.to) / 2
                          : NO_SQUARE;
    next.halfmove_clock = type == PAWN || capture ? 0 : p.halfmove_clock + 1;
    if (p.side == BLACK) ++next.fullmove_number;
    next.side = other(p.side);
    return next;
}

bool is_legal(const Position& position, Move move) {
    return !in_check(after(position, move), position.side);
}

void legal_moves(const Position& position, MoveList& list) {
    MoveList pseudo;
    pseudo_legal_moves(position, pseudo);
    list.size = 0;
    for (const Move& move : pseudo)
        if (is_legal(position, move)) list.push(move);
}

std::uint64_t perft(const Position& position, int depth) {
    if (depth == 0) return 1;
    MoveList list;
    legal_moves(position, list);
    if (depth == 1) return static_cast<std::uint64_t>(list.size);
    std::uint64_t leaves = 0;
    for (const Move& move : list) leaves += perft(after(position, move), depth - 1);
    return leaves;
}

} // namespace chess
