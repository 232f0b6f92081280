// Lines of an EPD or FEN list: the position, the operations a book keeps, and errors that point
// at the character in the line.
#include "files/epd.h"
#include "files/position_fen.h"

#include <gtest/gtest.h>

namespace {

TEST(Epd, PositionsAndOperations) {
    // An expected fen is the position written out again, so what the line leaves out appears as a
    // default: counters become 0 1, and a bare placement gets White to move. The e3 of the third
    // case turns into - because no black pawn can take there.
    const struct {
        const char* what;
        const char* line;
        const char* fen;
        bool side_given;
        const char *id, *comment, *best_moves, *variation;
    } cases[] = {
        {"EPD with the four operations",
         "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; "
         "id \"Scholar's mate\"; c0 \"White to play; mate in one\"; pv Qxf7#;",
         "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1", true,
         "Scholar's mate", "White to play; mate in one", "Qxf7#", "Qxf7#"},
        {"several moves, other operations passed over, no spaces before ';'",
         "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - acd 12;bm Rd8#  Rd7;pv Rd8# ; ce +M1;",
         "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", true, "", "", "Rd8# Rd7", "Rd8#"},
        {"a FEN record with its counters",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true, "", "", "", ""},
        {"a FEN record with counters and an id", "8/8/8/4k3/8/8/4P3/4K3 w - - 5 40 id \"ending\";",
         "8/8/8/4k3/8/8/4P3/4K3 w - - 5 40", true, "ending", "", "", ""},
        {"the placement alone", "  8/8/8/4k3/8/8/4P3/4K3\r", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
         false, "", "", "", ""},
        {"the placement and the side", "8/8/8/4k3/8/8/4P3/4K3 b", "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1",
         true, "", "", "", ""},
    };
    // Operations are split at semicolons outside quotes, so the one in "White to play; mate in
    // one" stays in the comment. Runs of blanks between moves shrink to one, and opcodes such as
    // acd and ce are passed over without an error.
    for (const auto& c : cases) {
        const EpdRecord r = read_epd_line(c.line);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(write_position_fen(r.position), c.fen) << c.what;
        // Tells a stated side from the default: the bare placement also reads as White to move,
        // but with side_given false.
        EXPECT_EQ(r.side_given, c.side_given) << c.what;
        EXPECT_EQ(r.id, c.id) << c.what;
        EXPECT_EQ(r.comment, c.comment) << c.what;
        EXPECT_EQ(r.best_moves, c.best_moves) << c.what;
        EXPECT_EQ(r.variation, c.variation) << c.what;
    }
}

TEST(Epd, ErrorsPointIntoTheLine) {
    // Positions count from the start of the whole line, leading blanks included: in the first case
    // two blanks and seven "8/" pairs put the 9 at 16. A missing ';' is reported at the end of the
    // text, 28, but an unclosed string at its opening quote, 25.
    const struct {
        const char* line;
        std::size_t at;
        const char* error;
    } cases[] = {
        {"  8/8/8/8/8/8/8/9 w - -", 16,
         "rank 1: '9' is neither a piece letter (KQRBNPkqrbnp) nor a digit 1-8"},
        {"8/8/8/8/8/8/8/8 w -   x3 id \"a\";", 22,
         "the en passant square must be - or a square on rank 3 or 6"},
        {"8/8/8/4k3/8/8/4P3/4K3 id \"p\";", 22, "the side to move must be w or b"},
        {"8/8/8/8/8/8/8/8 w - - id \"a\"", 28, "operation id lacks its ';'"},
        {"8/8/8/8/8/8/8/8 w - - c0 \"open;", 25, "a string without its closing quote"},
        {"8/8/8/8/8/8/8/8 w - - ; ;", 22, "an operation without its opcode"},
        {"8/8/8/8/8/8/8/8 w - - 3 x", 22, "'3' is neither a FEN field nor an opcode"},
        {"8/8/8/8/8/8/8/8 w KQkq - 0 99999999999", 27, "the move number is too large"},
        {"8/8/8/8/8/8/8/8 w KQkq - 12345678901 1", 25, "the halfmove clock is too large"},
    };
    for (const auto& c : cases) {
        const EpdRecord r = read_epd_line(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_EQ(r.error, c.error) << c.line;
        EXPECT_EQ(r.at, c.at) << c.line;
    }
}

TEST(Epd, BlankAndCommentLines) {
    EXPECT_TRUE(is_epd_blank_or_comment(""));
    EXPECT_TRUE(is_epd_blank_or_comment(" \t\r"));
    EXPECT_TRUE(is_epd_blank_or_comment("  # puzzles from chapter 3"));
    // A # starts a comment only as the first character after blanks; inside a quoted id it is
    // ordinary text.
    EXPECT_FALSE(is_epd_blank_or_comment("8/8/8/8/8/8/8/8 w - - id \"#1\";"));
}

} // namespace

namespace {

TEST(Epd, MoveNumberZeroAsRealFilesCarryItReadsAsOne) {
    const EpdRecord r = read_epd_line("8/8/8/4k3/8/8/4P3/4K3 b - - 3 0 id \"zero\";");
    ASSERT_TRUE(r.ok) << r.error;
    // Only the move number is raised to 1. The halfmove clock before it keeps its 3, and the
    // operation after the counters is still read.
    EXPECT_EQ(r.position.fullmove_number, 1);
    EXPECT_EQ(r.position.halfmove_clock, 3);
    EXPECT_EQ(r.id, "zero");
}

} // namespace
