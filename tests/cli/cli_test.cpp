/*
 * Runs the renderer as a separate command with various options and checks its exit status, what it
 * prints and which files are left in the working folder. Where bytes matter, the expected ones are
 * made in the test itself: a test sets the library's global `diagram` to the state the options
 * should lead to, calls the library's writers and compares the results with the command's files.
 * That state is shared, so the order of setting, resetting and writing it counts. Status 2 stands
 * for a command line or FEN that is refused, 1 for an input, game or output that fails, and 0 for
 * success.
 */
#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "ui/editor_state.h"
#include "export/picture/picture.h"
#include "export/save.h"
#include "export/vector/vector_files.h"
#include "export/web_page.h"
#include "files/diagram_file.h"
#include "tests/cli/renderer_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using test::names_in;
using test::Outcome;
using test::run_program;
using test::stand_in_image;

// Only the placement field, so the tests can append whatever other fields a case needs. It is what
// --typical must print from White's side, whichever way the board is turned.
const std::string TYPICAL_FEN = "r1bk3r/p2p1pNp/n2B1n2/1p1NP2P/6P1/3P4/P1P1K3/q5b1";
const std::string START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// The program folder, with the library's own writers to compare with.
class Renderer : public test::RendererFolder {
  protected:
    // What the library's writers produce for the state in `diagram`, as {diagram file, page}.
    std::pair<std::string, std::string> library_outputs(int show_coordinates) const {
        // The writers' messages are collected here, and the empty list checked below is the sign
        // that both writers succeeded. The link has to exist before they are called.
        test::RecordingLink link;
        // Both paths are globals that the writers read. Calling this method overwrites them, so a
        // test that pointed diagram_path at a file of its own must not count on it afterwards.
        diagram_path = temp.file("expected.zar");
        web_page_path = temp.file("expected.htm");
        write_diagram_file(show_coordinates);
        write_web_page(show_coordinates);
        EXPECT_TRUE(link.messages.empty());
        return {test::read_file(diagram_path), test::read_file(web_page_path)};
    }
};

// The input in.zar does not exist in these cases, yet they expect status 2 and not the 1 of an
// unreadable file: the command line is judged before an input is opened. The cases share one
// working folder, so a file left by one would also fail those after it.
TEST_F(Renderer, UsageErrorsExitTwoAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // One arrow more than the 32 allowed. a1a8 is a proper straight line, so only the count can be
    // at fault, and it also shows that repeated arrows are counted each time.
    std::vector<std::string> many_arrows = {"--empty", "--zar", "out.zar"};
    for (int i = 0; i < 33; ++i) many_arrows.insert(many_arrows.end(), {"--arrow", "a1a8"});
    // Exactly 32 arrows from the options, which would fit on an empty board. They are too many
    // here because the typical position brings arrows of its own and those count too.
    std::vector<std::string> typical_and_32 = {"--typical", "--zar", "out.zar"};
    for (int i = 0; i < 32; ++i) typical_and_32.insert(typical_and_32.end(), {"--arrow", "h1h8"});
    // A value that begins with two dashes is not taken as a value, so --zar --help lacks one,
    // while -1 is taken and then fails the range of --theme. a1c4 goes 2 files and 3 ranks and
    // b1e3 goes 3 and 2, so neither is a line, a diagonal or a knight's jump of 1 and 2. Paths are
    // compared by the file they lead to: x, ./x and ../work/x are one file, as the command runs in
    // the folder work.
    const std::vector<Case> cases = {
        // The options in the order the renderer has always listed them, not the order of writing.
        {{}, "no output: give --zar, --htm, --bmp"},
        {{"--start"}, "no output: give --zar, --htm, --bmp"},
        {{"--bogus", "--zar", "out.zar"}, "unknown option --bogus"},
        {{"--zar"}, "--zar needs a value"},
        {{"--zar", ""}, "--zar needs a file name"},
        {{"--flip=yes", "--zar", "out.zar"}, "--flip takes no value"},
        {{"--theme", "8", "--zar", "out.zar"}, "0 to 7"},
        {{"--theme", "-1", "--zar", "out.zar"}, "0 to 7"},
        {{"--theme", "x", "--zar", "out.zar"}, "0 to 7"},
        {{"--size", "huge", "--zar", "out.zar"}, "small, medium or large"},
        {{"--start", "--typical", "--zar", "out.zar"}, "only one diagram"},
        {{"in.zar", "--fen", START_FEN, "--zar", "out.zar"}, "only one diagram"},
        {{"in.zar", "other.zar", "--zar", "out.zar"}, "only one diagram"},
        {{"in.zar", "--flip", "--zar", "out.zar"}, "carries its own orientation"},
        {{"--dot", "i4", "--zar", "out.zar"}, "unknown square 'i4'"},
        {{"--cross", "e9", "--zar", "out.zar"}, "unknown square 'e9'"},
        {{"--dot", "E4", "--zar", "out.zar"}, "unknown square 'E4'"},
        {{"--dot", "e", "--zar", "out.zar"}, "unknown square 'e'"},
        {{"--arrow", "a1z9", "--zar", "out.zar"}, "unknown square 'z9'"},
        {{"--arrow", "a1", "--zar", "out.zar"}, "two squares"},
        {{"--arrow", "a1c4", "--zar", "out.zar"},
         "straight lines, diagonals and single knight jumps"},
        {{"--arrow", "b1e3", "--zar", "out.zar"},
         "straight lines, diagonals and single knight jumps"},
        {{"--arrow", "d4d4", "--zar", "out.zar"}, "same square"},
        {many_arrows, "too many arrows"},
        {typical_and_32, "too many arrows"},
        {{"--typical", "--zar", "--help"}, "--zar needs a value"},
        {{"--typical", "--bmp", "--zar", "x.zar"}, "--bmp needs a value"},
        {{"--typical", "--zar", "x", "--bmp", "x"}, "--zar x and --bmp x name the same file"},
        {{"--typical", "--zar", "x", "--htm", "./x"}, "name the same file"},
        {{"--typical", "--bmp", "x", "--htm", "../work/x"}, "name the same file"},
        {{"in.zar", "--bmp", "in.zar"},
         "--bmp in.zar: the same file as the diagram file being read"},
        {{"--px", "15", "--png", "out.png"}, "16 to 10000"},
        {{"--px", "10001", "--png", "out.png"}, "16 to 10000"},
        {{"--px", "8x", "--png", "out.png"}, "16 to 10000"},
        {{"--pt", "", "--pdf", "out.pdf"}, "16 to 14400"},
        {{"--pt", "99999999999", "--svg", "out.svg"}, "16 to 14400"},
        {{"--style", "grey", "--png", "out.png"}, "colour or print"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        Outcome run = render(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Complaints belong on standard error; standard output stays clean for --fen-out, whose
        // text may be piped on.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(names_in(work()).empty());
    }
}

TEST_F(Renderer, HelpAndVersionExitZero) {
    Outcome help = render({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: veziroza-render", 0), 0u);
    EXPECT_NE(help.out.find("--fen-out"), std::string::npos);
    // These comparisons also prove that the options are listed. A missing one gives npos, the
    // largest value, which cannot be less than the position of the next. Only a missing --bmp
    // would slip through, and the check after them catches that.
    EXPECT_LT(help.out.find("  --zar FILE"), help.out.find("  --htm FILE"));
    EXPECT_LT(help.out.find("  --htm FILE"), help.out.find("  --bmp FILE"));
    EXPECT_NE(help.out.find("  --bmp FILE"), std::string::npos);
    Outcome version = render({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("veziroza-render ", 0), 0u);
}

// Each malformed FEN is reported with the character where it goes wrong and a mark under it.
TEST_F(Renderer, MalformedFenNamesWhatAndWhere) {
    struct Case {
        std::string fen;
        std::size_t character; // 1-based
        std::string message;
    };
    // Positions count from 1 over the whole record. In the first case rank 8 and its slash take 9
    // characters, so the x, fourth on rank 7, is character 13. In 8/8/5p3 the digit 3 is character
    // 7 and brings the rank to 5 + 1 + 3 = 9 squares. Something missing is reported where it was
    // expected: 7/8 fails at the slash, character 2, and seven ranks of 13 characters fail at 14,
    // one past the end. An empty FEN fails at character 1.
    const std::vector<Case> cases = {
        {"rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 13,
         "rank 7: 'x' is neither a piece letter"},
        {"9/8/8/8/8/8/8/8", 1, "'9' is neither"},
        {"0/8/8/8/8/8/8/8", 1, "'0' is neither"},
        {"7/8/8/8/8/8/8/8", 2, "rank 8: only 7 of 8 squares"},
        {"ppppppppp/8/8/8/8/8/8/8", 9, "rank 8: more than 8 squares"},
        {"8/8/5p3/8/8/8/8/8", 7, "rank 6: more than 8 squares"},
        {"44/8/8/8/8/8/8/8", 2, "two digits in a row"},
        {"8/8/8/8/8/8/8", 14, "only 7 of 8 ranks"},
        {"8/8/8/8/8/8/8/8/8", 16, "more than 8 ranks"},
        {"8/8/8/8/8/8/8/7", 16, "rank 1: only 7 of 8 squares"},
        {"8//8/8/8/8/8/8", 3, "rank 7: only 0 of 8 squares"},
        {"", 1, "the FEN is empty"},
        {"8/8/8/8/8/8/8/8 x", 17, "side to move"},
        {"8/8/8/8/8/8/8/8 w KQkqK", 19, "castling"},
        {"8/8/8/8/8/8/8/8 w - e5", 21, "en passant"},
        {"8/8/8/8/8/8/8/8 w - - x", 23, "halfmove clock"},
        {"8/8/8/8/8/8/8/8 w - - 0 x", 25, "move number"},
        {"8/8/8/8/8/8/8/8 w - - 0 99999999999", 25, "the move number is too large"},
        {"8/8/8/8/8/8/8/8 w - - 9999999999 1", 23, "the halfmove clock is too large"},
        {"8/8/8/8/8/8/8/8 w - - 0 1 extra", 27, "more than the 6 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Outcome run = render({"--fen", c.fen, "--zar", "out.zar"});
        EXPECT_EQ(run.status, 2);
        // The colon closes the number; without it, character 1 would also be found in a message
        // about character 13.
        EXPECT_NE(run.err.find("character " + std::to_string(c.character) + ": "),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The record is shown indented by two, with the mark under the character.
        EXPECT_NE(run.err.find("\n  " + c.fen + "\n  " + std::string(c.character - 1, ' ') + "^\n"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(test::exists(in_work("out.zar")));
    }
}

// The whole record and the bare placement must both lead to the bytes of --start, so the fields a
// placement leaves out have to be filled in with the values of the starting position. Running it
// flipped as well shows that a FEN is turned in the same way as the built-in position.
TEST_F(Renderer, FenRecordOrPlacementGivesTheSameDiagramAsTheBoardCommand) {
    for (int flip = 0; flip <= 1; ++flip) {
        SCOPED_TRACE(flip ? "flipped" : "not flipped");
        std::vector<std::string> extra =
            flip ? std::vector<std::string>{"--flip"} : std::vector<std::string>{};
        // Takes its list by value, so the caller's arguments stay as they were and --flip is added
        // to the copy alone.
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.end(), extra.begin(), extra.end());
            return args;
        };
        ASSERT_EQ(render(with({"--start", "--zar", "start.zar"})).status, 0);
        ASSERT_EQ(
            render(with({"--fen", START_FEN + " w KQkq - 0 1", "--zar", "record.zar"})).status, 0);
        ASSERT_EQ(render(with({"--fen", START_FEN, "--zar", "placement.zar"})).status, 0);
        std::string start = test::read_file(in_work("start.zar"));
        EXPECT_EQ(test::read_file(in_work("record.zar")), start);
        EXPECT_EQ(test::read_file(in_work("placement.zar")), start);
    }
}

// The outputs are what the library's writers make of the same state, byte for byte.
TEST_F(Renderer, OutputsMatchTheLibraryWriters) {
    struct Case {
        std::vector<std::string> args;
        // Brings the library's globals to the state that the options in args should produce. It is
        // called only after a reset, so it has to set just what differs from the defaults.
        std::function<void()> state;
        int show_coordinates;
    };
    const std::vector<Case> cases = {
        {{"--typical"}, [] { set_typical_position(); }, 0},
        {{"--typical", "--flip", "--coords", "--theme=5", "--size=large"},
         [] {
             // The orientation is set before the position. Squares are stored by their place in
             // the view, so pieces have to be laid out for the side the board is seen from.
             diagram.flipped = 1;
             set_typical_position();
             diagram.theme_index = 5;
             diagram.picture_size = LARGE;
         },
         1},
        {{"--empty", "--size", "small", "--theme", "7"},
         [] {
             clear_board();
             diagram.picture_size = SMALL;
             diagram.theme_index = 7;
         },
         0},
        // Markers and arrows by chess square, at the view positions of a flipped board: e5 and
        // d4 are view (3, 3) and (4, 4), e2 -> e4 runs from (149, 59) down to (149, 133).
        {{"--flip", "--arrow", "e2e4", "--arrow", "g1f3", "--dot", "e5", "--cross", "d4", "--dot",
          "e2"},
         [] {
             // Columns count from the left of the view and rows from the bottom. Square centres
             // are 37 pixels apart, x = 38 + 37 * column and y = 281 - 37 * row. Flipped, e2 is
             // column 3, row 6, which gives (149, 59), and g1 is column 1, row 7, which gives (75,
             // 22).
             diagram.flipped = 1;
             set_start_position();
             test::set_code(diagram, 3, 3, 28);
             test::set_code(diagram, 4, 4, 30);
             // The code of a marker depends on its square: a dot is 27 here and 28 on e5. The dot
             // also takes the place of the pawn that the starting position has on e2.
             test::set_code(diagram, 3, 6, 27);
             test::add_arrow(diagram, {149, 59, 149, 133});
             test::add_arrow(diagram, {75, 22, 112, 96});
         },
         0},
        {{"--fen", "8/8/8/4k3/8/8/3PK3/8 b - - 5 40", "--arrow", "h1a8", "--arrow", "a1b3",
          "--arrow", "c3a2"},
         [] {
             // Not flipped, so column and row follow the chess square: e5 is (4, 4), d2 is (3, 1).
             // The arrows cover a diagonal and two knight's jumps; a1b3 runs from (38, 281) to
             // (75, 207), one column right and two rows up.
             empty_all_squares();
             test::set_code(diagram, 4, 4, 15);
             test::set_code(diagram, 3, 1, 14);
             test::set_code(diagram, 4, 1, 3);
             test::add_arrow(diagram, {297, 281, 38, 22});
             test::add_arrow(diagram, {38, 281, 75, 207});
             test::add_arrow(diagram, {112, 207, 38, 244});
             // The record's side and counters go with the document, not shown.
             diagram.fen = {true, BLACK, 0, NO_SQUARE, 5, 40};
         },
         0},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = c.args;
        // Both outputs come from a single run, so this also shows that writing one does not
        // disturb the other.
        args.insert(args.end(), {"--zar", "out.zar", "--htm", "out.htm"});
        Outcome run = render(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // A run that succeeds says nothing on standard error, not even a note about the files it
        // wrote.
        EXPECT_EQ(run.err, "");

        // The globals still hold the state of the case before. Without the reset its arrows, theme
        // or orientation would leak into the expected files.
        test::reset_diagram_state();
        c.state();
        auto expected = library_outputs(c.show_coordinates);
        EXPECT_EQ(test::read_file(in_work("out.zar")), expected.first);
        EXPECT_EQ(test::read_file(in_work("out.htm")), expected.second);
    }
    // The last case, read from the FEN, names its pieces by their chess squares.
    EXPECT_NE(test::read_file(in_work("out.zar")).find("\r\nPd2 Ke2 \r\n"), std::string::npos);
}

// The picture is the library's picture of the same state; while the library has no picture
// writer, --bmp fails as the library does and leaves no file.
TEST_F(Renderer, PictureMatchesTheLibraryWriter) {
    struct Case {
        std::vector<std::string> args;
        std::function<void()> state;
        int show_coordinates;
    };
    const std::vector<Case> cases = {
        {{"--typical", "--size", "small"},
         [] {
             set_typical_position();
             diagram.picture_size = SMALL;
         },
         0},
        {{"--typical", "--flip", "--coords", "--arrow", "a1h8", "--cross", "e4"},
         [] {
             // As elsewhere, the orientation comes first. On the flipped board e4 is column 3, row
             // 4, and the arrow a1h8 runs from the top right corner, (297, 22), to the bottom
             // left, (38, 281).
             diagram.flipped = 1;
             set_typical_position();
             test::set_code(diagram, 3, 4, 29);
             test::add_arrow(diagram, {297, 22, 38, 281});
         },
         1},
    };
    for (const Case& c : cases) {
        // The second argument is --size in one case and --flip in the other, which is enough to
        // tell them apart in a failure.
        SCOPED_TRACE(c.args[1]);
        test::reset_diagram_state();
        c.state();
        // The library writes its picture before the command runs, because whether it left a
        // message decides below which outcome the command should have.
        test::RecordingLink link;
        picture_path = temp.file("expected.bmp");
        write_picture(c.show_coordinates);

        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--bmp", "out.bmp"});
        Outcome run = render(args);
        // A message means that the library could not make the picture. The command must then fail
        // as well, with the path named and no file left, and there are no bytes to compare.
        if (!link.messages.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("out.bmp"), std::string::npos) << run.err;
            EXPECT_FALSE(test::exists(in_work("out.bmp")));
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(test::read_file(in_work("out.bmp")), test::read_file(picture_path));
    }
}

TEST_F(Renderer, MarkersAndArrowsLandOnTheirChessSquaresInBothOrientations) {
    // --no-coords changes nothing on an empty diagram, which has no coordinates anyway. It only
    // fills the place of --flip so that both runs have the same form.
    for (const char* flip : {"--no-coords", "--flip"}) {
        SCOPED_TRACE(flip);
        ASSERT_EQ(render({"--empty", flip, "--dot", "e5", "--cross", "b7", "--arrow", "e2e4",
                          "--zar", "m.zar"})
                      .status,
                  0);
        std::string text = test::read_file(in_work("m.zar"));
        EXPECT_NE(text.find("\r\nDot and Cross:\r\n"), std::string::npos);
        // The names are what matters here. Either order is accepted, because the two orientations
        // need not list the squares in the same one.
        EXPECT_TRUE(text.find("Cb7 De5 \r\n") != std::string::npos ||
                    text.find("De5 Cb7 \r\n") != std::string::npos)
            << text;
        // Reading the file back and printing the position names the same squares.
        Outcome back = render({"m.zar", "--fen-out"});
        EXPECT_EQ(back.status, 0);
        EXPECT_EQ(back.out, "8/8/8/8/8/8/8/8 w - - 0 1\n"); // markers are not pieces
    }
}

// A diagram file is read as File/Open reads it: its own orientation, theme, size, arrows and
// coordinates, with the options on top.
TEST_F(Renderer, DiagramFileInputKeepsItsSettingsUnlessTheOptionsSayOtherwise) {
    {
        // The block ends this link's life once the input file is written; library_outputs makes a
        // link of its own later. The state of `diagram` outlives the block and is used for the
        // expected files further down.
        test::RecordingLink link;
        diagram.flipped = 1;
        set_typical_position();
        diagram.theme_index = 3;
        diagram.picture_size = SMALL;
        diagram_path = in_work("in.zar");
        write_diagram_file(1);
    }
    std::string original = test::read_file(in_work("in.zar"));

    Outcome same = render({"in.zar", "--zar", "same.zar", "--htm", "same.htm"});
    ASSERT_EQ(same.status, 0) << same.err;
    // Reading and writing again must give the same bytes, so nothing the file carries, its
    // coordinates included, may be lost or replaced by a default.
    EXPECT_EQ(test::read_file(in_work("same.zar")), original);
    // Relies on `diagram` still holding the state set in the block above. A reset in between would
    // make the expected page a different one.
    EXPECT_EQ(test::read_file(in_work("same.htm")), library_outputs(1).second);

    // The path is read as named: no ".zar" is put in place of what follows the first ".".
    EXPECT_EQ(render({"in", "--zar", "never.zar"}).status, 1);
    EXPECT_FALSE(test::exists(in_work("never.zar")));
    // A name with two dots, to show that the whole of it is used and that it is not cut at the
    // first dot.
    test::write_file(in_work("game.v2.zar"), original);
    Outcome bare = render({"game.v2.zar", "--no-coords", "--theme", "6", "--size", "medium",
                           "--arrow", "a1a2", "--zar", "changed.zar", "--htm", "changed.htm"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    // The changes go on top of the state already there, as the options go on top of the file. The
    // orientation is left at flipped, since no option may change that for a diagram file.
    diagram.theme_index = 6;
    diagram.picture_size = MEDIUM;
    test::add_arrow(diagram, {297, 22, 297, 59}); // a1 -> a2 seen from Black's side
    auto expected = library_outputs(0);
    EXPECT_EQ(test::read_file(in_work("changed.zar")), expected.first);
    EXPECT_EQ(test::read_file(in_work("changed.htm")), expected.second);
}

TEST_F(Renderer, ArrowsFromFileAndOptionsTogetherStopAt32) {
    {
        test::RecordingLink link;
        clear_board();
        // The same arrow, a1 to a8 on a board that is not flipped, 31 times over. Repeats are
        // kept, so the file really holds 31 and has room for one more.
        for (int i = 0; i < 31; ++i) test::add_arrow(diagram, {38, 281, 38, 22});
        diagram_path = in_work("31.zar");
        write_diagram_file(0);
    }
    // 31 from the file and 1 from the options make 32, which is the limit itself and still fits.
    Outcome fits = render({"31.zar", "--arrow", "b1b2", "--zar", "32.zar"});
    EXPECT_EQ(fits.status, 0) << fits.err;
    EXPECT_NE(test::read_file(in_work("32.zar")).find("Arrows:             32\r\n"),
              std::string::npos);

    // The file now holds 32, so one more makes 33. The status is 2 although the excess can be
    // known only once the file has been read, because it is the option that asks for too much.
    Outcome over = render({"32.zar", "--arrow", "b1b2", "--zar", "33.zar"});
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.err.find("too many arrows"), std::string::npos) << over.err;
    EXPECT_FALSE(test::exists(in_work("33.zar")));
}

TEST_F(Renderer, FenOutIsFromWhitesSideInBothOrientations) {
    struct Case {
        std::vector<std::string> args;
        std::string fen;
    };
    // With no diagram named, the starting position is used. A bare placement gets White to move
    // and the counters 0 1, and castling rights where king and rooks stand at home: KQkq for the
    // starting position, none for kings on e5 and e2. A marker replaces the piece on its square,
    // so a dot on e2 removes the pawn from the FEN, while one on the empty e4 changes nothing.
    const std::vector<Case> cases = {
        {{"--typical"}, TYPICAL_FEN + " w - - 0 1"},
        {{"--typical", "--flip"}, TYPICAL_FEN + " w - - 0 1"},
        {{"--start", "--flip"}, START_FEN + " w KQkq - 0 1"},
        {{}, START_FEN + " w KQkq - 0 1"},
        {{"--fen", "8/8/8/4k3/8/8/3PK3/8"}, "8/8/8/4k3/8/8/3PK3/8 w - - 0 1"},
        {{"--fen", "8/8/8/4k3/8/8/3PK3/8", "--flip"}, "8/8/8/4k3/8/8/3PK3/8 w - - 0 1"},
        {{"--fen", "8/8/8/4k3/8/8/3PK3/8", "--dot", "e4", "--cross", "a1"},
         "8/8/8/4k3/8/8/3PK3/8 w - - 0 1"},
        {{"--start", "--dot", "e2"}, "rnbqkbnr/pppppppp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1"},
        {{"--empty"}, "8/8/8/8/8/8/8/8 w - - 0 1"},
        // A whole record comes out as it went in: side, castling, en passant and both counters.
        {{"--fen", "r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qkq e3 5 40"},
         "r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qkq e3 5 40"},
        {{"--fen", "r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qkq e3 5 40", "--flip", "--dot", "a5"},
         "r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qkq e3 5 40"},
        {{"--fen", START_FEN + " b", "--side", "w"}, START_FEN + " w KQkq - 0 1"},
        {{"--start", "--side", "b"}, START_FEN + " b KQkq - 0 1"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = c.args;
        args.push_back("--fen-out");
        Outcome run = render(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.fen + "\n");
        EXPECT_TRUE(names_in(work()).empty()); // --fen-out alone writes no file
    }
    // A flipped diagram file prints the same.
    ASSERT_EQ(render({"--typical", "--flip", "--zar", "flipped.zar"}).status, 0);
    // The orientation comes from the file this time and not from an option, and must be undone in
    // the same way.
    EXPECT_EQ(render({"flipped.zar", "--fen-out"}).out, TYPICAL_FEN + " w - - 0 1\n");
}

// A position of a game: --game, --ply and --move choose it, the arrows of its comment come
// with it, and its side to move is shown unless --side says otherwise.
TEST_F(Renderer, PgnPositionsByGamePlyAndMove) {
    // The first game has four half-moves and an arrow comment after the third. The second starts
    // from a FEN at move 30 with Black to move, so its move numbers and half-moves do not line up
    // as usual. The third breaks at its third half-move.
    test::write_file(in_work("games.pgn"),
                     "[Event \"a\"]\n1. e4 e5 2. Nf3 {[%cal Gf3e5,Ra1h8,Gb1e5]} Nc6 *\n\n"
                     "[Event \"b\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n"
                     "30... Kd7 31. e4 Ke6 1/2-1/2\n\n"
                     "[Event \"c\"]\n1. d4 d5 2. Ke3 *\n");
    struct Case {
        std::vector<std::string> args;
        std::string fen;
    };
    // The position after three half-moves, reached below both as --ply 3 and as --move 2w: one
    // full move of two half-moves, then White's half of the second.
    const std::string after_nf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
    // Without options the first game's last position is taken, and --ply 0 is the position before
    // a move is made. In the second game 30b is the first half-move. Its king move makes the
    // counters 1 31, the pawn move 31. e4 sets the halfmove clock back to 0, and 31... Ke6 ends at
    // 1 32.
    const std::vector<Case> cases = {
        {{}, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
        {{"--ply", "0"}, START_FEN + " w KQkq - 0 1"},
        {{"--ply", "3"}, after_nf3},
        {{"--move", "2w"}, after_nf3},
        {{"--game", "2", "--move", "30b"}, "8/3k4/8/8/8/8/4P3/4K3 w - - 1 31"},
        {{"--game", "2", "--move", "31w"}, "8/3k4/8/8/4P3/8/8/4K3 b - - 0 31"},
        {{"--game", "2"}, "8/8/4k3/8/4P3/8/8/4K3 w - - 1 32"},
        // A broken game gives the positions up to its last good move.
        {{"--game", "3", "--ply", "2"},
         "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--pgn", "games.pgn"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--fen-out");
        Outcome run = render(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // The third argument is the case's first option, or --fen-out when it has none, so it is
        // there for the empty case too.
        EXPECT_EQ(run.out, c.fen + "\n") << args[2];
    }
    // The arrows of the comment the editor can draw (not b1e5), and the side line.
    ASSERT_EQ(render({"--pgn", "games.pgn", "--move", "2w", "--zar", "m.zar"}).status, 0);
    std::string text = test::read_file(in_work("m.zar"));
    // Two arrows of three. f3 is column 5, row 2, so 223 207, and e5 is 186 133; a1h8 is the long
    // diagonal. b1e5 goes 3 files and 4 ranks, which is not a line the editor has. Black is to
    // move because the position is the one after White's second move.
    EXPECT_NE(text.find("Arrows:             2\r\n223 207 186 133\r\n38 281 297 22\r\n"
                        "Side to move:       Black\r\nEnd of File\r\n"),
              std::string::npos)
        << text;
    ASSERT_EQ(render({"--pgn", "games.pgn", "--side", "none", "--zar", "n.zar"}).status, 0);
    EXPECT_EQ(test::read_file(in_work("n.zar")).find("Side"), std::string::npos);
    // A FEN's side is shown only when asked, so the outputs of a FEN stay as they were.
    ASSERT_EQ(render({"--fen", START_FEN + " b", "--zar", "f.zar"}).status, 0);
    EXPECT_EQ(test::read_file(in_work("f.zar")).find("Side"), std::string::npos);
    ASSERT_EQ(render({"--fen", START_FEN + " b", "--side", "b", "--zar", "s.zar"}).status, 0);
    EXPECT_NE(test::read_file(in_work("s.zar")).find("Side to move:       Black\r\n"),
              std::string::npos);

    // Whatever can be found only by reading the game file ends with 1, and a mistake in the
    // command line itself with 2. The third game fails here because its last position is asked
    // for; asking for --ply 2 of the same game succeeds above, as the broken move comes later.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } failures[] = {
        {{"--pgn", "games.pgn", "--game", "3"},
         1,
         "games.pgn: game 3, move 2. Ke3: not a legal move in this position"},
        {{"--pgn", "games.pgn", "--game", "4"}, 1, "games.pgn: there is no game 4"},
        {{"--pgn", "games.pgn", "--ply", "5"}, 1, "games.pgn: game 1 has only 4 half-moves"},
        {{"--pgn", "games.pgn", "--move", "3w"}, 1, "games.pgn: game 1 has no move 3."},
        {{"--pgn", "absent.pgn"}, 1, "cannot read absent.pgn: No such file or directory"},
        {{"--pgn", "games.pgn", "--move", "3x"}, 2, "--move 3x: expected a move number and w or b"},
        {{"--pgn", "games.pgn", "--ply", "1", "--move", "1w"}, 2, "give --ply or --move, not both"},
        {{"--start", "--ply", "1"}, 2, "--game, --ply and --move choose a position of --pgn FILE"},
        {{"--start", "--side", "x"}, 2, "--side x: the side is w, b or none"},
    };
    for (const auto& f : failures) {
        std::vector<std::string> args = f.args;
        // An output is named in each case, so a failure cannot be put down to a missing output,
        // and its absence shows that nothing was written.
        args.push_back("--zar");
        args.push_back("failed.zar");
        Outcome run = render(args);
        EXPECT_EQ(run.status, f.status) << f.message;
        EXPECT_NE(run.err.find(f.message), std::string::npos) << run.err;
        EXPECT_FALSE(test::exists(in_work("failed.zar")));
    }
}

TEST_F(Renderer, WebPageGetsTheImageSetAndMissingImagesFilledIn) {
    // No "gifs" beside the page: all 61 images are copied.
    ASSERT_EQ(mkdir(in_work("site").c_str(), 0755), 0);
    Outcome first = render({"--typical", "--htm", "site/page.htm"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The count rules out extra files, and the loop below then compares each image by name and
    // content.
    ASSERT_EQ(names_in(in_work("site/gifs")).size(), 61u);
    for (int n = 0; n < GIF_IMAGE_COUNT; ++n)
        EXPECT_EQ(test::read_file(in_work("site/gifs/") + gif_image_names[n]), stand_in_image(n));

    // "bbl.gif" there: the images that are missing are filled in, the others kept.
    ASSERT_EQ(mkdir(in_work("other").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(in_work("other/gifs").c_str(), 0755), 0);
    // Three bytes that are no image at all. They must survive, which shows that an image counts as
    // present by its name and that its content is not looked at.
    test::write_file(in_work("other/gifs/bbl.gif"), "old");
    test::write_file(in_work("other/gifs/wkl.gif"), "old");
    Outcome second = render({"--typical", "--htm", in_work("other/page.htm")});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(names_in(in_work("other/gifs")).size(), 61u);
    EXPECT_EQ(test::read_file(in_work("other/gifs/bbl.gif")), "old");
    EXPECT_EQ(test::read_file(in_work("other/gifs/wkl.gif")), "old");
    // The number is the place of the name in gif_image_names: image n of the program belongs to
    // the nth name, as in the loop above, and wql.gif has index 55.
    EXPECT_EQ(test::read_file(in_work("other/gifs/wql.gif")), stand_in_image(55));

    // A whole set needs no program images; an incomplete one without them fails.
    ASSERT_EQ(system(("mv '" + images() + "' '" + images() + ".away'").c_str()), 0);
    // The program's images are out of the way by now, so success means that they are not needed
    // when the folder beside the page is complete.
    EXPECT_EQ(render({"--typical", "--htm", in_work("other/again.htm")}).status, 0);
    // Taking one image away makes the same command fail, as there is nothing left to fill the gap
    // from.
    unlink(in_work("other/gifs/wql.gif").c_str());
    EXPECT_EQ(render({"--typical", "--htm", in_work("other/again.htm")}).status, 1);
    // The images have to be put back, because the page written at the end of this test starts
    // without a gifs folder and needs the whole set copied.
    ASSERT_EQ(system(("mv '" + images() + ".away' '" + images() + "'").c_str()), 0);

    // A page in the working folder gets "gifs" there; a diagram file alone gets no images.
    ASSERT_EQ(render({"--typical", "--zar", "only.zar"}).status, 0);
    // Must be checked before the next command, which creates this folder.
    EXPECT_FALSE(test::exists(in_work("gifs")));
    ASSERT_EQ(render({"--typical", "--htm", "here.htm"}).status, 0);
    EXPECT_EQ(names_in(in_work("gifs")).size(), 61u);
}

TEST_F(Renderer, WebPageWithoutTheProgramsImageSetFails) {
    ASSERT_EQ(system(("rm -rf '" + images() + "'").c_str()), 0);
    Outcome run = render({"--typical", "--htm", "page.htm"});
    EXPECT_EQ(run.status, 1);
    // The message has to give the folder where the program looked for its images, since the page
    // named on the command line is not what is at fault.
    EXPECT_NE(run.err.find(images()), std::string::npos) << run.err;
    EXPECT_TRUE(test::exists(in_work("page.htm"))); // the page itself is whole
}

// An output that cannot be written: exit 1, the path named, nothing left behind, and the other
// outputs still written.
TEST_F(Renderer, UnwritableOutputFailsWithItsPathAndLeavesNoFile) {
    // Serves as a file standing where a path needs a folder. Its content is checked after each
    // case, so a run that replaced or emptied it would be noticed.
    test::write_file(in_work("plain-file"), "x");
    ASSERT_EQ(mkdir(in_work("a-folder").c_str(), 0755), 0);
    struct Case {
        std::string option, path;
    };
    // Three kinds of obstacle: a folder that does not exist, a plain file in the middle of the
    // path, and a folder in place of the file itself.
    const std::vector<Case> cases = {
        {"--zar", "missing/out.zar"},    {"--htm", "missing/out.htm"},
        {"--bmp", "missing/out.bmp"},    {"--zar", "plain-file/out.zar"},
        {"--htm", "plain-file/out.htm"}, {"--zar", "a-folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path);
        std::vector<std::string> args = {"--typical", c.option, c.path};
        // A second output shows that one failure does not stop the others. When --zar is the
        // failing option it cannot be given again for another file, so those cases go without.
        if (c.option != "--zar") args.insert(args.end(), {"--zar", "good.zar"});
        Outcome run = render(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.path), std::string::npos) << run.err;
        // The missing folder must not be made for the sake of the output; a single diagram differs
        // here from a batch, which makes the folders of its files.
        EXPECT_FALSE(test::exists(in_work("missing")));
        EXPECT_EQ(test::read_file(in_work("plain-file")), "x");
        EXPECT_TRUE(names_in(in_work("a-folder")).empty());
        // Other names fail, so a half-written temporary file, or a gifs folder made for a page
        // that was never written, would be caught here.
        for (const std::string& name : names_in(work()))
            EXPECT_TRUE(name == "plain-file" || name == "a-folder" || name == "good.zar") << name;
        if (c.option != "--zar") {
            EXPECT_TRUE(test::exists(in_work("good.zar")));
        }
        // Removed so that the next case cannot pass on this one's file. In the cases without a
        // second output there is nothing to remove, and the failed call does no harm.
        unlink(in_work("good.zar").c_str());
    }
}

TEST_F(Renderer, UnreadableInputFailsWithItsPathAndWritesNothing) {
    ASSERT_EQ(mkdir(in_work("folder.zar").c_str(), 0755), 0);
    struct Case {
        std::string input, named;
    };
    // The path in the message is the one that was given: absent does not become absent.zar, and
    // absent.backup.zar is not shortened at its first dot.
    const std::vector<Case> cases = {
        {"absent.zar", "cannot read absent.zar: No such file or directory"},
        {"absent", "cannot read absent: No such file or directory"},
        {"absent.backup.zar", "cannot read absent.backup.zar: No such file or directory"},
        {"folder.zar", "cannot read folder.zar: a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Asks for three kinds of output at once. The input has to be read before an output is
        // begun, or an empty file or a stray line would be left behind.
        Outcome run = render({c.input, "--zar", "out.zar", "--htm", "out.htm", "--fen-out"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(names_in(work()), std::vector<std::string>{"folder.zar"});
    }
}

// Every input of the renderer, the diagram file, the PGN file and the batch's list or games,
// says in the same words that it is not there or not a file.
TEST_F(Renderer, EveryInputNamesAMissingOrUnreadableFileInOneWording) {
    ASSERT_EQ(mkdir(in_work("folder").c_str(), 0755), 0);
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
    // A command that opened its input before looking at its kind would hang this test instead of
    // failing it.
    ASSERT_EQ(mkfifo(in_work("pipe").c_str(), 0644), 0);
    const struct {
        const char* name;
        const char* cause;
    } inputs[] = {
        {"absent", "No such file or directory"},
        {"folder", "a folder, not a file"},
        {"pipe", "not a regular file"},
    };
    // One command line for each way of reading an input, with %s where the name goes. The loop
    // copies each list before filling it in, so the placeholder is still there for the next input.
    const std::vector<std::vector<std::string>> readers = {
        {"%s", "--zar", "out.zar"},
        {"--pgn", "%s", "--zar", "out.zar"},
        {"--batch", "%s"},
        {"--batch", "%s", "--sheet", "out.pdf"},
    };
    for (const auto& input : inputs)
        for (std::vector<std::string> args : readers) {
            for (std::string& arg : args)
                if (arg == "%s") arg = input.name;
            SCOPED_TRACE(args[0] + " " + args[1]);
            const Outcome run = render(args);
            EXPECT_EQ(run.status, 1);
            // The whole of standard error is compared and not searched, so an extra line, such as
            // a batch's summary, would fail as well as a different wording.
            EXPECT_EQ(run.err, std::string("veziroza-render: cannot read ") + input.name + ": " +
                                   input.cause + "\n");
            std::vector<std::string> left = names_in(work());
            // The order in which a folder lists its names is not fixed, so they are sorted before
            // the comparison.
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (std::vector<std::string>{"folder", "pipe"}));
        }
}

} // namespace

namespace {

// SVG, PDF and PNG are the library's bytes for the same diagram at the sizes and in the style
// the options give; each file is read back by its reader.
TEST_F(Renderer, WritesTheVectorOutputsAtTheAskedSizeAndStyle) {
    Outcome run =
        render({"--typical", "--coords", "--arrow", "f1g3", "--svg", "d.svg", "--pdf", "d.pdf",
                "--png", "d.png", "--px", "300", "--pt", "200", "--style", "print"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected diagram is built by hand from the same parts. `typical` is kept aside without
    // the arrow and the coordinates, for the second run, which asks for neither.
    set_typical_position();
    Diagram typical = diagram;
    Diagram d = typical;
    // f1g3 in the view that is not flipped: column 5, row 0 to column 6, row 2, a knight's jump.
    test::add_arrow(
        d, {square_centre_x(5), square_centre_y(0), square_centre_x(6), square_centre_y(2)});
    d.show_coordinates = 1;
    // Compared whole; a difference is reported without the bytes.
    EXPECT_TRUE(test::read_file(in_work("d.svg")) == svg_bytes(d, VectorStyle::PRINT, 200));
    EXPECT_TRUE(test::read_file(in_work("d.pdf")) == pdf_bytes(d, VectorStyle::PRINT, 200));
    // The PNG depends on both sizes: --px gives its 300 pixels, and the 200 points are passed on
    // as well. Leaving either out of the expected call would make a different file.
    EXPECT_TRUE(test::read_file(in_work("d.png")) == png_bytes(d, VectorStyle::PRINT, 300, 200));
    // Asks other programs whether the files are sound, which equal bytes alone would not show. The
    // parts are joined with &&, so one bad file, or a tool that is not installed, makes the whole
    // command fail.
    const std::string check = "cd '" + work() +
                              "' && qpdf --check d.pdf >/dev/null && xmllint --noout d.svg && "
                              "test \"$(file -b d.png)\" = "
                              "'PNG image data, 300 x 300, 8-bit colormap, non-interlaced'";
    EXPECT_EQ(std::system(check.c_str()), 0);
    // The defaults: 800 pixels, 288 points, the colour theme.
    run = render({"--typical", "--png", "p.png", "--pdf", "p.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(test::read_file(in_work("p.png")) == png_bytes(typical, VectorStyle::COLOUR, 800));
    EXPECT_TRUE(test::read_file(in_work("p.pdf")) == pdf_bytes(typical, VectorStyle::COLOUR, 288));
}

TEST_F(Renderer, AVectorOutputThatCannotBeWrittenFailsAndKeepsTheOthers) {
    // The failing output is named before the good one, so the PNG exists only if the command went
    // on after the error.
    Outcome run = render({"--typical", "--svg", "no/folder/d.svg", "--png", "d.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no/folder/d.svg"), std::string::npos) << run.err;
    EXPECT_TRUE(test::exists(in_work("d.png")));
    EXPECT_FALSE(test::exists(in_work("no")));
}

} // namespace

namespace {

// Colours and highlights from the options and from a game travel through the diagram file:
// the file's SVG is the game's SVG, and a FEN's side and counters come back out of it.
TEST_F(Renderer, ColouredArrowsHighlightsAndFenStateTravelThroughTheDiagramFile) {
    // The third arrow, b1e5, is not a line the editor can draw, and both arrows and highlights
    // have colours. These are the parts that the older lines of a diagram file have no place for.
    test::write_file(in_work("g.pgn"),
                     "1. e4 e5 2. Nf3 {[%cal Gf3e5,Ra1h8,Bb1e5] [%csl Yd4,Re5]} *\n");
    ASSERT_EQ(render({"--pgn", "g.pgn", "--zar", "g.zar", "--svg", "g.svg"}).status, 0);
    ASSERT_EQ(render({"g.zar", "--svg", "again.svg"}).status, 0);
    EXPECT_EQ(test::read_file(in_work("again.svg")), test::read_file(in_work("g.svg")));
    // ... and draws the marks: the game without its comment draws another picture, in PNG too.
    test::write_file(in_work("bare.pgn"), "1. e4 e5 2. Nf3 *\n");
    ASSERT_EQ(render({"--pgn", "bare.pgn", "--svg", "bare.svg", "--png", "bare.png"}).status, 0);
    // Without this the equality above would prove little: two pictures that both left the marks
    // out would be equal too.
    EXPECT_NE(test::read_file(in_work("bare.svg")), test::read_file(in_work("g.svg")));
    ASSERT_EQ(render({"--pgn", "g.pgn", "--png", "g.png"}).status, 0);
    ASSERT_EQ(render({"g.zar", "--png", "again.png"}).status, 0);
    EXPECT_EQ(test::read_file(in_work("again.png")), test::read_file(in_work("g.png")));
    EXPECT_NE(test::read_file(in_work("bare.png")), test::read_file(in_work("g.png")));
    // The colours are listed in the order of the arrows in the main part of the file, G for f3e5
    // and R for a1h8. The arrow that does not fit there is written out by squares with its colour
    // in front. The last line holds the FEN fields after the placement, those of the position
    // after 2. Nf3.
    EXPECT_NE(test::read_file(in_work("g.zar"))
                  .find("End of File\r\nArrow colours:      G R \r\nMore arrows:        Bb1e5 \r\n"
                        "Highlights:         Yd4 Re5 \r\nPosition:           b KQkq - 1 2\r\n"),
              std::string::npos);

    ASSERT_EQ(render({"--start", "--arrow", "Ge2e4", "--arrow", "d7d5", "--square", "Bd4",
                      "--square", "c3", "--zar", "o.zar"})
                  .status,
              0);
    // An arrow without a colour is written as a dash, which keeps its place in the list so that
    // the colours still match their arrows. A highlight without one becomes G, as c3 shows.
    EXPECT_NE(
        test::read_file(in_work("o.zar"))
            .find("End of File\r\nArrow colours:      G - \r\nHighlights:         Bd4 Gc3 \r\n"),
        std::string::npos);

    // The fields differ from what a bare placement would be given: Black to move, three castling
    // rights, an en passant square and counters of 5 and 40. A field that was dropped and filled
    // in again would therefore show.
    const std::string record = "r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qkq e3 5 40";
    ASSERT_EQ(render({"--fen", record, "--zar", "f.zar", "--svg", "f.svg"}).status, 0);
    EXPECT_EQ(render({"f.zar", "--fen-out"}).out, record + "\n");
    // Not shown unless asked: the drawing is the placement's.
    ASSERT_EQ(render({"--fen", "r3k2r/8/8/8/4P3/8/8/R3K1R1", "--svg", "p.svg"}).status, 0);
    EXPECT_EQ(test::read_file(in_work("f.svg")), test::read_file(in_work("p.svg")));
    // With the side taken away the FEN falls back to w, and the en passant square goes too, since
    // e3 could be a target only with Black to move. The castling rights and counters do not depend
    // on the side and stay.
    EXPECT_EQ(render({"--fen", record, "--side", "none", "--fen-out"}).out,
              "r3k2r/8/8/8/4P3/8/8/R3K1R1 w Qkq - 5 40\n");

    // A capital letter in front is read as a colour. In Ge2 the G is therefore used up and only
    // one square is left, which is why the message asks for two squares and does not complain
    // about the colour.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--arrow", "Xe2e4"}, "--arrow Xe2e4: unknown colour 'X'"},
        {{"--arrow", "Ge2"}, "--arrow Ge2: expected two squares"},
        {{"--square", "Qd4"}, "--square Qd4: unknown colour 'Q'"},
        {{"--square", "d9"}, "--square d9: unknown square"},
    };
    for (const auto& [args, message] : bad) {
        // The list of bad cases is constant, so the output is added to a copy.
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--zar", "bad.zar"});
        const Outcome run = render(all);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

} // namespace
