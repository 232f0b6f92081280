/*
 * Checks how a diagram is written to its text file and read back, including files that are damaged
 * or are no diagram at all. The fixture's tests go through the global diagram and a temporary
 * folder: write_diagram_file saves to diagram_path, read_diagram_file loads a given path, and the
 * recording link counts repaints and collects messages. The DiagramText and DiagramFileSide tests
 * use the pure pair diagram_file_text and read_diagram_text, which needs neither. Much of the
 * checking compares the Diagram part of the state before and after a read.
 */
#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "files/diagram_file.h"
#include "tests/support/diagram_view.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Gives each test a reset diagram and its own folder. diagram_path must be set before
// write_diagram_file runs, because that function takes no path of its own.
class DiagramFile : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reset_diagram_state();
        diagram_path = dir.file("d.zar");
    }
    // Stores the kind by chess square, whatever the orientation. No colour parity is added here,
    // since squares holds plain kinds and the odd or even code arises when a square is viewed.
    void put(const char* square, int kind) {
        diagram.squares[square_at(square[0] - 'a', square[1] - '0')] = kind;
    }
    test::TempDir dir;
    test::RecordingLink link;
};

// The rules that must hold after any read, whatever the file contained. A failed ASSERT leaves
// this helper but not the calling test, which goes on with its own checks.
void expect_sound_state() {
    ASSERT_LE(test::arrow_count(diagram), MAX_ARROWS);
    ASSERT_GE(diagram.theme_index, 0);
    ASSERT_LE(diagram.theme_index, 7);
    ASSERT_TRUE(diagram.flipped == 0 || diagram.flipped == 1);
    ASSERT_TRUE(diagram.picture_size >= SMALL && diagram.picture_size <= LARGE);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            SquareCode code = code_at_view(diagram, c, r);
            ASSERT_TRUE(code >= 1 && code <= 30) << code;
            ASSERT_EQ(code % 2 == 1, is_light(c, r));
        }
}

TEST_F(DiagramFile, WritesTheFormatByteForByte) {
    empty_all_squares();
    put("f1", WHITE_ROOK);
    put("g1", WHITE_KING);
    put("h7", BLACK_PAWN);
    put("g8", BLACK_KING);
    put("e5", DOT);
    diagram.picture_size = SMALL;
    diagram.theme_index = 3;
    write_diagram_file(1);
    // Values start in column 20 after their padded labels, and each listed item is followed by a
    // blank, even the last on its line. Upper case letters are white pieces and lower case black
    // ones. Coords comes from the argument 1, not from the diagram.
    EXPECT_EQ(test::read_file(diagram_path), "Veziroza by R.Dozudi <rdozudi@veziroza.example>\r\n"
                                             "Flipped:            NO\r\n"
                                             "Coords:             YES\r\n"
                                             "Size:               SMALL\r\n"
                                             "Colour theme:       3\r\n"
                                             "White Pieces:\r\n"
                                             "Rf1 Kg1 \r\n"
                                             "Black Pieces:\r\n"
                                             "ph7 kg8 \r\n"
                                             "Dot and Cross:\r\n"
                                             "De5 \r\n"
                                             "Arrows:             0\r\n"
                                             "End of File\r\n");
}

TEST_F(DiagramFile, FlippedBoardIsListedFromTheViewsBottomRowByChessSquare) {
    diagram.flipped = 1;
    set_typical_position();
    diagram.picture_size = LARGE;
    write_diagram_file(0);
    std::string text = test::read_file(diagram_path);
    EXPECT_NE(text.find("Flipped:            YES\r\nCoords:             NO\r\n"
                        "Size:               LARGE\r\n"),
              std::string::npos);
    // Rows are listed from the bottom of the view and each from left to right, so a flipped board
    // begins with h8 and ends with a1, while the names remain those of the chess squares.
    EXPECT_NE(
        text.find("Black Pieces:\r\nrh8 kd8 bc8 ra8 ph7 pf7 pd7 pa7 nf6 na6 pb5 bg1 qa1 \r\n"),
        std::string::npos);
    // An empty list still takes up its line. The arrow is written in pixels of the flipped view,
    // so its numbers can be understood only together with the Flipped: line.
    EXPECT_NE(
        text.find(
            "Dot and Cross:\r\n\r\nArrows:             1\r\n186 207 149 244\r\nEnd of File\r\n"),
        std::string::npos);
}

TEST_F(DiagramFile, RoundTripRestoresEverythingInBothOrientations) {
    for (int flipped : {0, 1}) {
        diagram.flipped = flipped;
        set_typical_position();
        put("c4", DOT);
        put("f3", CROSS);
        // The typical position brings arrow 0, so starting at 1 fills the list exactly to
        // MAX_ARROWS. The points are odd on purpose: arrow 31 is 31, -31, 31000, 7, and negative
        // or far-off values must survive the trip.
        for (int i = 1; i < MAX_ARROWS; ++i) test::add_arrow(diagram, {i, -i, 1000 * i, 7});
        diagram.theme_index = 6;
        diagram.picture_size = SMALL;
        DiagramState saved = diagram;
        write_diagram_file(1);

        // Without this reset the comparisons below would pass even if the read did nothing.
        test::reset_diagram_state();
        read_diagram_file(diagram_path);
        EXPECT_EQ(diagram.squares, saved.squares);
        EXPECT_EQ(diagram.flipped, flipped);
        EXPECT_EQ(test::arrow_count(diagram), MAX_ARROWS);
        for (int i = 0; i < MAX_ARROWS; ++i) EXPECT_EQ(diagram.arrows[i], saved.arrows[i]);
        EXPECT_EQ(diagram.theme_index, 6);
        EXPECT_EQ(diagram.picture_size, SMALL);
        EXPECT_EQ(diagram.show_coordinates, 1);
    }
    EXPECT_TRUE(link.messages.empty());
}

TEST_F(DiagramFile, FullListsReadBackWhole) {
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            test::set_code(diagram, c, r, code_for(r < 4 ? WHITE_PAWN : CROSS, c, r));
    // Half the board holds white pawns and the other half crosses, so two lists carry 32 items
    // each on a single line and the black list is empty.
    Squares saved = diagram.squares;
    write_diagram_file(0);
    empty_all_squares();
    read_diagram_file(diagram_path);
    EXPECT_EQ(diagram.squares, saved);
}

TEST_F(DiagramFile, ReadingRepaintsWithTheNewThemeAndLeavesTheSaveNameAlone) {
    diagram.theme_index = 2;
    write_diagram_file(0);
    diagram.diagram_name = "game7";
    diagram.output_folder = "Elsewhere";
    diagram.theme_index = 5;
    // Earlier steps may have counted too; from zero, the counters show what this one read causes.
    link.reloads = link.redraws = 0;
    read_diagram_file(diagram_path);
    EXPECT_EQ(diagram.theme_index, 2);
    EXPECT_EQ(link.reloads, 1);
    EXPECT_EQ(link.redraws, 1);
    EXPECT_EQ(diagram.diagram_name, "game7");
    EXPECT_EQ(diagram.output_folder, "Elsewhere");
}

TEST_F(DiagramFile, MissingFileChangesNothingAndNamesTheFormedPath) {
    set_typical_position();
    diagram.arrows.clear();
    test::add_arrow(diagram, {38, 22, 75, 22});
    const DiagramState before = diagram;
    read_diagram_file(dir.file("nothere.txt"));
    ASSERT_EQ(link.messages.size(), 1u);
    // The extension is replaced before the file is looked for, so the message names nothere.zar
    // although nothere.txt was asked for.
    EXPECT_EQ(link.messages[0], dir.file("nothere.zar") + " missing");
    EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before);
}

// A file without the orientation label on line 2 is no diagram file: nothing changes, and the
// message names it. Damaged values under the right labels read as before.
TEST_F(DiagramFile, AFileThatIsNoDiagramFileChangesNothing) {
    std::string utf16;
    for (char ch : std::string("Veziroza\r\nFlipped:            YES\r\n"))
        utf16 += std::string(1, ch) + '\0';
    std::string binary;
    // The step 101 is odd, so the bytes run through all 256 values, line feeds included. A line
    // feed is byte 10 and the next byte is then 111, so no line after it can begin with the label.
    for (int i = 0; i < 3000; ++i) binary += char((i * 101 + 7) % 256);
    // Two of these fail for want of a second line: a lone CR does not end a line, so that text is
    // one long line. The lower case label fails because the comparison minds case.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"one line", "Veziroza by nobody"},
        {"UTF-16", "\xff\xfe" + utf16},
        {"CR alone for line ends", "Veziroza\rFlipped:            YES\rCoords:             NO\r"},
        {"another label", "Veziroza\nflipped:            YES\n"},
        {"binary", binary},
    };
    set_typical_position();
    diagram.theme_index = 4;
    const DiagramState before = diagram;
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        link.messages.clear();
        test::write_file(dir.file("other.zar"), text);
        read_diagram_file(dir.file("other.zar"));
        EXPECT_EQ(link.messages,
                  std::vector<std::string>{dir.file("other.zar") + " is not a diagram file"});
        EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before);
        // The same refusal as seen by a caller that opens the file itself: the cause states the
        // reason, while the message shown above only names the file.
        EXPECT_EQ(open_diagram_file(dir.file("other.zar")).cause,
                  "not a diagram file (line 2 does not begin with \"Flipped:\")");
    }
    // The label alone is enough to be accepted as a diagram file. Its missing value reads as not
    // flipped, and the following line is still taken.
    test::write_file(dir.file("damaged.zar"), "x\nFlipped:\nCoords:             YES\n");
    read_diagram_file(dir.file("damaged.zar"));
    EXPECT_EQ(diagram.flipped, 0);
    EXPECT_EQ(diagram.show_coordinates, 1);
}

// A folder or a pipe under a diagram file's name is no diagram: nothing changes, and the message
// names it. A pipe must not make the reader wait for a writer.
TEST_F(DiagramFile, AFolderOrPipeNamedLikeADiagramChangesNothingAndSaysWhatItIs) {
    ASSERT_EQ(mkdir(dir.file("folder.zar").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.zar").c_str(), 0644), 0);
    const std::pair<const char*, std::string> cases[] = {
        {"folder", dir.file("folder.zar") + " is a folder, not a diagram file"},
        {"pipe", dir.file("pipe.zar") + " is not a diagram file"},
    };
    set_typical_position();
    diagram.theme_index = 4;
    const DiagramState before = diagram;
    for (const auto& [name, message] : cases) {
        link.messages.clear();
        link.redraws = link.reloads = 0;
        read_diagram_file(dir.file(name));
        // This has to stop the test on a mismatch, because the next line indexes the first
        // message.
        ASSERT_EQ(link.messages.size(), 1u) << name;
        EXPECT_EQ(link.messages[0], message);
        EXPECT_TRUE(static_cast<const Diagram&>(diagram) == before) << name;
        EXPECT_EQ(link.redraws + link.reloads, 0) << name;
    }
}

// What the text reader could not read, one note each; a file that ends early keeps the settings
// it had and says where it ended.
TEST(DiagramText, ReadsPureTextAndNamesWhatItCouldNotRead) {
    // Three settings lines, so a text that stops here gives settings_read 3; the colour theme
    // would be the fourth.
    std::string head =
        "Veziroza\nFlipped:            YES\nCoords:             YES\nSize:               SMALL\n";
    const struct {
        const char* what;
        std::string text;
        int settings_read;
        std::vector<std::string> unread;
    } cases[] = {
        {"empty", "", 0, {"the file is empty"}},
        {"ends after the size", head, 3, {"the file ends before the Colour theme: line"}},
        {"ends in the lists",
         head + "Colour theme:       3\nWhite Pieces:\nKa1 \n",
         4,
         {"the file ends before the Black Pieces: line"}},
        {"odd theme, stray items, too many and short arrows",
         head + "Colour theme:       12\nWhite Pieces:\nKa1 kb2 Kz9 \nBlack Pieces:\n\nDot and "
                "Cross:\nDe5 \n"
                "Arrows: 40\n1 2 3 4\n5 6\n",
         4,
         {"a colour theme outside 0 to 7", "2 items under White Pieces:",
          "only the first 32 of 40 arrows", "arrow 2 of 32 is incomplete; it and any after it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramFileReading reading = read_diagram_text(c.text);
        EXPECT_EQ(reading.settings_read, c.settings_read);
        EXPECT_EQ(reading.unread, c.unread);
        // The empty text never reaches these settings, so they are compared only where the head
        // was present.
        if (c.settings_read >= 3) {
            EXPECT_EQ(reading.diagram.flipped, 1);
            EXPECT_EQ(reading.diagram.picture_size, SMALL);
        }
    }
    // A saved diagram reads back equal, with nothing unread.
    DiagramState d;
    d.flipped = 1;
    test::set_code(d, 2, 5, code_for(BLACK_QUEEN, 2, 5));
    d.theme_index = 6;
    test::add_arrow(d, {1, 2, 3, 4});
    // The text takes its Coords: value from the second argument, so the field is set to the same
    // value before the two diagrams are compared.
    d.show_coordinates = 1;
    DiagramFileReading again = read_diagram_text(diagram_file_text(d, 1));
    EXPECT_TRUE(again.diagram == d);
    EXPECT_EQ(again.settings_read, 4);
    EXPECT_TRUE(again.unread.empty());
}

TEST(DiagramFileName, ForcesTheExtensionOnTheFileNamePartOnly) {
    // The name is cut at the first dot after the last slash: my.dia.zar becomes my.zar, not
    // my.dia.zar. Dots in folder names are left alone, so dir.v2/x just gains the extension.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/x.zar", "a/b/x.zar"},
        {"a/b/x", "a/b/x.zar"},
        {"x.", "x.zar"},
        {"my.dia.zar", "my.zar"},
        {"dir.v2/x", "dir.v2/x.zar"},
        {"dir.v2/x.bmp", "dir.v2/x.zar"},
        {"", ".zar"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(diagram_file_name(path), name) << path;
}

// A file as a hand or another program may leave it, and what reading it must give.
struct BadFile {
    const char* what;
    std::string text;
    int theme, arrows, flipped; // -1: not checked
};

// The theme is passed as text so that cases can put in values no integer could hold, or letters.
std::string valid_head(const std::string& theme) {
    return "Veziroza\r\nFlipped:            NO\r\nCoords:             NO\r\n"
           "Size:               MEDIUM\r\nColour theme:       " +
           theme + "\r\n";
}

// Builds the three list sections in the order the file has them: white pieces, black pieces,
// markers. An empty argument leaves a blank line, as the writer does.
std::string lists(const std::string& w, const std::string& b, const std::string& m) {
    return "White Pieces:\r\n" + w + "\r\nBlack Pieces:\r\n" + b + "\r\nDot and Cross:\r\n" + m +
           "\r\n";
}

TEST_F(DiagramFile, UntrustedContentNeverBreaksTheState) {
    std::string arrows40 = "Arrows: 40\n";
    for (int i = 0; i < 40; ++i) arrows40 += "38 22 75 22\n";
    std::string binary;
    for (int i = 0; i < 2000; ++i) binary += char((i * 37 + 11) % 256);
    // The expected theme depends on how far the reader gets. Where the theme line is missing, the
    // earlier 5 stays; where it is there but its value is out of range or unreadable, the result
    // is 0. Arrows count as far as complete records go, so 1000 announced with two present gives
    // 2, and more than 32 gives 32.
    const BadFile cases[] = {
        {"empty file", "", 5, 0, 0},
        {"one line without a line end", "Veziroza by nobody", 5, 0, 0},
        {"theme 99", valid_head("99") + lists("", "", "") + "Arrows: 0\r\n", 0, 0, 0},
        {"theme -5", valid_head("-5") + lists("", "", "") + "Arrows: 0\r\n", 0, 0, 0},
        {"theme overflowing", valid_head("99999999999999999999999") + lists("", "", ""), 0, 0, 0},
        {"theme with letters", valid_head("x4") + lists("", "", ""), 0, 0, 0},
        {"arrow count 1000 with two records",
         valid_head("4") + lists("", "", "") +
             "Arrows: 1000\r\n38 22 75 22\r\n38 59 38 96\r\nEnd of File\r\n",
         4, 2, 0},
        {"arrow count -3", valid_head("4") + lists("", "", "") + "Arrows: -3\r\n1 2 3 4\r\n", 4, 0,
         0},
        {"no arrow count", valid_head("4") + lists("", "", "") + "Arrows:\r\n", 4, 0, 0},
        {"forty arrows", valid_head("1") + lists("", "", "") + arrows40, 1, 32, 0},
        {"arrow record cut short",
         valid_head("1") + lists("", "", "") + "Arrows: 2\n1 2 3 4\n5 6\n", 1, 1, 0},
        {"huge coordinates",
         valid_head("1") + lists("", "", "") +
             "Arrows: 1\n-99999999999999999999 2147483648 -2147483648 7\n",
         1, 1, 0},
        {"items off the board", valid_head("2") + lists("Kz9 Ka0 K`1 Ki8 Ka9 ", "", ""), 2, 0, 0},
        {"items of another list", valid_head("2") + lists("ka1 Da2 ", "Kb1 Cb2 ", "Pc1 kc2 "), 2, 0,
         0},
        {"lists without trailing blank or line end", valid_head("2") + "White Pieces:\nKa1 Kb", 2,
         0, 0},
        {"missing lines", "h\nFlipped:            YES\n", 5, 0, 1},
        {"binary bytes", binary, -1, -1, 0},
        {"a very long line", valid_head("3") + "White Pieces:\n" + std::string(200000, 'K') + "\n",
         3, 0, 0},
        {"short settings lines", "h\nFlipped:\nC\nS\nT\n", 0, 0, 0},
        {"NUL bytes", valid_head("1") + std::string("White Pieces:\r\n\0a1 Ka1 \r\n", 26), 1, 0, 0},
    };
    // Text with NUL bytes needs an explicit length, or the string would end at the first one. The
    // 26 in the last case is 15 for the label line, 10 for the item line and one for the literal's
    // own closing NUL.
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        test::reset_diagram_state();
        // A value other than 0 tells a theme that was left alone from one that fell back to 0.
        diagram.theme_index = 5;
        test::write_file(dir.file("bad.zar"), bad.text);
        read_diagram_file(dir.file("bad.zar"));
        expect_sound_state();
        if (bad.theme >= 0) {
            EXPECT_EQ(diagram.theme_index, bad.theme);
        }
        if (bad.arrows >= 0) {
            EXPECT_EQ(test::arrow_count(diagram), bad.arrows);
        }
        // Compared in every case, unlike the theme and the arrow count, which -1 switches off.
        EXPECT_EQ(diagram.flipped, bad.flipped);
    }
}

TEST_F(DiagramFile, LenientAboutLineEndsAndRepeatedSquares) {
    std::string text =
        valid_head("0") + lists("Ka1 Qb1 ", "qb1 ", "Cb1 Dh8 ") + "Arrows: 0\r\nEnd of File\r\n";
    std::string lf = text, crcrlf;
    // Builds the same text with LF alone and then with CR CR LF; all three variants must give the
    // same board.
    for (std::string::size_type p; (p = lf.find('\r')) != std::string::npos;) lf.erase(p, 1);
    for (char ch : lf) crcrlf += ch == '\n' ? std::string("\r\r\n") : std::string(1, ch);
    for (const std::string& variant : {text, lf, crcrlf}) {
        test::reset_diagram_state();
        test::write_file(dir.file("v.zar"), variant);
        read_diagram_file(dir.file("v.zar"));
        EXPECT_EQ(code_at_view(diagram, 0, 0), 4);  // white king on a1
        // b1 is named in all three lists, as Qb1, qb1 and Cb1. Later lists overwrite earlier ones,
        // so the cross remains, with the odd code 29 because b1 is light.
        EXPECT_EQ(code_at_view(diagram, 1, 0), 29); // the marker list comes last and wins
        EXPECT_EQ(code_at_view(diagram, 7, 7), 28); // dot on h8, a dark square
    }
}

} // namespace

namespace {

// The side to move travels in one line after the arrows, written only when it is set; a file
// without it reads as no side, and a reader of today's lines takes the arrows as before.
TEST(DiagramFileSide, OptionalLineAfterTheArrows) {
    Diagram d;
    test::add_arrow(d, {38, 281, 38, 22});
    const std::string without = diagram_file_text(d, 0);
    EXPECT_EQ(without.find("Side"), std::string::npos);
    // The last 27 characters are 14 for the arrow record with its line end and 13 for the end
    // line.
    EXPECT_EQ(without.substr(without.size() - 27), "38 281 38 22\r\nEnd of File\r\n");
    const Side sides[] = {WHITE, BLACK};
    const char* words[] = {"White", "Black"};
    for (int i = 0; i < 2; ++i) {
        d.side_to_move = sides[i];
        const std::string with = diagram_file_text(d, 0);
        // Cutting those last 13 characters and adding them again after the new line shows that
        // nothing else in the text changes.
        EXPECT_EQ(with, without.substr(0, without.size() - 13) + "Side to move:       " + words[i] +
                            "\r\nEnd of File\r\n");
        const DiagramFileReading reading = read_diagram_text(with);
        EXPECT_TRUE(reading.unread.empty());
        EXPECT_TRUE(reading.diagram == d) << words[i];
        // Read as today's readers read it: the same board and arrows.
        Diagram older = reading.diagram;
        older.side_to_move = NO_SIDE;
        // Both sides are cleared so that the comparison covers the board and arrows; the next
        // round sets d's side again.
        d.side_to_move = NO_SIDE;
        EXPECT_TRUE(read_diagram_text(without).diagram == older);
        EXPECT_EQ(read_diagram_text(without).diagram.side_to_move, NO_SIDE);
    }
    // An unknown value, or a line cut short, gives no side.
    std::string odd = without;
    // Inserted just before the end line, where the writer would put it.
    odd.insert(odd.size() - 13, "Side to move:       Green\r\n");
    EXPECT_EQ(read_diagram_text(odd).diagram.side_to_move, NO_SIDE);
    EXPECT_EQ(read_diagram_text("Side to move:").diagram.side_to_move, NO_SIDE);
}

} // namespace
