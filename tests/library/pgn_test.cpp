// The PGN reader on files with every construct of real-world files, hostile ones included.
#include "files/pgn.h"
#include "files/position_fen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>

namespace {

// Three games: a full one with every construct, one set up from a FEN, one broken.
const char THREE_GAMES[] =
    "[Event \"Club \\\"Open\\\"\"]\n"
    "[Site \"Here\"]\n"
    "[Date \"2024.05.01\"]\n"
    "[Round \"3\"]\n"
    "[White \"Anna\"]\n"
    "[Black \"Ben\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "% an escaped line: 1. h4\n"
    "{Before the first move [%cal Ge2e4]} 1. e4 e5 2. Nf3!? d6 $1 3. d4 {The centre [#]}\n"
    "(3. Bc4 Be7 (3... Nf6 {[%cal Rf6e4]} 4. Ng5 (4. d3)) 4. c3) 3... Bg4; a line comment (\n"
    "4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 {[%cal Gc6c5,Rb7b5] [%csl Gd5]}\n"
    "9. Bg5 b5?! 10. Nxb5! cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6\n"
    "15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0\n"
    "\n"
    "[Event \"Study\"]\n"
    "[SetUp \"1\"]\n"
    "[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 40\"]\n"
    "\n"
    "40. a8=Q+ Kd7 41. Qb7+ 1/2-1/2\n"
    "\n"
    "[Event \"Broken\"]\n"
    "[White \"Cleo\"]\n"
    "\n"
    "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 5. e3 O-O 6. Nf3 Nbd7 7. Qe2 Qe1 8. a3 *\n";

std::vector<PgnGame> read_all(const std::string& text, bool with_moves = true) {
    std::istringstream in(text);
    PgnReader reader(in);
    std::vector<PgnGame> games;
    PgnGame game;
    while (reader.next(game, with_moves)) games.push_back(game);
    return games;
}

// The words of a diagram mark's comment are its caption: without the commands, spaced once.
TEST(Pgn, DiagramMarksKeepTheirCommentsText) {
    const struct {
        const char* movetext;
        std::vector<int> plies;
        std::vector<std::string> captions;
    } cases[] = {
        {"1. e4 {[#] the  King's\n Pawn} e5 *", {1}, {"the King's Pawn"}},
        {"1. e4 {[#]} e5 {[%cal Ge2e4] after [#] both [%clk 0:10:00] moves } *",
         {1, 2},
         {"", "after both moves"}},
        {"1. e4 {just a comment} e5 *", {}, {}},
        // Twice at one position: one diagram, its caption from the comment that has words.
        {"1. e4 {[#]} {[#] White's first move} *", {1}, {"White's first move"}},
        // In a variation: not the main line's, so no mark at all.
        {"1. e4 (1. d4 {[#] the Queen's Pawn}) e5 *", {}, {}},
    };
    for (const auto& k : cases) {
        const std::vector<PgnGame> games = read_all(std::string("[White \"A\"]\n\n") + k.movetext);
        ASSERT_EQ(games.size(), 1u) << k.movetext;
        EXPECT_EQ(games[0].diagram_plies, k.plies) << k.movetext;
        EXPECT_EQ(games[0].diagram_captions, k.captions) << k.movetext;
    }
    // A comment of any length gives a caption of a bounded length.
    const std::vector<PgnGame> long_one =
        read_all("1. e4 {[#] " + std::string(100000, 'x') + "} *");
    ASSERT_EQ(long_one.size(), 1u);
    ASSERT_EQ(long_one[0].diagram_captions.size(), 1u);
    EXPECT_LE(long_one[0].diagram_captions[0].size(), 1000u);
}

TEST(Pgn, ReadsEveryConstructOfAFullGame) {
    const std::vector<PgnGame> games = read_all(THREE_GAMES);
    ASSERT_EQ(games.size(), 3u);
    const PgnGame& g = games[0];
    EXPECT_EQ(g.number, 1);
    EXPECT_EQ(g.tag("Event"), "Club \"Open\"");
    EXPECT_EQ(g.tag("White"), "Anna");
    EXPECT_EQ(g.tag("Round"), "3");
    EXPECT_EQ(g.tag("Nothing"), "");
    EXPECT_EQ(g.error, "");
    EXPECT_EQ(g.result, "1-0");
    EXPECT_EQ(g.plies(), 33);
    // Variations are skipped, so after 3. d4 comes 3... Bg4.
    const std::vector<std::string> sans = g.san_after(5);
    ASSERT_GE(sans.size(), 3u);
    EXPECT_EQ(sans[0], "Bg4");
    EXPECT_EQ(sans[1], "dxe5");
    EXPECT_EQ(sans.back(), "Rd8#");
    EXPECT_EQ(write_position_fen(g.position_after(6)),
              "rn1qkbnr/ppp2ppp/3p4/4p3/3PP1b1/5N2/PPP2PPP/RNBQKB1R w KQkq - 1 4");
    EXPECT_EQ(write_position_fen(g.position_after(g.plies())),
              "1n1Rkb1r/p4ppp/4q3/4p1B1/4P3/8/PPP2PPP/2K5 b k - 1 17");
    EXPECT_EQ(g.diagram_plies, std::vector<int>{5});
    EXPECT_EQ(g.diagram_captions, std::vector<std::string>{"The centre"});
    // Arrows before the first move stand with the start; those inside variations are not kept.
    ASSERT_EQ(g.arrows.size(), 3u);
    EXPECT_EQ(g.arrows[0].ply, 0);
    EXPECT_EQ(g.arrows[0].from, chess::square_at(4, 2));
    EXPECT_EQ(g.arrows[0].to, chess::square_at(4, 4));
    EXPECT_EQ(g.arrows[1].ply, 16);
    EXPECT_EQ(g.arrows[1].from, chess::square_at(2, 6));
    EXPECT_EQ(g.arrows[2].to, chess::square_at(1, 5));
    EXPECT_EQ(g.move_number(0), "1.");
    EXPECT_EQ(g.move_number(5), "3...");
}

TEST(Pgn, StartsFromTheFenTag) {
    const PgnGame g = read_all(THREE_GAMES)[1];
    EXPECT_EQ(g.error, "");
    EXPECT_EQ(g.result, "1/2-1/2");
    EXPECT_EQ(g.plies(), 3);
    EXPECT_EQ(g.move_number(0), "40.");
    EXPECT_EQ(g.move_number(1), "40...");
    EXPECT_EQ(write_position_fen(g.position_after(3)), "8/1Q1k4/8/8/8/8/8/4K3 b - - 2 41");
}

TEST(Pgn, BrokenGameKeepsItsGoodMovesAndNamesTheBadOne) {
    const PgnGame g = read_all(THREE_GAMES)[2];
    EXPECT_EQ(g.plies(), 13);
    EXPECT_EQ(g.error, "game 3, move 7... Qe1: not a legal move in this position");
    EXPECT_EQ(g.tag("White"), "Cleo");
}

TEST(Pgn, TagsOnlyListsTheGamesWithoutTheirMoves) {
    const std::vector<PgnGame> games = read_all(THREE_GAMES, false);
    ASSERT_EQ(games.size(), 3u);
    for (const PgnGame& g : games) EXPECT_EQ(g.plies(), 0);
    EXPECT_EQ(games[0].result, "1-0");
    EXPECT_EQ(games[2].tag("Event"), "Broken");
    EXPECT_EQ(games[2].error, "");
}

TEST(Pgn, ToleratesWhatRealFilesHold) {
    const struct {
        const char* what;
        const char* text;
        int games;
        int plies; // of the last game
        const char* error;
    } cases[] = {
        {"no tags, no result", "1.e4 e5 2.Nf3", 1, 3, ""},
        {"moves with numbers glued on", "1.e4 1...e5 2.Nf3 2...Nc6", 1, 4, ""},
        {"en passant written out", "1. e4 a6 2. e5 d5 3. exd6 e.p. Qxd6 4. Nf3 ep *", 1, 7,
         "game 1, move 4... ep: "},
        {"CR LF line ends and a BOM", "\xEF\xBB\xBF[White \"A\"]\r\n\r\n1. e4 e5 *\r\n", 1, 2, ""},
        {"games without results", "[Event \"a\"]\n1. e4\n[Event \"b\"]\n1. d4 d5\n", 2, 2, ""},
        {"tag-only games", "[Event \"a\"]\n[Event \"b\"]\n[Event \"c\"]\n", 3, 0, ""},
        {"a tag line with no end", "[Event \"never closes\n1. e4 e5 *", 1, 2, ""},
        {"unclosed variation", "1. e4 (1. d4 d5 2. c4\n[Event \"b\"]\n1. c4 *", 2, 1, ""},
        {"unclosed brace eats the rest", "1. e4 {never closed 2. d4", 1, 1, ""},
        {"comment brace in a variation", "1. e4 (1. d4 {)} d5) e5 *", 1, 2, ""},
        {"promotion and mate", "[FEN \"7k/P7/8/8/8/8/8/K7 w - - 0 1\"]\n1. a8=Q# 1-0", 1, 1, ""},
        {"a bad FEN tag", "[FEN \"8/8/8 w\"]\n1. e4 *", 1, 0, "game 1: the FEN tag: "},
        {"a move too long to keep",
         "1. e4 Nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf6 *", 1, 1,
         "game 1, move 1... Nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx: "},
        {"nothing", "  \n\n", 0, 0, ""},
    };
    for (const auto& c : cases) {
        const std::vector<PgnGame> games = read_all(c.text);
        ASSERT_EQ(static_cast<int>(games.size()), c.games) << c.what;
        if (games.empty()) continue;
        EXPECT_EQ(games.back().plies(), c.plies) << c.what;
        EXPECT_EQ(games.back().error.substr(0, std::string(c.error).size()), c.error)
            << c.what << ": " << games.back().error;
    }
}

// Tag names and values as a header line holds them: escapes, spaces, cut values, names and
// values beyond what is kept, each placed so that it falls across the reader's 64 KB buffer.
TEST(Pgn, ReadsTagsWhereverTheReadersBufferEnds) {
    const std::string long_value(300, 'v'), long_name(70, 'N');
    const struct {
        std::string line; // after "[", up to and including the line end
        std::string name, value;
    } cases[] = {
        {"White \"Carlsen, Magnus\"]\n", "White", "Carlsen, Magnus"},
        {"Event  \t \"a \\\"b\\\" \\\\ c \\d\"]\n", "Event", "a \"b\" \\ c \\d"},
        {"Site \"cut by the line end\n", "Site", "cut by the line end"},
        {"Round 7]\n", "Round", ""},
        {"Black \"" + long_value + "\"]\n", "Black", long_value.substr(0, 255)},
        {long_name + " \"x\"]\n", long_name.substr(0, 64), "x"},
        {"Date \"2026.12.21\" and more ] \n", "Date", "2026.12.21"},
    };
    for (const auto& c : cases) {
        for (const std::size_t before : {0, 1, 2, 5, 6, 12, 40, 299}) {
            SCOPED_TRACE(c.name + " " + std::to_string(before));
            // A comment fills the buffer up to `before` bytes before the tag's end of line.
            const std::string head = "[Event \"first\"]\n\n1. e4 {";
            const std::size_t at = 65536 - std::min(before, c.line.size()) - 1;
            const std::string text =
                head + std::string(at - head.size() - 5, 'c') + "} *\n\n[" + c.line + "\n1. d4 *\n";
            const std::vector<PgnGame> games = read_all(text);
            ASSERT_EQ(games.size(), 2u);
            ASSERT_FALSE(games[1].tags.empty());
            EXPECT_EQ(games[1].tags[0].first, c.name);
            EXPECT_EQ(games[1].tags[0].second, c.value);
            EXPECT_EQ(games[1].plies(), 1);
        }
    }
}

// Where games end, what their results are and which games follow, for the pieces of movetext
// that decide it, each placed at every offset across the end of the reader's 64 KB buffer: the
// games listed without their moves and each game read after passing over those before it are
// those that reading every move and keeping the movetext finds.
TEST(Pgn, GamesEndWhereReadingInFullEndsThemWhereverTheBufferEnds) {
    const std::string pieces[] = {
        "1-0",
        "1/2-1/2",
        "+0-1",
        "a+1-0 0-1x -1-0",
        "--1-0",
        "(2. Nf3 1-0 * (2. d4 0-1)) ",
        "{ 1-0 [Event \"x\"] } ",
        "; 1-0 [Event \"x\"]\n",
        "\n% 1-0\n%",
        "\n[Event \"c\"]\n",
        "2. O-O-O *",
        "\xEF\xBB\xBF 2. Nf3 1/2-1/2",
    };
    for (const std::string& piece : pieces) {
        for (std::size_t back = 0; back <= piece.size() + 1; ++back) {
            SCOPED_TRACE(testing::Message() << piece << ", " << back << " bytes before the end");
            const std::string head = "[Event \"a\"]\n\n1. e4 {";
            const std::string text = head + std::string(65536 - back - head.size() - 5, 'c') +
                                     "} e5 " + piece + " *\n[Event \"b\"]\n1. d4 *\n";
            std::istringstream in(text), listed_in(text);
            PgnReader full(in), listing(listed_in);
            full.keep_movetext(true);
            PgnGame want, listed;
            int number = 0;
            while (full.next(want)) {
                ++number;
                ASSERT_TRUE(listing.next(listed, false));
                std::istringstream alone_in(text);
                PgnGame alone;
                ASSERT_TRUE(read_pgn_game(alone_in, number, alone));
                for (const PgnGame* got : {&listed, &alone}) {
                    EXPECT_EQ(got->number, number);
                    EXPECT_EQ(got->tags, want.tags);
                    EXPECT_EQ(got->result, want.result);
                }
                EXPECT_EQ(alone.error, want.error);
                EXPECT_EQ(alone.moves, want.moves);
            }
            EXPECT_GE(number, 2);
            EXPECT_FALSE(listing.next(listed, false));
        }
    }
}

TEST(Pgn, HostileFilesReadInBoundedMemory) {
    // 10 MB comment, 10,000-deep variations, a 10 MB tag line without end, a 10 MB symbol.
    const std::string ten_mb(10 << 20, 'x');
    const std::string deep = std::string(10000, '(') + "1. d4" + std::string(10000, ')');
    const std::string texts[] = {
        "1. e4 {" + ten_mb + "} e5 *",         "1. e4 " + deep + " e5 *",
        "[Event \"" + ten_mb + "\n1. e4 e5 *", "[Event \"a\"]\n1. e4 e" + ten_mb + " *",
        "1. e4 {[%cal " + ten_mb + "]} e5 *",
    };
    const int plies[] = {2, 2, 2, 1, 2};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const std::vector<PgnGame> games = read_all(texts[i]);
        ASSERT_EQ(games.size(), 1u) << i;
        EXPECT_EQ(games[0].plies(), plies[i]) << i;
        for (const auto& tag : games[0].tags) EXPECT_LE(tag.second.size(), 255u);
        EXPECT_LE(games[0].error.size(), 200u);
    }
}

// Game N found by skipping the games before it is the game N that reading every game finds, on
// files made of pieces that decide where games end: results and "*" in and out of variations,
// repeated tags, comments holding brackets, escaped lines, symbols of digits, bytes beyond
// ASCII, and comments longer than the reader's buffer.
TEST(Pgn, SkippingToAGameFindsTheGameThatReadingFinds) {
    const std::string pieces[] = {
        THREE_GAMES,
        "[Event \"a\"]\n[Event \"b\"]\n1. e4 *\n",
        "1. e4 e5 1-0 2. Nf3 *\n",
        "% [Event \"x\"] {\n1. d4 {unclosed [ ] } ; line [comment\n d5 (1... e5 1-0) 0-1\n",
        "[White \"a]b\"] [Black \"\\\"{\"]\n{ a [Tag \"x\"] inside } 1. c4 *",
        "\xEF\xBB\xBF[Event \"bom\"]\n1. e4 \xE9 e5 *\n",
        "1. 1234567890123456789012345678901234567890 e4 1/2-1/2 ",
        "1. e4 1-0xyz e5 1/2-1/2x 0-1",
        "[Tag never closes\n1. e4 (1. d4 *) e5 *",
        "1. e4 ; to the end",
        "1. d4 {" + std::string(70000, 'y') + "} d5 *\n[Event \"after\"]\n1. c4 *\n",
        "\n%1-0 at a line start\n1. e4\n %not escaped 1-0\n",
        "[A \"1\"]\n[B \"2\"]\n[A \"3\"]\n[B \"4\"]\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n",
        "1. e4 {[#]} e5 {[%cal Ge1e2]} 2. Ke2 ) ) ( ( 2... Ke7 *",
    };
    std::mt19937 random(18);
    for (int trial = 0; trial < 60; ++trial) {
        std::string text;
        const int count = trial < 14 ? 1 : 2 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i)
            text += pieces[trial < 14 ? trial : random() % std::size(pieces)] +
                    (random() % 2 ? "\n\n" : " ");
        std::istringstream all_in(text);
        PgnReader all(all_in);
        PgnGame want;
        for (int number = 1;; ++number) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << ", game " << number);
            std::istringstream in(text);
            PgnGame got;
            const bool found = read_pgn_game(in, number, got);
            ASSERT_EQ(found, all.next(want));
            if (!found) break;
            EXPECT_EQ(got.number, want.number);
            EXPECT_EQ(got.tags, want.tags);
            EXPECT_EQ(got.san_after(0), want.san_after(0));
            EXPECT_EQ(got.result, want.result);
            EXPECT_EQ(got.error, want.error);
            EXPECT_EQ(got.diagram_plies, want.diagram_plies);
        }
    }
}

TEST(Pgn, ReadsTheFirstGameOfAPastedText) {
    PgnGame game;
    ASSERT_TRUE(read_pgn_text("1. f3 e5 2. g4 Qh4#", game));
    EXPECT_EQ(game.plies(), 4);
    EXPECT_FALSE(read_pgn_text(" \n ", game));
}

} // namespace

namespace {

TEST(Pgn, RepeatedTagOfOneHeaderIsOneGamesTagWithTheLaterValue) {
    const struct {
        const char* what;
        const char* text;
        std::vector<std::vector<std::pair<std::string, std::string>>> tags; // of every game
        std::string last_fen;                                               // of the last game
    } cases[] = {
        {"a repeated tag before the moves",
         "[Event \"a\"] [Event \"b\"]\n[White \"W\"]\n\n1. d4 *\n\n[Event \"c\"]\n1. c4 *\n",
         {{{"Event", "b"}, {"White", "W"}}, {{"Event", "c"}}},
         "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq - 0 1"},
        {"a repeated FEN tag: the later sets the game up",
         "[FEN \"8/8/8/8/8/8/8/K1k5 w - - 0 1\"]\n[FEN \"8/8/8/8/8/8/8/k1K5 w - - 0 1\"]\n"
         "1. Kd2 *\n",
         {{{"FEN", "8/8/8/8/8/8/8/k1K5 w - - 0 1"}}},
         "8/8/8/8/8/8/3K4/k7 b - - 1 1"},
        {"tags alone to the end of the file: a game each",
         "[Event \"a\"]\n[Site \"s\"]\n[Event \"b\"]\n[Event \"c\"]\n",
         {{{"Event", "a"}, {"Site", "s"}}, {{"Event", "b"}}, {{"Event", "c"}}},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"tags alone, a blank line, then a game",
         "[Event \"a\"]\n[Event \"b\"]\n\n[Event \"c\"]\n1. e4 *\n",
         {{{"Event", "a"}}, {{"Event", "b"}}, {{"Event", "c"}}},
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PgnGame> games = read_all(c.text);
        ASSERT_EQ(games.size(), c.tags.size());
        for (std::size_t i = 0; i < games.size(); ++i) {
            EXPECT_EQ(games[i].tags, c.tags[i]);
            EXPECT_EQ(games[i].number, static_cast<int>(i + 1));
        }
        EXPECT_EQ(write_position_fen(games.back().position_after(games.back().plies())),
                  c.last_fen);
        // Game N read alone is the N-th of the whole file.
        std::istringstream in(c.text);
        PgnGame alone;
        ASSERT_TRUE(read_pgn_game(in, static_cast<int>(games.size()), alone));
        EXPECT_EQ(alone.tags, games.back().tags);
    }
}

TEST(Pgn, NullMovesAreRefusedAtTheMoveAgainstTheRightSide) {
    const struct {
        const char* text;
        int plies;
        const char* error;
    } cases[] = {
        {"1. e4 -- 2. d4 *", 1, "game 1, move 1... --: null moves are not supported"},
        {"1. e4 e5 2. Z0 Nc6 *", 2, "game 1, move 2. Z0: null moves are not supported"},
        {"1. -- e5 *", 0, "game 1, move 1. --: null moves are not supported"},
        // In a variation or a comment it is passed over with them.
        {"1. e4 (1. -- d5) {--} e5 *", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<PgnGame> games = read_all(c.text);
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].plies(), c.plies);
        EXPECT_EQ(games[0].error, c.error);
    }
}

} // namespace
