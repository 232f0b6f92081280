// The move generator against the published perft counts, and the FEN of a position both ways.
#include "core/chess.h"
#include "files/position_fen.h"

#include <gtest/gtest.h>

namespace {

chess::Position position(const std::string& fen) {
    const PositionReading reading = read_position_fen(fen);
    EXPECT_TRUE(reading.ok) << fen << ": " << reading.error;
    return reading.position;
}

// The usual test positions with their known leaf counts. Together they cover castling (and
// castling rights lost by captures on the corners), en passant with discovered checks along
// the rank, promotions with and without capture, pins and double checks.
struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t leaves;
};
const PerftCase PERFT_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4,
     4085603},
    {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"position 4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4,
     422333},
    {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3,
     89890},
};

TEST(Perft, PublishedCounts) {
    for (const PerftCase& c : PERFT_CASES)
        EXPECT_EQ(chess::perft(position(c.fen), c.depth), c.leaves) << c.name;
}

TEST(Perft, ShallowCountsOfEveryDepth) {
    // Depth by depth, so a wrong count points at the first depth that goes wrong.
    const std::uint64_t start[] = {1, 20, 400, 8902, 197281};
    const std::uint64_t kiwipete[] = {1, 48, 2039, 97862};
    for (int depth = 0; depth < 5; ++depth)
        EXPECT_EQ(chess::perft(chess::start_position(), depth), start[depth]) << depth;
    for (int depth = 0; depth < 4; ++depth)
        EXPECT_EQ(chess::perft(position(PERFT_CASES[1].fen), depth), kiwipete[depth]) << depth;
}

// The quick search of the moves to one square finds exactly the moves of the full generator.
void expect_moves_to_agree(const chess::Position& p, int depth) {
    chess::MoveList all;
    chess::pseudo_legal_moves(p, all);
    for (int to = 0; to < 64; ++to)
        for (int type = WHITE_KING; type <= WHITE_PAWN; ++type) {
            chess::MoveList some;
            chess::moves_to(p, to, type, some);
            int expected = 0;
            for (const chess::Move& m : all)
                if (m.to == to && chess::type_of(p.squares[m.from]) == type) {
                    ++expected;
                    bool found = false;
                    for (const chess::Move& n : some) found |= n == m;
                    ASSERT_TRUE(found) << "square " << to << " type " << type;
                }
            ASSERT_EQ(some.size, expected) << "square " << to << " type " << type;
        }
    if (depth == 0) return;
    chess::MoveList legal;
    chess::legal_moves(p, legal);
    for (const chess::Move& m : legal) expect_moves_to_agree(chess::after(p, m), depth - 1);
}

TEST(Perft, MovesToOneSquareAgreeWithAllMoves) {
    for (const PerftCase& c : PERFT_CASES) expect_moves_to_agree(position(c.fen), 1);
}

TEST(PositionFen, ReadsAndWritesEveryField) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        // The placement alone: White to move, castling from kings and rooks at home.
        {"r3k3/8/8/8/8/8/8/4K2R", "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1"},
        // An en passant square is kept only where a pawn can take.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 3", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 3"},
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 3", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 3"},
        // Rights whose king or rook is not at home are dropped.
        {"4k3/8/8/8/8/8/8/R3K3 b KQkq - 12 40", "4k3/8/8/8/8/8/8/R3K3 b Q - 12 40"},
    };
    for (const auto& c : cases) {
        const PositionReading reading = read_position_fen(c.in);
        ASSERT_TRUE(reading.ok) << c.in << ": " << reading.error;
        EXPECT_EQ(write_position_fen(reading.position), c.out);
    }
}

TEST(PositionFen, ErrorsPointAtTheBadField) {
    const struct {
        const char* in;
        std::size_t at;
    } cases[] = {
        {"", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w", 42},
        {"8/8/8/8/8/8/8/8 x", 16},
        {"8/8/8/8/8/8/8/8 w KK", 18},
        {"8/8/8/8/8/8/8/8 w - e4", 20},
        {"8/8/8/8/8/8/8/8 w - - 0 -1", 24},
        {"8/8/8/8/8/8/8/8 w - - 0 12345678901", 24},
        {"8/8/8/8/8/8/8/8 w - - 0 1 extra", 26},
    };
    for (const auto& c : cases) {
        const PositionReading reading = read_position_fen(c.in);
        EXPECT_FALSE(reading.ok) << c.in;
        EXPECT_EQ(reading.at, c.at) << c.in << ": " << reading.error;
        EXPECT_FALSE(reading.error.empty());
    }
}

} // namespace
