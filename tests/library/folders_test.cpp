// Making folders with the folders above them, and the message when one cannot be made.
#include "core/folders.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(MakeFolders, MakesWhatIsMissingAndNamesTheFolderThatCannotBeMade) {
    test::TempDir dir;
    test::write_file(dir.file("plain"), "a file, not a folder");
    struct Case {
        std::string folder;
        std::string made;    // a folder there afterwards; empty when it fails
        std::string message; // the failure; empty when it is made
    };
    const Case cases[] = {
        {"a/b/c", "a/b/c", ""},
        {"a/b/d", "a/b/d", ""}, // beside one made already
        {"a", "a", ""},         // there already
        {"e//f/", "e/f", ""},
        {"plain", "",
         "cannot make the folder " + dir.file("plain") + ": a file of that name is there"},
        {"plain/sub/deeper", "",
         "cannot make the folder " + dir.file("plain") + ": a file of that name is there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(make_folders(dir.file(c.folder)), c.message);
        if (!c.made.empty()) {
            EXPECT_TRUE(is_folder(dir.file(c.made)));
        }
    }
    EXPECT_EQ(test::read_file(dir.file("plain")), "a file, not a folder");
}

TEST(MakeFolders, RelativeFoldersAreMadeInTheWorkingFolder) {
    test::TempDir dir;
    test::WorkingDirectory inside(dir.path());
    EXPECT_EQ(make_folders("x/y"), "");
    EXPECT_TRUE(is_folder(dir.file("x/y")));
    EXPECT_EQ(make_folders("."), "");
    EXPECT_EQ(make_folders(""), "");
}

} // namespace
