// SAN read against its position: the hard cases of disambiguation, castling, en passant and
// promotion, and the writer giving back what a game file would hold.
#include "core/chess.h"
#include "files/position_fen.h"
#include "files/san.h"

#include <gtest/gtest.h>

namespace {

// A FEN that cannot be read marks the test failed with the FEN and the reader's error, but does
// not stop it. The caller still gets whatever position the reader left, so a later mismatch in the
// same case may only follow from this first failure.
chess::Position position(const std::string& fen) {
    const PositionReading reading = read_position_fen(fen);
    EXPECT_TRUE(reading.ok) << fen << ": " << reading.error;
    return reading.position;
}

// Files count from 0 and ranks from 1, which is why the file is added to 'a' and the rank to '0':
// file 4 and rank 2 give "e2".
std::string square(int s) {
    return std::string(1, static_cast<char>('a' + chess::file_of(s))) +
           static_cast<char>('0' + chess::rank_of(s));
}

// The move as from-to and promotion letter ("e7e8q"), or the reader's error.
std::string read(const std::string& fen, const std::string& san) {
    const SanReading reading = read_san(position(fen), san);
    // A refusal comes back in the same string as a move would, so one expected column in the table
    // can hold either. The prefix keeps an error text from looking like a pair of squares.
    if (!reading.ok) return "error: " + reading.error;
    std::string text = square(reading.move.from) + square(reading.move.to);
    // The promotion value is the index into the string. The blank at index 0 stands for no
    // promotion and is never appended, as the condition skips it; index 2 gives Q, so "axb8=Q+"
    // ends as "a7b8Q".
    if (reading.move.promotion) text += " KQRBNP"[reading.move.promotion];
    return text;
}

TEST(San, HardCases) {
    // Each row is read from its own freshly parsed position, so rows can be added, removed or
    // reordered freely.
    const struct {
        const char* what;
        const char* fen;
        const char* san;
        const char* expected; // from-to, or the start of an error
    } cases[] = {
        // Knights on c3 and g1 both reach e2, but the c3 knight is pinned by the b4 bishop.
        {"pinned knight does not count", "4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1", "Ne2", "g1e2"},
        {"redundant file accepted", "4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1", "Nge2", "g1e2"},
        {"the pinned one named is illegal", "4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1", "Nce2",
         "error: not a legal move"},
        {"two free knights are ambiguous", "4k3/8/8/8/8/2N5/8/4K1N1 w - - 0 1", "Ne2",
         "error: ambiguous"},
        {"file decides", "4k3/8/8/8/8/2N5/8/4K1N1 w - - 0 1", "Nce2", "c3e2"},
        {"rank decides", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "R1a3", "a1a3"},
        {"square decides", "4k3/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "Qa4b3", "a4b3"},
        {"full square redundant", "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Ng1f3", "g1f3"},
        {"long algebraic with a hyphen", "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Ng1-f3", "g1f3"},
        {"promotion with capture", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "axb8=Q+", "a7b8Q"},
        {"promotion without =", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8N", "a7a8N"},
        {"promotion needs its piece", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8",
         "error: a pawn on the last rank needs"},
        {"castling short", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
        {"castling long with zeros", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "0-0-0", "e8c8"},
        {"castling through check refused", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "O-O",
         "error: not a legal move"},
        {"castling out of check refused", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", "O-O-O",
         "error: not a legal move"},
        {"castling without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O",
         "error: not a legal move"},
        {"king's step is not castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "Kg1",
         "error: not a legal move"},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
        // Taking en passant would open the fifth rank from the a5 rook to the h5 king.
        {"en passant exposing the king", "4k3/8/8/r2pP2K/8/8/8/8 w - d6 0 1", "exd6",
         "error: not a legal move"},
        {"checks, mates and suffixes", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "Ra8#!?", "a1a8"},
        {"capture mark not required", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "ed5", "e4d5"},
        {"pawn push", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e4", "e2e4"},
        {"garbage", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "Xe4", "error: not a move"},
        {"no square", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "N", "error: not a move"},
    };
    for (const auto& c : cases) {
        const std::string got = read(c.fen, c.san);
        // Only as many characters as the expected text has are compared, so "error: ambiguous"
        // accepts a longer message that starts that way. A promotion row must therefore spell out
        // its letter: "a7b8" alone would match whatever piece was chosen.
        EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected)
            << c.what << ": " << c.san << " gave " << got;
    }
}

// The first two rows differ only in the b4 bishop. With it the c3 knight is pinned and "Ne2" is
// enough; without it both knights can go to e2 and the file is added. Rooks on a1 and a5 share a
// file, so the rank decides. The a4 queen shares its file with a2 and its rank with c4, so b3
// needs the full square.
TEST(San, WriterNamesOnlyWhatLegalityNeeds) {
    const struct {
        const char* fen;
        const char* move; // from-to
        const char* san;
    } cases[] = {
        {"4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1", "g1e2", "Ne2"},
        {"4k3/8/8/8/8/2N5/8/4K1N1 w - - 0 1", "g1e2", "Nge2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"4k3/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "a4b3", "Qa4b3"},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8", "axb8=Q+"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
    };
    for (const auto& c : cases) {
        const chess::Position p = position(c.fen);
        const std::string text = c.move;
        chess::Move move;
        // The digit is turned into a rank of 1 to 8 and the letter into a file from 0: "g1e2" is
        // file 6, rank 1 to file 4, rank 2.
        move.from = static_cast<std::uint8_t>(chess::square_at(text[0] - 'a', text[1] - '0'));
        move.to = static_cast<std::uint8_t>(chess::square_at(text[2] - 'a', text[3] - '0'));
        const int rank = chess::rank_of(move.to);
        // The from-to text has no place for a promotion piece, so a pawn reaching a last rank is
        // taken to become a queen. Without this, a7b8 would lack the piece that "axb8=Q+" names.
        if (chess::type_of(p.squares[move.from]) == WHITE_PAWN && (rank == 1 || rank == 8))
            move.promotion = WHITE_QUEEN;
        EXPECT_EQ(write_san(p, move), c.san) << c.fen;
        // And what is written reads back as the same move.
        const SanReading again = read_san(p, write_san(p, move));
        EXPECT_TRUE(again.ok && again.move == move) << c.san;
    }
}

TEST(San, EveryLegalMoveOfTheTestPositionsReadsBack) {
    // The first position lets White castle on both sides, the second has the white king in check
    // from the b6 bishop, and in the third the d7 pawn can capture on c8 and promote to each of
    // four pieces.
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    };
    for (const char* fen : fens) {
        const chess::Position p = position(fen);
        chess::MoveList moves;
        chess::legal_moves(p, moves);
        for (const chess::Move& move : moves) {
            const std::string san = write_san(p, move);
            // A text that fits two legal moves is refused as ambiguous and one that names another
            // move compares unequal, so too little disambiguation shows up here without any
            // expected text being listed.
            const SanReading reading = read_san(p, san);
            EXPECT_TRUE(reading.ok && reading.move == move) << fen << ": " << san;
        }
    }
}

} // namespace
