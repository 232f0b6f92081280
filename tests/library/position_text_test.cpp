// Text as pasted: a FEN or a PGN game becomes a position, anything else a reason to show.
#include "files/position_fen.h"
#include "files/position_text.h"

#include <gtest/gtest.h>

namespace {

// One column holds either outcome: the FEN written back from the position, or the exact message
// when reading fails. The FEN comes back normalised: the e3 of the first row becomes a dash, where
// no black pawn stands beside e4 to take. In the game row the two knight moves bring the halfmove
// clock to 2, and Black's second move brings the move number to 3.
TEST(PositionText, FenOrGameOrAReason) {
    const struct {
        const char* what;
        const char* text;
        const char* fen_or_error;
        // True when the text itself tells who is to move. A placement alone is read with White to
        // move yet reports false, so a filled-in side can be told from a stated one. It is not
        // compared for rows that fail.
        bool side_given;
    } cases[] = {
        {"full FEN", "  rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true},
        {"placement alone", "8/8/8/4k3/8/8/4P3/4K3", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", false},
        {"a game: its last position", "[White \"A\"]\n1. e4 e5 2. Nf3 Nc6 *",
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", true},
        {"moves alone", "1. d4", "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1",
         true},
        {"a bad FEN names the character", "8/8/8/8/8/8/8/9 w",
         "Not a FEN: rank 1: '9' is neither a piece letter (KQRBNPkqrbnp) nor a digit 1-8 (at "
         "character 15)",
         false},
        {"a bad game names move number and move", "[Event \"x\"]\n1. e4 e5 2. Ke3 *",
         "Not a whole PGN game: game 1, move 2. Ke3: not a legal move in this position", false},
        {"words", "hello world",
         "The text is neither a FEN nor a PGN game (game 1, move 1. hello: not a move in "
         "algebraic notation).",
         false},
        {"nothing", " \n", "The text is neither a FEN nor a PGN game.", false},
    };
    for (const auto& c : cases) {
        const TextPosition pasted = read_position_text(c.text);
        const std::string got = pasted.ok ? write_position_fen(pasted.position) : pasted.error;
        EXPECT_EQ(got, c.fen_or_error) << c.what;
        EXPECT_TRUE(!pasted.ok || pasted.side_given == c.side_given) << c.what;
    }
}

// A FEN as people paste it from elsewhere: with a label, inside a lichess address, or as an EPD
// line of a puzzle collection; pasted and typed alike.
TEST(PositionText, AFenWithALabelInAnAddressOrAsAnEpdLine) {
    // Black to move is not what a missing field falls back to, so a side lost on the way out of a
    // label, an address or an EPD line would show as w. The EPD row has no move counters and gets
    // 0 1.
    const char* const black_to_move = "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1";
    const struct {
        const char* what;
        const char* text;
        const char* fen;
    } cases[] = {
        {"a FEN: label", "FEN: 8/8/8/4k3/8/8/4P3/4K3 b - - 0 1", black_to_move},
        {"the label in any case, no blank", " fen:8/8/8/4k3/8/8/4P3/4K3 b - - 0 1\n",
         black_to_move},
        {"a lichess analysis address",
         "https://lichess.org/analysis/8/8/8/4k3/8/8/4P3/4K3_b_-_-_0_1", black_to_move},
        {"with the variant and a query",
         "https://lichess.org/analysis/standard/8/8/8/4k3/8/8/4P3/"
         "4K3_b_-_-_0_1?color=black#12",
         black_to_move},
        {"the board editor", "lichess.org/editor/8/8/8/4k3/8/8/4P3/4K3_b_-_-_0_1", black_to_move},
        {"an editor address of the placement alone",
         "https://lichess.org/editor/8/8/8/4k3/8/8/4P3/4K3", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1"},
        {"an EPD line", "8/8/8/4k3/8/8/4P3/4K3 b - - bm Kd6; id \"Opposition 1\";", black_to_move},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextPosition pasted = read_position_text(c.text);
        ASSERT_TRUE(pasted.ok) << pasted.error;
        EXPECT_EQ(write_position_fen(pasted.position), c.fen);
        const PositionReading typed = read_typed_position(c.text);
        ASSERT_TRUE(typed.ok) << typed.error;
        EXPECT_EQ(write_position_fen(typed.position), c.fen);
    }
    // What is wrong is counted in the text as typed, label included.
    const PositionReading bad = read_typed_position("FEN: 8/8/8/8/8/8/8/9 w");
    EXPECT_FALSE(bad.ok);
    // Counted from zero: five characters of label and blank, then seven times "8/", so 5 + 14 =
    // 19. The message in the first test counts from one, hence its character 15 without a label.
    EXPECT_EQ(bad.at, 19u);
    // An address of another site, or one in the middle of a sentence, is no FEN.
    EXPECT_FALSE(read_position_text("see lichess.org/editor/8/8/8/8/8/8/8/K1k5").ok);
}

TEST(PositionText, ArrowsOfTheLastCommentComeWithTheGame) {
    const TextPosition pasted =
        read_position_text("1. e4 {[%cal Gd2d4]} e5 {[%cal Gg1f3,Rb8c6]} *");
    ASSERT_TRUE(pasted.ok);
    // The arrow d2d4 of the earlier comment must be gone. The size is asserted first because the
    // next lines index the list.
    ASSERT_EQ(pasted.arrows.size(), 2u);
    // square_at takes the file from zero and the rank from one: g1 is (6, 1) and c6 is (2, 6).
    EXPECT_EQ(pasted.arrows[0].from, chess::square_at(6, 1));
    EXPECT_EQ(pasted.arrows[1].to, chess::square_at(2, 6));
}

} // namespace
