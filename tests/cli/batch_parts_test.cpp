// A game file read in parts on several threads gives the batch what one reading gives: the same
// positions with the same numbers, the same errors naming the same games, in the same order,
// whatever the parts' starts and wherever a part's reading meets the next.
#include "cli/batch_input.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Everything the batch takes from a reading, one line a position or error.
std::string described(const BatchInput& input) {
    std::string text = "opened " + std::to_string(input.opened) + " problem " + input.problem +
                       " pgn " + std::to_string(input.is_pgn) + "\n";
    for (const BatchPosition& p : input.positions) {
        text += std::to_string(p.number) + " line " + std::to_string(p.line) + " game " +
                std::to_string(p.game) + " ply " + std::to_string(p.ply) + " [";
        for (const auto square : p.position.squares) text += char('A' + square + 16);
        text += "] " + std::to_string(p.position.side) + std::to_string(p.side_known) + " " +
                std::to_string(p.position.castling) + " " + std::to_string(p.position.en_passant) +
                " " + std::to_string(p.position.halfmove_clock) + " " +
                std::to_string(p.position.fullmove_number) + " arrows";
        for (const PgnArrow& a : p.arrows)
            text += " " + std::to_string(a.ply) + ":" + std::to_string(a.from) + "-" +
                    std::to_string(a.to) + "/" + std::to_string(int(a.colour));
        text += " squares";
        for (const PgnSquare& s : p.squares)
            text += " " + std::to_string(s.ply) + ":" + std::to_string(s.square) + "/" +
                    std::to_string(int(s.colour));
        text += " |" + p.id + "|" + p.comment + "|" + p.solution + "|" + p.caption + "|" + p.white +
                "|" + p.black + "|" + p.round + "|" + p.date + "\n";
    }
    for (const BatchInputError& e : input.errors)
        text += "error " + std::to_string(e.number) + " " + e.where + ": " + e.reason + "\n";
    return text;
}

// Pieces of game files that decide where a game ends and what it yields. Some end without a
// line end, so that glued together they make games of their own kind.
const std::vector<std::string> PIECES = {
    // Marks, a caption, arrows and squares, a variation.
    "[Event \"Club\"]\n[White \"Carlsen, Magnus\"]\n[Black \"Anand\"]\n[Round \"3\"]\n\n"
    "1. e4 e5 2. Nf3 {[#]} Nc6 3. Bb5 {[%cal Ga1a8,Re2e4] [%csl Gd4]} a6 {[#] the Ruy Lopez}\n"
    "4. Ba4 (4. Bxc6 dxc6) Nf6 1-0\n",
    // An illegal move after a mark: the game yields its error alone.
    "[White \"A\"]\n[Black \"B\"]\n\n1. d4 {[#]} d5 2. Ke3 *\n",
    // A FEN tag that is no position, and one of Black to move.
    "[Event \"bad\"]\n[FEN \"8/8/8/8/8/8/8/9 w - - 0 1\"]\n\n1. e4 *\n",
    "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 40\"]\n[SetUp \"1\"]\n\n40... Kd7 41. e4 {[#]} Kc6 *\n",
    // Games of tags alone: a repeated tag after a blank line starts the next.
    "[Event \"a\"]\n[Site \"x\"]\n\n[Event \"b\"]\n\n[Event \"c\"]\n",
    // A header that a blank line splits, without a repeated tag: one game.
    "[Event \"one\"]\n\n[White \"still one\"]\n1. e4 e5 *\n",
    // A header's repeated tag before its moves: the later value wins.
    "[White \"first\"]\n[White \"second\"]\n1. c4 1/2-1/2",
    // A comment of lines that look like headers, more of them than a reading passes.
    "[Event \"long comment\"]\n\n1. e4 {" +
        [] {
            std::string fake;
            for (int i = 0; i < 40; ++i)
                fake += "\n\n[Event \"not a game " + std::to_string(i) + "\"]\n1. a4 1-0 [#]";
            return fake;
        }() +
        "\n} e5 {[#]} *\n",
    // Escaped lines, a line comment, a result glued to the last move, no result at all.
    "% a line for the program\n[Event \"escape\"]\n\n1. e4 ; a line comment [#]\ne5 2. Nc3 1-0",
    "1. f4 e5 2. fxe5 d6 3. exd6 Bxd6 {[#]} 4. Nc3 Qh4+ 5. g3 Qxg3+ 6. hxg3 Bxg3#\n",
    "[Event \"crlf\"]\r\n[White \"W\"]\r\n\r\n1. e4 {[#]}\r\ne5 *\r\n",
    // A null move, a result inside a variation, bytes beyond ASCII.
    "[Event \"null\"]\n\n1. e4 -- 2. d4 *\n",
    "[Event \"var\"]\n[White \"J\xC3\xBCrgen\"]\n\n1. e4 (1. d4 1-0) e5 {\xC3\xA9t\xC3\xA9 [#]} "
    "*\n",
    // A long game: it spans parts of a few hundred bytes.
    "[Event \"long\"]\n\n" +
        [] {
            std::string moves;
            const char* knights[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
            for (int ply = 0; ply < 400; ++ply) {
                if (ply % 2 == 0) moves += std::to_string(ply / 2 + 1) + ". ";
                moves += std::string(knights[ply % 4]) + (ply % 97 == 0 ? " {[#]} " : " ");
                if (ply % 16 == 15) moves += "\n";
            }
            return moves;
        }() +
        "*\n",
    // Moves with no header at all, right after another game's result.
    "1. e4 e5 1-0\n[Event \"glued\"]\n1. d4 *\n",
};

const char* const SEPARATORS[] = {"\n", "\n\n", "\r\n\r\n", "", " \n\t\n"};

// Files of pieces in random order, the same for every run.
std::vector<std::string> random_files(int count) {
    std::mt19937 random(18);
    std::vector<std::string> files;
    // A comment that holds more header lines than a part's reading passes before it gives up,
    // then games that a line of its own keeps from meeting a part's start.
    std::string comment = "[Event \"a long comment\"]\n\n1. e4 {";
    for (int i = 0; i < 300; ++i) comment += "\n\n[Event \"inside\"]\n1. a4 1-0 [#]";
    files.push_back(PIECES[0] + "\n" + PIECES[1] + "\n" + comment + "} e5 {[#]} *\n%\n" +
                    PIECES[0] + "%\n" + PIECES[2] + "%\n" + PIECES[0] + "\n" + PIECES[1]);
    for (int f = 0; f < count; ++f) {
        std::string text;
        const int pieces = 5 + int(random() % 40);
        for (int i = 0; i < pieces; ++i)
            text += PIECES[random() % PIECES.size()] + SEPARATORS[random() % 5];
        files.push_back(text);
    }
    return files;
}

TEST(BatchParts, ReadApartGiveWhatOneReadingGives) {
    test::TempDir dir;
    const std::string path = dir.file("games.pgn");
    GameChoice ply3, move2b;
    ply3.ply = 3;
    move2b.move = 2;
    move2b.move_side = 'b';
    int read_apart = 0, runs = 0;
    for (const std::string& text : random_files(40)) {
        test::write_file(path, text);
        for (const GameChoice& choice : {GameChoice{}, ply3, move2b}) {
            const BatchInput whole = read_batch_input(path, choice);
            ASSERT_EQ(whole.parts, 0u);
            const std::string expected = described(whole);
            for (const int readers : {2, 8})
                for (const std::size_t part_bytes : {std::size_t(1), std::size_t(300)}) {
                    const BatchInput parted = read_batch_input(path, choice, readers, part_bytes);
                    ASSERT_EQ(described(parted), expected)
                        << readers << " readers, parts of " << part_bytes << " bytes, file:\n"
                        << text;
                    ++runs;
                    read_apart += parted.parts >= 2;
                }
        }
    }
    // Most files do split: the readings above met at part starts.
    EXPECT_GT(read_apart, runs * 3 / 4);
}

TEST(BatchParts, OnlyPlainTextIsReadApartAndItsByteOrderMarkGoes) {
    test::TempDir dir;
    std::string games;
    for (int i = 0; i < 30; ++i) games += PIECES[i % 3] + "\n";
    const std::string path = dir.file("games.pgn");
    struct Case {
        std::string bytes;
        bool apart;
    };
    std::string utf16 = "\xFF\xFE";
    for (char c : games) utf16 += std::string(1, c) + '\0';
    const Case cases[] = {{games, true}, {"\xEF\xBB\xBF" + games, true}, {utf16, false}};
    for (const Case& c : cases) {
        test::write_file(path, c.bytes);
        const BatchInput whole = read_batch_input(path, GameChoice{});
        const BatchInput parted = read_batch_input(path, GameChoice{}, 4, 1);
        EXPECT_EQ(described(parted), described(whole));
        EXPECT_EQ(parted.parts >= 2, c.apart) << parted.parts;
        // Each first piece gives two positions, each second and third an error.
        EXPECT_EQ(whole.positions.size(), 20u);
        EXPECT_EQ(whole.errors.size(), 20u);
    }
}

} // namespace
