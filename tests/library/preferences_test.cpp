/*
 * Checks how the user's choices go to prefs.txt and come back, and what happens when the file is
 * absent, odd or unreadable. Many tests set the globals diagram, export_settings and
 * right_button_marks, call save_preferences or load_preferences in a temporary working folder, and
 * compare the file's exact text or the globals. Those globals outlive a call, so they are wiped or
 * given contrary values before a load that has to prove itself. The later tests use
 * preferences_text and read_preferences_text, which work on a value passed in and returned.
 */
#include "ui/editor_state.h"
#include "files/preferences.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Inside its tests the plain name Preferences means this fixture, so the program's type has to be
// written ::Preferences. The order of the members matters: cwd is built from dir.path(), so dir
// has to be declared before it.
class Preferences : public ::testing::Test {
  protected:
    void SetUp() override { test::reset_diagram_state(); }
    test::TempDir dir;
    test::WorkingDirectory cwd{dir.path()};
    test::RecordingLink link;
};

TEST_F(Preferences, FirstStartWritesTheDefaults) {
    // Neither value is a default, so MEDIUM and ASK below show that the load replaced them instead
    // of leaving them alone.
    diagram.picture_size = LARGE;
    diagram.coordinates_mode = YES;
    load_preferences();
    EXPECT_EQ(diagram.picture_size, MEDIUM);
    EXPECT_EQ(diagram.coordinates_mode, ASK);
    EXPECT_EQ(diagram.output_folder, "ChessPositions");
    EXPECT_EQ(test::read_file("prefs.txt"), "MEDIUM         <==Pic size   :SMALL, MEDIUM, LARGE\n"
                                            "ASK            <==COORDINATES    :YES, NO, ASK\n"
                                            "ChessPositions <==FOLDER\n");
}

// Each size and each mode appears once, not in all nine pairs. The first two values are padded to
// 15 columns before the note, while the folder is followed by a single blank whatever its length.
TEST_F(Preferences, SaveWritesEachValueAndReadsItBack) {
    const struct {
        PictureSize size;
        int mode;
        const char *size_line, *mode_line;
    } cases[] = {
        {SMALL, NO, "SMALL          <==Pic size   :SMALL, MEDIUM, LARGE\n",
         "NO             <==COORDINATES    :YES, NO, ASK\n"},
        {MEDIUM, YES, "MEDIUM         <==Pic size   :SMALL, MEDIUM, LARGE\n",
         "YES            <==COORDINATES    :YES, NO, ASK\n"},
        {LARGE, ASK, "LARGE          <==Pic size   :SMALL, MEDIUM, LARGE\n",
         "ASK            <==COORDINATES    :YES, NO, ASK\n"},
    };
    for (const auto& c : cases) {
        diagram.picture_size = c.size;
        diagram.coordinates_mode = c.mode;
        diagram.output_folder = "Out_" + std::to_string(c.size);
        save_preferences();
        EXPECT_EQ(test::read_file("prefs.txt"),
                  std::string(c.size_line) + c.mode_line + diagram.output_folder + " <==FOLDER\n");
        diagram = DiagramState{};
        load_preferences();
        EXPECT_EQ(diagram.picture_size, c.size);
        EXPECT_EQ(diagram.coordinates_mode, c.mode);
        EXPECT_EQ(diagram.output_folder, "Out_" + std::to_string(c.size));
    }
}

// What a line cannot say stays as it was before the load, here the values of a fresh DiagramState:
// MEDIUM, NO and ChessPositions. So an empty file leaves the mode at NO, whereas an absent one
// gives ASK. A carriage return ends a word as a blank does, and of a folder name of 300 characters
// 79 remain. The binary row gives its length because a plain C string would end at the first zero
// byte.
TEST_F(Preferences, OddFilesKeepWhatTheyCannotSay) {
    const struct {
        const char* what;
        std::string text;
        int size, mode;
        std::string folder;
    } cases[] = {
        {"lower case words", "small\nask\nX\n", MEDIUM, NO, "X"},
        {"empty file", "", MEDIUM, NO, "ChessPositions"},
        {"one line", "LARGE", LARGE, NO, "ChessPositions"},
        {"empty third line", "SMALL\nYES\n\n", SMALL, YES, "ChessPositions"},
        {"only the note on line 3", "SMALL\nYES\n <==FOLDER\n", SMALL, YES, "ChessPositions"},
        {"a 10 kB first word", std::string(10000, 'L') + "\nYES\nF\n", MEDIUM, YES, "F"},
        {"a long folder name is cut", "SMALL\nNO\n" + std::string(300, 'f') + " <==FOLDER\n", SMALL,
         NO, std::string(79, 'f')},
        {"Windows line ends", "LARGE  x\r\nYES\r\nDiagrams\r\n", LARGE, YES, "Diagrams"},
        {"blanks before the words", "   SMALL\n\tASK\n  My <==FOLDER\n", SMALL, ASK, "My"},
        {"binary bytes", std::string("\x01\xff\0SMALL\n\x80\n\0\0\n", 13), MEDIUM, NO,
         "ChessPositions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        diagram = DiagramState{};
        test::write_file("prefs.txt", c.text);
        load_preferences();
        EXPECT_EQ(diagram.picture_size, c.size);
        EXPECT_EQ(diagram.coordinates_mode, c.mode);
        EXPECT_EQ(diagram.output_folder, c.folder);
    }
}

// A folder with blanks comes back whole on the next start, so saves keep going where they went.
TEST_F(Preferences, AFolderWithBlanksComesBackWhole) {
    // Inner and trailing blanks belong to the name: the third one ends in a blank of its own, the
    // writer adds one more before the note, and the reader takes just that one off.
    for (const char* folder : {"My Diagrams", "Book/Chapter 1", "/tmp/a  b ", "x"}) {
        diagram.output_folder = folder;
        save_preferences();
        diagram = DiagramState{};
        load_preferences();
        EXPECT_EQ(diagram.output_folder, folder);
    }
    // With the note, the name runs from the first non-blank up to the note, but a tab ends it even
    // then, so the last row gives My. Without the note only the first word counts.
    const struct {
        const char* text;
        const char* folder;
    } lines[] = {
        {"SMALL\nYES\nMy Diagrams <==FOLDER\r\n", "My Diagrams"},
        {"SMALL\nYES\n  Book/Chapter 1 <==FOLDER\n", "Book/Chapter 1"},
        {"SMALL\nYES\nMy Diagrams\n", "My"}, // without the note: its first word, as always
        {"SMALL\nYES\nMy\tDiagrams <==FOLDER\n", "My"},
    };
    for (const auto& l : lines) {
        diagram = DiagramState{};
        test::write_file("prefs.txt", l.text);
        load_preferences();
        EXPECT_EQ(diagram.output_folder, l.folder) << l.text;
    }
}

// Only a prefs.txt that is not there gets the defaults written; one that cannot be read may hold
// the user's settings, so it is left alone: the defaults are in force for the run, and the
// message says why. Nothing of such a file blocks or fills memory.
TEST_F(Preferences, AnUnreadableFileIsNotOverwrittenAndTheDefaultsAreUsed) {
    const std::string kept = "LARGE\nYES\nMine <==FOLDER\n";
    // Each row builds its own kind of prefs.txt, so the table holds a function instead of a text.
    // The cause is the middle part of the message, between the file name and the words about the
    // defaults.
    struct Case {
        const char* what;
        std::function<void()> make;
        // Set where the refusal depends on who reads: root may read a file of mode 0000, so that
        // row needs a child without root's rights.
        bool unprivileged;
        const char* cause;
    };
    const Case cases[] = {
        {"not readable by the user",
         [&] {
             test::write_file("prefs.txt", kept);
             chmod("prefs.txt", 0000);
             // Lets another user search the folder, so that the refusal comes from the file's own
             // mode and not from the way to it.
             chmod(".", 0755);
         },
         true, "Permission denied"},
        {"a FIFO nobody writes", [] { mkfifo("prefs.txt", 0644); }, false, "not a regular file"},
        {"a symlink to /dev/zero", [] { (void)!symlink("/dev/zero", "prefs.txt"); }, false,
         "not a regular file"},
        {"a folder", [] { mkdir("prefs.txt", 0755); }, false, "a folder, not a file"},
        {"a huge file", [] { test::write_file("prefs.txt", std::string(100000, 'x')); }, false,
         "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous row may have left a folder, which a plain unlink would not remove; for the
        // symlink, rm takes the link and leaves /dev/zero alone.
        ASSERT_EQ(std::system("rm -rf prefs.txt"), 0);
        c.make();
        struct stat before;
        // lstat looks at the name itself: for the symlink row, stat would report on /dev/zero
        // instead.
        ASSERT_EQ(lstat("prefs.txt", &before), 0);
        // A child process, so that giving up privileges and changing diagram do not affect the
        // test process or the next row.
        int status = test::run_in_child([&] {
            if (c.unprivileged) test::become_unprivileged();
            test::RecordingLink child_link;
            diagram = DiagramState{};
            diagram.picture_size = SMALL;
            load_preferences();
            bool defaults = diagram.picture_size == MEDIUM && diagram.coordinates_mode == ASK &&
                            diagram.output_folder == "ChessPositions";
            const std::string wanted = std::string("ERROR: Cannot read prefs.txt: ") + c.cause +
                                       "; the default preferences are used";
            // The exit status carries the verdict to the parent: 1 for wrong preferences, 2 for
            // wrong messages, 0 when both are right. The one wanted message must be the only one.
            if (!defaults) return 1;
            return child_link.messages == std::vector<std::string>{wanted} ? 0 : 2;
        });
        EXPECT_EQ(status, 0);
        struct stat after;
        ASSERT_EQ(lstat("prefs.txt", &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
    // What is left is the huge file of the last row; its full 100000 characters show that refusing
    // it neither cut nor rewrote it.
    chmod("prefs.txt", 0644);
    EXPECT_EQ(test::read_file("prefs.txt"), std::string(100000, 'x'));
}

} // namespace

namespace {

const std::string TODAYS_LINES = "LARGE          <==Pic size   :SMALL, MEDIUM, LARGE\n"
                                 "YES            <==COORDINATES    :YES, NO, ASK\n"
                                 "Books <==FOLDER\n";

// File/Export's choices come after the three lines, only once they differ from the defaults,
// and read back; the three lines keep their meaning for a reader of today's file.
TEST_F(Preferences, ExportChoicesFollowTheThreeLines) {
    diagram.picture_size = LARGE;
    diagram.coordinates_mode = YES;
    diagram.output_folder = "Books";
    save_preferences();
    EXPECT_EQ(test::read_file("prefs.txt"), TODAYS_LINES);

    // Format, PNG pixels, points, style, coordinates. The format is an index into the choices of
    // its note, PNG 0, SVG 1, PDF 2, so 2 is written as PDF. All five differ from the defaults 0,
    // 800, 288, COLOUR and 0, and all five lines are written.
    export_settings = {2, 1200, 500, VectorStyle::PRINT, 1};
    save_preferences();
    EXPECT_EQ(test::read_file("prefs.txt"), TODAYS_LINES +
                                                "PDF            <==EXPORT FORMAT :PNG, SVG, PDF\n"
                                                "1200           <==EXPORT PNG PIXELS\n"
                                                "500            <==EXPORT SVG/PDF POINTS\n"
                                                "PRINT          <==EXPORT STYLE :COLOUR, PRINT\n"
                                                "YES            <==EXPORT COORDINATES :YES, NO\n");
    diagram = DiagramState{};
    export_settings = ExportSettings{};
    load_preferences();
    EXPECT_EQ(diagram.picture_size, LARGE);
    EXPECT_EQ(diagram.coordinates_mode, YES);
    EXPECT_EQ(diagram.output_folder, "Books");
    EXPECT_TRUE(export_settings == (ExportSettings{2, 1200, 500, VectorStyle::PRINT, 1}));
}

// Edit/Right Button Marks: a line of its own only while they are on; a file without it, or
// with a word the line does not take, has them off whatever the editor had before.
TEST_F(Preferences, RightButtonMarksHaveALineOnlyWhileOn) {
    diagram.picture_size = LARGE;
    diagram.coordinates_mode = YES;
    diagram.output_folder = "Books";
    right_button_marks = true;
    save_preferences();
    const std::string on_line = "YES            <==RIGHT BUTTON MARKS :YES, NO\n";
    EXPECT_EQ(test::read_file("prefs.txt"), TODAYS_LINES + on_line);
    right_button_marks = false;
    load_preferences();
    EXPECT_TRUE(right_button_marks);
    save_preferences();
    EXPECT_EQ(test::read_file("prefs.txt"), TODAYS_LINES + on_line);
    // The whole note has to match: YES before a note without its list of choices leaves the marks
    // off. So does yes in small letters, while a CR at the end of the line does no harm.
    const struct {
        std::string lines;
        bool on;
    } cases[] = {
        {"", false},
        {"NO             <==RIGHT BUTTON MARKS :YES, NO\n", false},
        {"yes            <==RIGHT BUTTON MARKS :YES, NO\n", false},
        {"YES            <==RIGHT BUTTON MARKS :YES, NO\r\n", true},
        {"YES            <==RIGHT BUTTON MARKS\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        test::write_file("prefs.txt", TODAYS_LINES + c.lines);
        // Starts from the opposite of what is wanted, so a load that left the flag alone would
        // fail in each row.
        right_button_marks = !c.on;
        load_preferences();
        EXPECT_EQ(right_button_marks, c.on);
        EXPECT_EQ(diagram.output_folder, "Books");
    }
    right_button_marks = false;
    save_preferences();
    EXPECT_EQ(test::read_file("prefs.txt"), TODAYS_LINES);
}

// Export lines are found by their note, not by their place. A value that is out of range, unknown
// or not wholly a number, such as 15 pixels, 14401 points or 12x, leaves the field as it was. An
// unknown note, a note without a value and an empty line do not end the reading, so the 2000 after
// them still counts.
TEST_F(Preferences, OddExportLinesKeepWhatTheyCannotSay) {
    const struct {
        const char* what;
        std::string lines;
        ExportSettings want;
    } cases[] = {
        {"in another order, with CR LF",
         "YES            <==EXPORT COORDINATES :YES, NO\r\n"
         "SVG            <==EXPORT FORMAT :PNG, SVG, PDF\r\n",
         {1, 800, 288, VectorStyle::COLOUR, 1}},
        {"values out of range or unknown",
         "15             <==EXPORT PNG PIXELS\n"
         "14401          <==EXPORT SVG/PDF POINTS\n"
         "png            <==EXPORT FORMAT :PNG, SVG, PDF\n"
         "GREY           <==EXPORT STYLE :COLOUR, PRINT\n"
         "12x            <==EXPORT PNG PIXELS\n",
         {}},
        {"a line of another kind and a note alone",
         "42             <==SOMETHING ELSE\n"
         "<==EXPORT PNG PIXELS\n"
         "\n"
         "2000           <==EXPORT PNG PIXELS\n",
         {0, 2000, 288, VectorStyle::COLOUR, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::write_file("prefs.txt", TODAYS_LINES + c.lines);
        // An export field the file does not say keeps its earlier value, so each row has to start
        // from the defaults.
        export_settings = ExportSettings{};
        load_preferences();
        EXPECT_EQ(diagram.output_folder, "Books");
        EXPECT_TRUE(export_settings == c.want);
    }
}

// The editor's board size: a line of its own after the others, written only for a larger
// board; without it, or with a value it cannot take, the board has today's size.
TEST_F(Preferences, TheBoardSizeLineIsWrittenOnlyForALargerBoard) {
    ::Preferences p;
    p.picture_size = LARGE;
    p.coordinates_mode = YES;
    p.output_folder = "Books";
    EXPECT_EQ(preferences_text(p), TODAYS_LINES);
    // The board size is an index into the sizes of the note: 0 is 1X and writes no line, 1 is
    // 1.5X, 2 is 2X.
    p.board_size = 2;
    EXPECT_EQ(preferences_text(p), TODAYS_LINES + "2X             <==BOARD SIZE :1X, 1.5X, 2X\n");
    p.board_size = 1;
    p.save_as_folder = "/home/me/Book";
    EXPECT_EQ(preferences_text(p), TODAYS_LINES + "/home/me/Book <==SAVE AS FOLDER\n"
                                                  "1.5X           <==BOARD SIZE :1X, 1.5X, 2X\n");
    EXPECT_TRUE(read_preferences_text(preferences_text(p), ::Preferences{}) == p);

    const struct {
        const char* what;
        std::string lines;
        int want;
    } cases[] = {
        {"no line", "", 0},
        {"twice the size", "2X             <==BOARD SIZE :1X, 1.5X, 2X\n", 2},
        {"after export lines, with CR LF",
         "SVG            <==EXPORT FORMAT :PNG, SVG, PDF\r\n"
         "1.5X           <==BOARD SIZE :1X, 1.5X, 2X\r\n",
         1},
        {"a size it cannot take", "3X             <==BOARD SIZE :1X, 1.5X, 2X\n", 0},
        {"lower case", "2x             <==BOARD SIZE :1X, 1.5X, 2X\n", 0},
        {"another note", "2X             <==BOARD\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::Preferences base;
        base.board_size = 1; // a size the file does not say is not kept
        const ::Preferences read = read_preferences_text(TODAYS_LINES + c.lines, base);
        EXPECT_EQ(read.board_size, c.want);
        EXPECT_EQ(read.picture_size, LARGE);
        EXPECT_EQ(read.coordinates_mode, YES);
        EXPECT_EQ(read.output_folder, "Books");
    }
}

} // namespace

namespace {

// The preferences as a value: the reader changes nothing but what it returns, keeps of its
// base what the text does not say, and reads back every field the writer wrote; reading a
// file that is not there writes nothing and says nothing.
TEST(PreferencesValue, ReaderAndWriterArePureAndAgree) {
    // This test has no fixture, so it resets the globals and builds its own folder and link. The
    // working folder stays as it is, and the file is named through dir instead.
    test::reset_diagram_state();
    test::RecordingLink link;
    test::TempDir dir;
    const DiagramState before = diagram;

    ::Preferences base;
    // Values unlike those of the texts and of a first start, so each result tells its source: 640,
    // for instance, can only be the base's.
    base.picture_size = SMALL;
    base.coordinates_mode = NO;
    base.output_folder = "Base";
    base.export_choices.png_pixels = 640;
    base.save_as_folder = "/only/from/the/text";
    const ::Preferences first_line = read_preferences_text("LARGE\n", base);
    EXPECT_EQ(first_line.picture_size, LARGE);
    EXPECT_EQ(first_line.coordinates_mode, NO);
    EXPECT_EQ(first_line.output_folder, "Base");
    EXPECT_EQ(first_line.export_choices.png_pixels, 640);
    // An exception to keeping the base: the save folder comes from the text alone, so a text
    // without its line empties it.
    EXPECT_EQ(first_line.save_as_folder, "");

    ::Preferences every;
    every.picture_size = LARGE;
    every.coordinates_mode = YES;
    every.output_folder = "My Books";
    every.export_choices = {1, 2000, 500, VectorStyle::PRINT, 1};
    every.save_as_folder = "/home/someone/Saved diagrams";
    every.right_button_marks = true;
    EXPECT_TRUE(read_preferences_text(preferences_text(every), base) == every);

    const PreferencesReading missing = read_preferences_file(dir.file("prefs.txt"), base);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.error, "");
    // Without a file, size, mode and folder take the first-start defaults and not the base's
    // SMALL, NO and Base, while the 640 pixels of the export choices stay the base's.
    EXPECT_EQ(missing.preferences.picture_size, MEDIUM);
    EXPECT_EQ(missing.preferences.coordinates_mode, ASK);
    EXPECT_EQ(missing.preferences.output_folder, "ChessPositions");
    EXPECT_EQ(missing.preferences.export_choices.png_pixels, 640);
    // Unlike load_preferences, which writes the defaults at a first start, reading alone leaves
    // the folder empty.
    EXPECT_TRUE(test::names_in(dir.path()).empty());
    EXPECT_TRUE(diagram == before && diagram.output_folder == before.output_folder);
    EXPECT_TRUE(link.messages.empty());
}

} // namespace
