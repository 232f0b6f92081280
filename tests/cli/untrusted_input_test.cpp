// veziroza-render on inputs that are not what they claim: devices, FIFOs, other encodings,
// moves that are no moves, lines without end. Each is refused at once with a message naming it,
// and the rest of a batch is written.
#include "tests/cli/renderer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::Outcome;

const std::string START_AFTER_E4_E5_NF3 =
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -";

std::string utf16(const std::string& ascii, bool little) {
    std::string out;
    for (char c : ascii) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

class UntrustedInput : public test::RendererFolder {};

TEST_F(UntrustedInput, GameFilesAreReadAsTextOrRefusedWithTheirReason) {
    const std::string game = "[Event \"x\"]\n\n1. e4 e5 2. Nf3 *\n";
    ASSERT_EQ(mkfifo(in_work("fifo.pgn").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", in_work("zero.pgn").c_str()), 0);
    test::write_file(in_work("le-bom.pgn"), "\xFF\xFE" + utf16(game, true));
    test::write_file(in_work("be-bom.pgn"), "\xFE\xFF" + utf16(game, false));
    test::write_file(in_work("le.pgn"), utf16(game, true));
    test::write_file(in_work("be.pgn"), utf16(game, false));
    test::write_file(in_work("null.pgn"), "1. e4 e5 2. Nf3 -- 3. d4 *\n");
    test::write_file(in_work("z0.pgn"), "1. e4 e5 2. Z0 Nc6 *\n");
    test::write_file(in_work("repeated.pgn"),
                     "[Event \"a\"]\n[Event \"b\"]\n[White \"W\"]\n\n1. d4 *\n\n"
                     "[Event \"c\"]\n\n1. e4 e5 2. Nf3 *\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err; // the FEN printed; a part of the message
    } cases[] = {
        {{"--pgn", "fifo.pgn"}, 1, "", "fifo.pgn: not a regular file"},
        {{"--pgn", "zero.pgn"}, 1, "", "zero.pgn: not a regular file"},
        {{"--pgn", "le-bom.pgn"}, 0, START_AFTER_E4_E5_NF3, ""},
        {{"--pgn", "be-bom.pgn"}, 0, START_AFTER_E4_E5_NF3, ""},
        {{"--pgn", "le.pgn"}, 1, "", "le.pgn: UTF-16 (little-endian) without a byte-order mark"},
        {{"--pgn", "be.pgn"}, 1, "", "be.pgn: UTF-16 (big-endian) without a byte-order mark"},
        {{"--pgn", "null.pgn"}, 1, "", "game 1, move 2... --: null moves are not supported"},
        {{"--pgn", "z0.pgn"}, 1, "", "game 1, move 2. Z0: null moves are not supported"},
        {{"--pgn", "repeated.pgn", "--game", "2"}, 0, START_AFTER_E4_E5_NF3, ""},
        {{"--pgn", "repeated.pgn", "--game", "3"}, 1, "", "repeated.pgn: there is no game 3"},
        {{"--batch", "fifo.pgn", "--out-dir", "out"},
         1,
         "",
         "cannot read fifo.pgn: not a regular file"},
        {{"--batch", "zero.pgn", "--out-dir", "out"},
         1,
         "",
         "cannot read zero.pgn: not a regular file"},
        {{"--batch", "be.pgn", "--out-dir", "out"}, 1, "", "be.pgn: UTF-16 (big-endian)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        SCOPED_TRACE(args[0] + " " + args[1]);
        if (args[0] == "--pgn") args.insert(args.end(), {"--fen-out"});
        const Outcome run = render(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The position's fields, whatever counters follow them.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.err, "");
        }
    }
    EXPECT_FALSE(test::exists(in_work("out")));
}

TEST_F(UntrustedInput, BatchTakesAMarkedGameByItsTextAndBoundsTheLinesOfAList) {
    // A game file with a byte-order mark that does not end in .pgn is still a game file.
    test::write_file(in_work("games.txt"), "\xEF\xBB\xBF[Event \"x\"]\n\n1. e4 e5 2. Nf3 *\n");
    Outcome run = render({"--batch", "games.txt", "--out-dir", "games", "--formats", "zar"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::names_in(in_work("games")), std::vector<std::string>{"0001.zar"});

    // A line of 100 KB is refused by its number; the lines around it are written.
    const std::string fen = "8/8/8/4k3/8/8/4P3/4K3 w - -";
    test::write_file(in_work("list.epd"), fen + " id \"a\";\n" + fen + " c0 \"" +
                                              std::string(100 * 1024, 'x') + "\";\n" + fen +
                                              " id \"c\";\n");
    run = render({"--batch", "list.epd", "--out-dir", "list", "--formats", "zar"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("list.epd: line 2: longer than 64 KB"), std::string::npos) << run.err;
    std::vector<std::string> names = test::names_in(in_work("list"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0001.zar", "0003.zar"}));
}

} // namespace
