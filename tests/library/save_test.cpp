/*
 * Drives the editor's save from the typed name to the files on disk, inside a temporary folder.
 * Preparing a save settles the name, the output folder and the three paths, then writes at once if
 * no question is open; otherwise the answers go into the global diagram and the outputs are
 * written by a second call. The diagram and the paths are shared globals, so the fixture resets
 * the diagram before each test. Output paths are relative to the program folder, which is why the
 * tests run with it as working directory. Messages are collected and compared instead of shown.
 */
#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "files/diagram_file.h"
#include "files/preferences.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace {

// A program folder "prog" with a stand-in image set, and the output folder beside it.
class Save : public ::testing::Test {
  protected:
    // The order matters: the state is reset before a test sets its own values, and the program
    // folder must exist before it can hold images or become the working directory.
    void SetUp() override {
        test::reset_diagram_state();
        mkdir(program.c_str(), 0777);
        mkdir((program + "/gifs").c_str(), 0777);
        for (const char* name : gif_image_names)
            test::write_file(program + "/gifs/" + name, std::string("GIF89a ") + name);
        cwd = std::make_unique<test::WorkingDirectory>(program);
        // With the mode at NO no coordinates question is open, so a new name is written straight
        // away by prepare_save.
        diagram.coordinates_mode = NO;
    }
    // Runs before the members are destroyed, so the working directory object is gone before the
    // temporary folder it points into.
    void TearDown() override { cwd.reset(); }
    std::string out(const std::string& name) const { return dir.file("ChessPositions/" + name); }

    // Must stay declared before program, whose initializer calls it; members are initialized in
    // the order of declaration.
    test::TempDir dir;
    std::string program = dir.file("prog");
    std::unique_ptr<test::WorkingDirectory> cwd;
    test::RecordingLink link;
};

TEST_F(Save, ANewNameWithoutQuestionsWritesAllThreeAtOnce) {
    diagram.save_format = HTM; // the picture is covered by its own tests
    // The part from the dot on is dropped, so "my.diagram" is saved as "my" with each format's own
    // ending. All three paths are set even though this format writes no picture.
    SaveQuestions q = prepare_save("my.diagram");
    EXPECT_FALSE(q.any());
    EXPECT_EQ(diagram.diagram_name, "my");
    EXPECT_EQ(diagram_path, "../ChessPositions/my.zar");
    EXPECT_EQ(picture_path, "../ChessPositions/my.bmp");
    EXPECT_EQ(web_page_path, "../ChessPositions/my.htm");
    EXPECT_TRUE(test::exists(out("my.zar")));
    EXPECT_TRUE(test::exists(out("my.htm")));
    EXPECT_FALSE(test::exists(out("my.bmp")));
    for (const char* name : gif_image_names)
        EXPECT_EQ(test::read_file(out(std::string("gifs/") + name)), std::string("GIF89a ") + name);
    EXPECT_TRUE(link.messages.empty());
}

// Save, quit, start again, save: with a folder holding a blank, both saves land in it.
TEST_F(Save, AFolderWithABlankHoldsAfterARestart) {
    diagram.save_format = BMP;
    diagram.output_folder = "My Diagrams";
    save_preferences();
    prepare_save("first");
    // Stands in for the restart: the folder name now has to come back from the stored preferences.
    // Mode and format are set again afterwards so that the second save is like the first.
    test::reset_diagram_state();
    load_preferences();
    diagram.coordinates_mode = NO;
    diagram.save_format = BMP;
    prepare_save("second");
    std::vector<std::string> saved = test::names_in(dir.file("My Diagrams"));
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved,
              (std::vector<std::string>{"first.bmp", "first.zar", "second.bmp", "second.zar"}));
    // A reader that stopped at the blank would have brought back "My" and put the second save
    // there.
    EXPECT_FALSE(test::exists(dir.file("My")));
    EXPECT_TRUE(link.messages.empty());
}

TEST_F(Save, CoordinatesModeYesGoesOnTheOutputsAndKeepsTheFlag) {
    diagram.save_format = HTM;
    diagram.coordinates_mode = YES;
    // The flag starts out opposite to the mode, so the YES in the diagram file can only come from
    // the mode.
    diagram.show_coordinates = 0;
    prepare_save("c");
    EXPECT_NE(test::read_file(out("c.zar")).find("Coords:             YES"), std::string::npos);
    EXPECT_NE(test::read_file(out("c.htm")).find("ALIGN=RIGHT"), std::string::npos);
    EXPECT_EQ(diagram.show_coordinates, 0);
}

TEST_F(Save, QuestionsRemainForAskAndForAnExistingDiagram) {
    diagram.save_format = HTM;
    diagram.coordinates_mode = ASK;
    SaveQuestions q = prepare_save("q");
    EXPECT_TRUE(q.ask_coordinates);
    EXPECT_FALSE(q.ask_overwrite);
    EXPECT_FALSE(test::exists(out("q.zar")))
        << "nothing is written before the questions are answered";
    // This is how an answer is given: the choice goes into the diagram and write_outputs does the
    // writing that prepare_save held back. The q.zar it leaves is what makes the next save of "q"
    // ask about overwriting.
    diagram.show_coordinates = 1;
    write_outputs();
    EXPECT_NE(test::read_file(out("q.zar")).find("Coords:             YES"), std::string::npos);

    diagram.coordinates_mode = NO;
    q = prepare_save("q");
    EXPECT_TRUE(q.ask_overwrite);
    EXPECT_FALSE(q.ask_coordinates);
    // The answer above had set the flag to 1, so the 0 shows that preparing with NO brings it
    // down.
    EXPECT_EQ(diagram.show_coordinates, 0) << "without the check button the mode is the flag";
}

TEST_F(Save, ImageSetIsCopiedWholeWhileItsMarkerIsMissingAndFilledInOtherwise) {
    diagram.save_format = BMP;
    prepare_save("b");
    EXPECT_FALSE(test::exists(out("gifs"))) << "a picture-only save never touches the image folder";

    diagram.save_format = BOTH;
    prepare_save("w");
    // The copy and its source now differ, so the content tells whether a later save copied this
    // image again or left it alone. The marker bbl.gif is still in place, so the save of "w2" only
    // fills in the deleted wql.gif.
    test::write_file(out("gifs/wkm.gif"), "changed by hand");
    test::write_file(program + "/gifs/wkm.gif", "new");
    unlink(out("gifs/wql.gif").c_str());
    prepare_save("w2");
    EXPECT_EQ(test::read_file(out("gifs/wkm.gif")), "changed by hand");
    EXPECT_TRUE(test::exists(out("gifs/wql.gif"))) << "a missing image is filled in";
    // Without bbl.gif the set counts as incomplete and is copied whole, which replaces the image
    // changed by hand.
    unlink(out("gifs/bbl.gif").c_str());
    prepare_save("w3");
    EXPECT_EQ(test::read_file(out("gifs/wkm.gif")), "new");
}

TEST_F(Save, MissingImagesAreReportedInOneMessageAndTheSaveGoesOn) {
    diagram.save_format = HTM;
    unlink((program + "/gifs/em.gif").c_str());
    unlink((program + "/gifs/wkl.gif").c_str());
    prepare_save("m");
    // The marker is held back too, so that the next save copies the whole set again.
    EXPECT_EQ(link.messages,
              std::vector<std::string>{"ERROR: File gifs/em.gif not found (and 2 more images)"});
    EXPECT_TRUE(test::exists(out("m.htm")));
    EXPECT_TRUE(test::exists(out("gifs/es.gif")));
    EXPECT_FALSE(test::exists(out("gifs/bbl.gif")));

    link.messages.clear();
    // The first message counted em.gif, wkl.gif and the held back bbl.gif, hence "2 more". With
    // wkl.gif restored only em.gif and bbl.gif are left, hence "1 more".
    test::write_file(program + "/gifs/wkl.gif", "back");
    prepare_save("m2");
    EXPECT_EQ(link.messages,
              std::vector<std::string>{"ERROR: File gifs/em.gif not found (and 1 more image)"});
}

TEST_F(Save, CopyFileReportsADestinationItCannotCreate) {
    // The result is the error text, and an empty string means success. Showing it is left to the
    // caller.
    EXPECT_EQ(copy_file("gifs/bbl.gif", "../no/such/folder/bbl.gif"),
              "ERROR: Couldnt create ../no/such/folder/bbl.gif (disk full?)\n");
    EXPECT_TRUE(link.messages.empty()) << "the library shows no message itself";
}

TEST_F(Save, CopyFileCopiesBinaryBytesOfAnyLength) {
    std::string bytes;
    // Runs through all byte values nine times and 196 further, so zero bytes and line ends lie
    // inside the data and a copy that treats it as text would show.
    for (int i = 0; i < 2500; ++i) bytes += char(i % 256);
    test::write_file("big.gif", bytes);
    EXPECT_EQ(copy_file("big.gif", "copy.gif"), "");
    EXPECT_EQ(test::read_file("copy.gif"), bytes);
}

TEST_F(Save, CancelledQuestionsLeaveFolderPathsAndNameButNoOutputs) {
    diagram.coordinates_mode = ASK;
    diagram.save_format = HTM;
    // Cancelling is simply not calling write_outputs. The name, paths and folder are settled by
    // then and stay.
    prepare_save("kept.v1");
    EXPECT_EQ(diagram.diagram_name, "kept");
    EXPECT_TRUE(test::exists(dir.file("ChessPositions")));
    EXPECT_FALSE(test::exists(out("gifs"))) << "the image set comes only with the outputs";
    EXPECT_FALSE(test::exists(out("kept.zar")));
    EXPECT_FALSE(test::exists(out("kept.htm")));
}

TEST_F(Save, EachFormatWritesItsOutputsInOrderDiagramPicturePage) {
    const struct {
        int format;
        std::vector<std::string> written;
    } cases[] = {
        {BMP, {"d.zar", "d.bmp"}},
        {HTM, {"d.zar", "d.htm"}},
        {BOTH, {"d.zar", "d.bmp", "d.htm"}},
    };
    for (const auto& c : cases) {
        // Paths in a folder that does not exist: one message for the save, naming the first
        // writer that failed, the diagram file's, and how many more did.
        diagram_path = "missing/d.zar";
        picture_path = "missing/d.bmp";
        web_page_path = "missing/d.htm";
        diagram.save_format = c.format;
        link.messages.clear();
        write_outputs_with(0);
        // All writers are tried even after the first fails. BOTH has three outputs, so the message
        // names d.zar and adds "2 more files"; the other formats have two and get the singular.
        const std::size_t more = c.written.size() - 1;
        EXPECT_EQ(link.messages,
                  std::vector<std::string>{
                      "ERROR: Couldnt create missing/d.zar (disk full?) (and " +
                      std::to_string(more) + (more == 1 ? " more file)\n" : " more files)\n")});
    }
}

TEST_F(Save, AnEmptyNameSavesNothingAndSaysSo) {
    diagram.save_format = BOTH;
    for (const char* entry : {"", ".zar", ".."}) {
        link.messages.clear();
        SaveQuestions q = prepare_save(entry);
        EXPECT_FALSE(q.any());
        // Stops the test if there is no message, since the next check reads the first one.
        ASSERT_EQ(link.messages.size(), 1u) << entry;
        EXPECT_EQ(link.messages[0], "ERROR: No file name given, nothing saved");
        EXPECT_EQ(diagram.diagram_name, "diagram001");
        // The name is refused before the output folder is made, unlike a cancelled save, which
        // leaves the folder behind.
        EXPECT_FALSE(test::exists(dir.file("ChessPositions")));
    }
}

TEST_F(Save, AnotherOutputFolderIsUsedWhole) {
    diagram.output_folder = "My Diagrams";
    diagram.save_format = HTM;
    prepare_save("x");
    EXPECT_TRUE(test::exists(dir.file("My Diagrams/x.zar")));
    EXPECT_TRUE(test::exists(dir.file("My Diagrams/gifs/bbl.gif")));
}

} // namespace
