// veziroza-render --batch driven as a user would: lists and game files of positions, the names
// and the bytes of the files, errors and the exit status, the same files at any -j, and an
// interrupted run resumed with --keep.
#include "export/save.h"
#include "tests/cli/renderer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::names_in;
using test::Outcome;
using test::stand_in_image;

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Every file of a folder and the folders in it, by path, with its bytes.
void read_tree(const std::string& folder, const std::string& prefix,
               std::map<std::string, std::string>& files) {
    for (const std::string& name : names_in(folder)) {
        const std::string path = folder + "/" + name;
        if (test::exists(path + "/."))
            read_tree(path, prefix + name + "/", files);
        else
            files[prefix + name] = test::read_file(path);
    }
}
std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    read_tree(folder, "", files);
    return files;
}

const char* const LIST =
    "# Three puzzles and a mistake\n"
    "\n"
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"scholar\"; "
    "c0 \"Mate in one\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"back rank\";\r\n"
    "   # an indented comment\n"
    "8/8/8/8/8/8/8/9 w - - id \"broken\";\n"
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n";

const char* const GAMES = "[Event \"Club\"]\n"
                          "[White \"Carlsen, Magnus\"]\n"
                          "[Black \"Anand, V.\"]\n"
                          "[Round \"3\"]\n"
                          "\n"
                          "1. e4 e5 2. Nf3 {[#]} Nc6 3. Bb5 {a comment} a6 {[#] the Ruy Lopez}\n"
                          "4. Ba4 (4. Bxc6 dxc6) Nf6 1-0\n"
                          "\n"
                          "[White \"A\"]\n"
                          "[Black \"B\"]\n"
                          "\n"
                          "1. d4 d5 2. Ke3 *\n"
                          "\n"
                          "[White \"C\"]\n"
                          "[Black \"D\"]\n"
                          "[Round \"5\"]\n"
                          "\n"
                          "1. e4 c5 2. Nf3 d6 *\n";

class Batch : public test::RendererFolder {
  protected:
    // The picture the renderer makes of one FEN, the reference for a batch's files.
    std::string picture_of(const std::string& fen, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"--fen", fen, "--bmp", "single.bmp"};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome run = render(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return test::read_file(in_work("single.bmp"));
    }
};

TEST_F(Batch, ListGivesOneFileAPositionInItsOrderAndNamesTheBadLine) {
    test::write_file(in_work("puzzles.epd"), LIST);
    Outcome run = render({"--batch", "puzzles.epd", "--out-dir", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("puzzles.epd: line 6: character 15: rank 1: '9' is neither a piece "
                           "letter (KQRBNPkqrbnp) nor a digit 1-8"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("4 positions: 3 rendered, 1 failed; 3 files written, 0 kept"),
              std::string::npos)
        << run.err;
    // The bad line keeps its number, so the names after it do not move when it is mended.
    EXPECT_EQ(sorted(names_in(in_work("out"))),
              (std::vector<std::string>{"0001.bmp", "0002.bmp", "0004.bmp"}));
    EXPECT_EQ(test::read_file(in_work("out/0001.bmp")),
              picture_of("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR"));
    EXPECT_EQ(test::read_file(in_work("out/0004.bmp")),
              picture_of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"));

    // Names from the ids, and the options of one diagram on every position.
    run = render({"--batch", "puzzles.epd", "--out-dir", "named", "--name", "%i-%n", "--flip",
                  "--coords", "--formats", "zar,bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(sorted(names_in(in_work("named"))),
              (std::vector<std::string>{"-4.bmp", "-4.zar", "back_rank-2.bmp", "back_rank-2.zar",
                                        "scholar-1.bmp", "scholar-1.zar"}));
    EXPECT_EQ(test::read_file(in_work("named/back_rank-2.bmp")),
              picture_of("6k1/5ppp/8/8/8/8/5PPP/3R2K1", {"--flip", "--coords"}));

    // The vector formats at the size and in the style asked, as for one diagram.
    run = render({"--batch", "puzzles.epd", "--out-dir", "vector", "--formats", "png,svg", "--px",
                  "120", "--style", "print"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(render({"--fen", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w", "--side", "w", "--px", "120",
                      "--style", "print", "--png", "single.png"})
                  .status,
              0);
    EXPECT_EQ(test::read_file(in_work("vector/0002.png")), test::read_file(in_work("single.png")));
    EXPECT_TRUE(test::exists(in_work("vector/0002.svg")));
}

TEST_F(Batch, GamesGiveTheirMarkedOrLastPositionsAndNameTheBrokenGame) {
    test::write_file(in_work("games.pgn"), GAMES);
    Outcome run = render({"--batch", "games.pgn", "--out-dir", "out", "--name", "%w-%b-%p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("games.pgn: game 2, move 2. Ke3: not a legal move"), std::string::npos)
        << run.err;
    EXPECT_EQ(sorted(names_in(in_work("out"))),
              (std::vector<std::string>{"C-D-4.bmp", "Carlsen_Magnus-Anand_V-3.bmp",
                                        "Carlsen_Magnus-Anand_V-6.bmp"}));
    EXPECT_EQ(test::read_file(in_work("out/Carlsen_Magnus-Anand_V-3.bmp")),
              picture_of("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"));
    EXPECT_EQ(test::read_file(in_work("out/Carlsen_Magnus-Anand_V-6.bmp")),
              picture_of("r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R"));
    EXPECT_EQ(test::read_file(in_work("out/C-D-4.bmp")),
              picture_of("rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R"));

    // A chosen position for every game in place of the marks; the numbers count positions.
    run = render(
        {"--batch", "games.pgn", "--out-dir", "moves", "--move", "1b", "--name", "%04n-%g-%r"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(sorted(names_in(in_work("moves"))),
              (std::vector<std::string>{"0001-1-3.bmp", "0003-3-5.bmp"}));
    EXPECT_EQ(test::read_file(in_work("moves/0001-1-3.bmp")),
              picture_of("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"));
}

TEST_F(Batch, AnyNumberOfJobsGivesTheSameFiles) {
    std::string list;
    const char* const pieces = "QRBNPqrbnp";
    for (int n = 0; n < 40; ++n) {
        // A piece walking over the board, and a king.
        std::string board(64, '.');
        const int square = (n * 7) % 64;
        board[square] = pieces[n % 10];
        board[square == 0 ? 1 : 0] = 'K';
        std::string placement;
        for (int rank = 7; rank >= 0; --rank) {
            int empty = 0;
            for (int file = 0; file < 8; ++file) {
                const char c = board[8 * rank + file];
                if (c == '.') {
                    ++empty;
                    continue;
                }
                if (empty) placement += std::to_string(empty);
                empty = 0;
                placement += c;
            }
            if (empty) placement += std::to_string(empty);
            if (rank) placement += '/';
        }
        list += placement + (n % 2 ? " w" : " b") + " - - id \"same\";\n";
    }
    test::write_file(in_work("walk.epd"), list);
    for (const char* jobs : {"1", "8"}) {
        const Outcome run = render({"--batch", "walk.epd", "--formats", "bmp,htm,zar", "--out-dir",
                                    std::string("j") + jobs, "--name", "page/%i", "-j", jobs});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    const auto one = tree(in_work("j1")), eight = tree(in_work("j8"));
    EXPECT_EQ(one.size(), 3u * 40 + GIF_IMAGE_COUNT);
    EXPECT_TRUE(one == eight);
    // One image set in the folder of the pages; a name met again gets a number.
    EXPECT_EQ(one.at("page/gifs/bbl.gif"), stand_in_image(0));
    EXPECT_EQ(one.count("page/same.bmp") + one.count("page/same-2.bmp") +
                  one.count("page/same-40.bmp"),
              3u);
}

// A game file large enough to be read in parts: the files and every message as from -j 1.
TEST_F(Batch, GameFileReadInPartsGivesTheFilesAndMessagesOfOneReading) {
    // Each block: the three games (two positions, a broken game, one position) and a bad FEN.
    std::string games;
    std::size_t blocks = 0;
    for (; games.size() < 400 * 1024; ++blocks)
        games += std::string(GAMES) + "\n[Event \"" + std::to_string(blocks) +
                 "\"]\n[FEN \"8/8/8/8/8/8/8/9 w - - 0 1\"]\n\n1. e4 *\n\n";
    test::write_file(in_work("many.pgn"), games);
    std::string messages[2];
    for (const char* jobs : {"1", "8"}) {
        const Outcome run = render({"--batch", "many.pgn", "--formats", "zar", "--out-dir",
                                    std::string("j") + jobs, "--name", "%g-%w-%p", "-j", jobs});
        EXPECT_EQ(run.status, 1);
        // All but the time the summary gives.
        messages[jobs[0] == '8'] = run.err.substr(0, run.err.rfind("; in "));
    }
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_NE(
        messages[0].find("many.pgn: game 2, move 2. Ke3: not a legal move in this position\n"),
        std::string::npos);
    // The last game's error, numbered as in the whole file.
    EXPECT_NE(messages[0].find("many.pgn: game " + std::to_string(4 * blocks) + ": the FEN tag: "),
              std::string::npos)
        << messages[0].substr(messages[0].size() - 300);
    const auto one = tree(in_work("j1")), eight = tree(in_work("j8"));
    EXPECT_EQ(one.size(), 3 * blocks);
    EXPECT_TRUE(one == eight);
}

TEST_F(Batch, InterruptedRunResumedWithKeepEndsWithEveryFileWhole) {
    std::string list;
    for (int n = 0; n < 3000; ++n)
        list += "4k3/8/8/8/8/8/" + std::string(n % 2 ? "PPPPPPPP" : "pppppppp") +
                "/4K3 w - - id \"" + std::to_string(n) + "\";\n";
    test::write_file(in_work("many.epd"), list);
    const std::vector<std::string> args = {"--batch",   "many.epd", "--formats", "zar",
                                           "--out-dir", "out",      "-j",        "2"};
    Outcome whole = render({"--batch", "many.epd", "--formats", "zar", "--out-dir", "whole"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto expected = tree(in_work("whole"));

    // Interrupted as soon as the first files are there, as Ctrl+C would.
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || chdir(work().c_str()) != 0) _exit(127);
        dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(program().c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program().c_str(), argv.data());
        _exit(127);
    }
    auto committed = [&] {
        for (const std::string& name : names_in(in_work("out")))
            if (name.compare(0, 10, ".veziroza-") != 0) return true;
        return false;
    };
    int status = 0;
    pid_t ended = 0;
    while (!committed() && (ended = waitpid(pid, &status, WNOHANG)) == 0) usleep(1000);
    if (ended == 0) {
        kill(pid, SIGINT);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status));
    // 130 when the signal came in time; a quick machine may have finished first.
    EXPECT_TRUE(WEXITSTATUS(status) == 130 || WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    const auto part = tree(in_work("out"));
    for (const auto& file : part) {
        ASSERT_TRUE(expected.count(file.first)) << "not a file of the run: " << file.first;
        ASSERT_EQ(file.second, expected.at(file.first)) << "not whole: " << file.first;
    }

    std::vector<std::string> again = args;
    again.push_back("--keep");
    const Outcome resumed = render(again);
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find(std::to_string(part.size()) + " kept"), std::string::npos)
        << resumed.err;
    EXPECT_TRUE(tree(in_work("out")) == expected);
}

TEST_F(Batch, WrongCommandLinesExitTwoAndMissingFilesOne) {
    test::write_file(in_work("a.epd"), LIST);
    const std::vector<std::vector<std::string>> usage_errors = {
        {"--batch", "a.epd", "--bmp", "x.bmp"},  {"--batch", "a.epd", "--start"},
        {"--batch", "a.epd", "--fen-out"},       {"--batch", "a.epd", "--formats", "bmp,gif"},
        {"--batch", "a.epd", "--name", "%q"},    {"--batch", "a.epd", "--name", "../%n"},
        {"--batch", "a.epd", "-j", "0"},         {"--batch", "a.epd", "--ply", "2", "--move", "3w"},
        {"--keep", "--start", "--bmp", "x.bmp"}, {"--out-dir", "o", "--start", "--bmp", "x.bmp"},
    };
    for (const auto& args : usage_errors) {
        const Outcome run = render(args);
        EXPECT_EQ(run.status, 2) << args[2] << " " << run.err;
    }
    EXPECT_EQ(sorted(names_in(work())), std::vector<std::string>{"a.epd"});

    for (const char* input : {"missing.epd", "."}) {
        const Outcome run = render({"--batch", input});
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_NE(run.err.find(input), std::string::npos) << run.err;
    }
}

// A folder of the files that cannot be made is named, and nothing is written; one whose folders
// above are missing is made with them.
TEST_F(Batch, FoldersOfTheFilesAreMadeOrTheOneInTheWayNamed) {
    test::write_file(in_work("a.epd"), LIST);
    test::write_file(in_work("plain"), "a file");
    const Outcome blocked = render({"--batch", "a.epd", "--out-dir", "plain/out"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("cannot make the folder plain: a file of that name is there"),
              std::string::npos)
        << blocked.err;
    EXPECT_EQ(test::read_file(in_work("plain")), "a file");
    const Outcome deep = render({"--batch", "a.epd", "--out-dir", "new/er", "--name", "%i/%n"});
    EXPECT_EQ(deep.status, 1) << deep.err; // the list's bad line
    EXPECT_TRUE(test::exists(in_work("new/er/scholar/1.bmp")));
}

} // namespace

namespace {

// What a command prints, run by the shell.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The summary's count of files is what the run wrote: the worksheet is one of them.
TEST_F(Batch, SummaryCountsTheWorksheetAmongTheFilesWritten) {
    test::write_file(in_work("three.epd"), "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -\n"
                                           "8/8/8/4k3/8/8/4P3/4K3 w - -\n"
                                           "7K/8/k1P5/7p/8/8/8/8 w - -\n");
    const struct {
        std::vector<std::string> args;
        std::string summary;
    } cases[] = {
        {{"--sheet", "sheet.pdf"}, "3 positions: 3 rendered, 0 failed; 1 file written, 0 kept"},
        {{"--sheet", "sheet.pdf", "--formats", "bmp,zar", "--out-dir", "both"},
         "3 positions: 3 rendered, 0 failed; 7 files written, 0 kept"},
        {{"--formats", "bmp", "--out-dir", "files"},
         "3 positions: 3 rendered, 0 failed; 3 files written, 0 kept"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--batch", "three.epd"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = render(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find(c.summary), std::string::npos) << run.err;
        unlink(in_work("sheet.pdf").c_str());
    }
}

TEST_F(Batch, SheetHasPagesCaptionsAndSolutionsThatReadersRead) {
    std::string list;
    for (int n = 1; n <= 9; ++n)
        list += "6k1/5ppp/8/8/8/8/5PPP/3R2K1 " + std::string(n % 3 ? "w" : "b") +
                " - - bm Rd8#; id \"p" + std::to_string(n) + "\";" +
                (n == 2 ? " c0 \"Back rank\";" : "") + "\n";
    test::write_file(in_work("list.epd"), list);
    const Outcome run = render({"--batch", "list.epd", "--sheet", "sheet.pdf", "--grid", "2x2",
                                "--solutions", "--paper", "letter"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the sheet: no files of the positions without --formats.
    EXPECT_EQ(sorted(names_in(work())), (std::vector<std::string>{"list.epd", "sheet.pdf"}));
    const std::string pdf = in_work("sheet.pdf");
    EXPECT_EQ(output_of("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");
    const std::string info = output_of("pdfinfo '" + pdf + "'");
    // Nine diagrams four to a page, then one page of solutions.
    EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    const std::string text = output_of("pdftotext -layout '" + pdf + "' -");
    for (const char* words :
         {"1. White to move", "3. Black to move", "Back rank", "p9", "Solutions", "1... Rd8#"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
    // Page numbers at the foot of every page.
    const std::string last_page = output_of("pdftotext -f 4 -l 4 '" + pdf + "' -");
    EXPECT_NE(last_page.find("4"), std::string::npos) << last_page;

    // Each figure and the hatching held once: 200 full boards, which with every figure's outline
    // at each use come to over 5 MB, stay a few hundred bytes a diagram.
    std::string many;
    for (int n = 0; n < 200; ++n)
        many += "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR " + std::string(n % 2 ? "b" : "w") +
                " KQkq -\n";
    test::write_file(in_work("many.epd"), many);
    ASSERT_EQ(render({"--batch", "many.epd", "--sheet", "many.pdf"}).status, 0);
    const std::string many_pdf = in_work("many.pdf");
    EXPECT_LT(test::read_file(many_pdf).size(), 400u * 1000);
    EXPECT_EQ(output_of("qpdf --check '" + many_pdf + "' 2>&1 | grep -c -i warning"), "0\n");
    EXPECT_NE(output_of("pdftotext -l 1 '" + many_pdf + "' -").find("2. Black to move"),
              std::string::npos);

    const Outcome bad = render({"--batch", "list.epd", "--sheet", "x.pdf", "--grid", "9x9"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(render({"--start", "--bmp", "x.bmp", "--solutions"}).status, 2);
}

// The words of a worksheet as pdftotext reads them: the line of play, numbered for either side
// to move, the side said once, the EPD id, a game's diagram comment, players and year.
TEST_F(Batch, SheetTextSaysWhatAPrintedPuzzleBookSays) {
    test::write_file(
        in_work("list.epd"),
        // Both bm and pv, Black to move, a caption that names the side, an id.
        "1k1r4/pp3R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - bm Qd1+; pv Qd1+ Kxd1 Bg4+; "
        "id \"Morphy, Opera Game 1858\"; c0 \"Black to play and win\";\n"
        // A FEN record's move number, White to move.
        "8/2P5/8/3r4/8/8/8/k1K5 w - - 0 23 pv c7 Rd6+ Kb5;\n"
        // Black to move from the first move; a line that has its numbers is kept.
        "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - bm Qh4#; c0 \"Mate in one\";\n"
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - pv 31. Rd8#;\n");
    const Outcome run =
        render({"--batch", "list.epd", "--sheet", "list.pdf", "--grid", "2x2", "--solutions"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = output_of("pdftotext '" + in_work("list.pdf") + "' -");
    for (const char* words :
         {"Black to play and win", "Morphy, Opera Game 1858", "2. White to move",
          "3. Black to move", "Mate in one", "1... Qd1+ 2. Kxd1 Bg4+", "23. c7 Rd6+ 24. Kb5",
          "1... Qh4#", "31. Rd8#"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
    // The side once: the first heading leaves it to the caption.
    EXPECT_EQ(text.find("1. Black to move"), std::string::npos) << text;

    // Players by their surnames, the year kept however narrow the cell; the diagram comment as
    // the caption.
    test::write_file(in_work("game.pgn"),
                     "[White \"Rubinstein-Schwarzenberger, Akiba Kiwelowicz\"]\n"
                     "[Black \"Nimzowitsch-Niemzowitsch, Aron Isayevich\"]\n"
                     "[Date \"1912.??.??\"]\n\n"
                     "1. e4 e5 2. Nf3 {[#] The knight comes out [%cal Gg1f3]} Nc6 *\n");
    ASSERT_EQ(render({"--batch", "game.pgn", "--sheet", "wide.pdf", "--grid", "1x1"}).status, 0);
    const std::string wide = output_of("pdftotext '" + in_work("wide.pdf") + "' -");
    for (const char* words : {"1. Black to move", "The knight comes out",
                              "Rubinstein-Schwarzenberger \u2013 Nimzowitsch-Niemzowitsch, 1912"})
        EXPECT_NE(wide.find(words), std::string::npos) << words << " in\n" << wide;
    EXPECT_EQ(wide.find("Akiba"), std::string::npos) << wide;
    ASSERT_EQ(render({"--batch", "game.pgn", "--sheet", "narrow.pdf", "--grid", "6x8"}).status, 0);
    const std::string narrow = output_of("pdftotext '" + in_work("narrow.pdf") + "' -");
    EXPECT_NE(narrow.find("\u2026, 1912"), std::string::npos) << narrow;
}

} // namespace
