// Where the program finds its data and keeps the user's files: portable or installed, decided
// from the program's folder; and what the save and the preferences do with the places.
#include "ui/editor_state.h"
#include "core/program_places.h"
#include "ui/editor_save.h"
#include "files/preferences.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

class Places : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reset_diagram_state();
        saved = places;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* v = std::getenv(name)) environment.emplace_back(name, v);
    }
    void TearDown() override {
        places = saved;
        unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    }
    ProgramPlaces saved;
    std::vector<std::pair<std::string, std::string>> environment;
    test::TempDir dir;
    test::RecordingLink link;
};

TEST_F(Places, PortableOnlyInAWritableFolderThatHoldsItsDataOrHasNoInstalledData) {
    struct Case {
        bool writable, images_beside, installed_data;
        bool installed;
        const char* data_folder;
    };
    const Case cases[] = {
        {true, true, false, false, "/p/bin"},           // the program folder the build lays out
        {true, true, true, false, "/p/bin"},            // ... even with an installed tree beside it
        {true, false, false, false, "/p/bin"},          // a build tree: no data anywhere
        {true, false, true, true, "/p/share/veziroza"}, // unpacked by the user; root's /usr/bin
        {false, false, true, true, "/p/share/veziroza"}, // installed by the package
        {false, true, false, true, "/p/bin"},            // a portable folder on a read-only disc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.writable << c.images_beside << c.installed_data);
        ProgramPlaces p = choose_places("/p/bin", c.writable, c.images_beside, c.installed_data,
                                        "/home/me", "/home/me/.config");
        EXPECT_EQ(p.installed, c.installed);
        EXPECT_EQ(p.data_folder, c.data_folder);
        EXPECT_EQ(p.preferences_file,
                  c.installed ? "/home/me/.config/veziroza/prefs.txt" : "/p/bin/prefs.txt");
        EXPECT_EQ(p.output_base, c.installed ? "/home/me" : "/p/bin/..");
    }
}

TEST_F(Places, AnInstalledTreeIsFoundOnDiskWithTheUsersFolders) {
    std::string bin = dir.file("usr/bin"), data = dir.file("usr/share/veziroza");
    for (const std::string& f : {dir.file("usr"), bin, dir.file("usr/share"), data, data + "/gifs"})
        ASSERT_EQ(mkdir(f.c_str(), 0755), 0) << f;
    setenv("HOME", "/home/me", 1);
    unsetenv("XDG_CONFIG_HOME");
    ProgramPlaces p = places_for(bin);
    EXPECT_TRUE(p.installed);
    EXPECT_EQ(p.data_folder, data);
    EXPECT_EQ(p.preferences_file, "/home/me/.config/veziroza/prefs.txt");
    EXPECT_EQ(p.output_base, "/home/me");
    setenv("XDG_CONFIG_HOME", "/elsewhere", 1);
    EXPECT_EQ(places_for(bin).preferences_file, "/elsewhere/veziroza/prefs.txt");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(places_for(bin).preferences_file, "/home/me/.config/veziroza/prefs.txt");

    // The image set beside the executable makes the folder a portable one again.
    ASSERT_EQ(mkdir((bin + "/gifs").c_str(), 0755), 0);
    EXPECT_FALSE(places_for(bin).installed);
    EXPECT_EQ(places_for(bin).data_folder, bin);
}

TEST_F(Places, OutputFolderIsRelativeToItsBaseUnlessAbsolute) {
    EXPECT_EQ(output_folder_of("ChessPositions"), "../ChessPositions"); // portable, as always
    places.output_base = "/home/me";
    EXPECT_EQ(output_folder_of("ChessPositions"), "/home/me/ChessPositions");
    EXPECT_EQ(output_folder_of("books/ch1"), "/home/me/books/ch1");
    EXPECT_EQ(output_folder_of("/srv/diagrams"), "/srv/diagrams");
}

TEST_F(Places, AnInstalledProgramSavesIntoTheHomeAndKeepsItsPreferencesThere) {
    std::string home = dir.file("home");
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    places = choose_places("/usr/bin", false, false, true, home, home + "/.config");
    ASSERT_TRUE(make_private_folders(home + "/.config/veziroza"));
    struct stat st;
    ASSERT_EQ(stat((home + "/.config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    load_preferences(); // the first start writes the defaults
    EXPECT_EQ(test::read_file(home + "/.config/veziroza/prefs.txt"),
              "MEDIUM         <==Pic size   :SMALL, MEDIUM, LARGE\n"
              "ASK            <==COORDINATES    :YES, NO, ASK\n"
              "ChessPositions <==FOLDER\n");
    diagram.coordinates_mode = NO;
    diagram.save_format = BMP;
    prepare_save("first");
    EXPECT_TRUE(test::exists(home + "/ChessPositions/first.zar"));
    EXPECT_TRUE(test::exists(home + "/ChessPositions/first.bmp"));

    // An absolute folder from the preferences is used as it is.
    diagram.output_folder = dir.file("diagrams");
    prepare_save("second");
    EXPECT_TRUE(test::exists(dir.file("diagrams/second.zar")));
    EXPECT_TRUE(test::exists(dir.file("diagrams/second.bmp")));
    EXPECT_TRUE(link.messages.empty());
}

TEST_F(Places, PrivateFoldersAreMadeAllTheWayDown) {
    EXPECT_TRUE(make_private_folders(dir.file("a/b/c")));
    EXPECT_TRUE(make_private_folders(dir.file("a/b/c"))); // already there
    test::write_file(dir.file("file"), "x");
    EXPECT_FALSE(make_private_folders(dir.file("file")));
    EXPECT_FALSE(make_private_folders(dir.file("file/below")));
}

} // namespace
