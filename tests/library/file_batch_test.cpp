// Many files with one flush: nothing replaces a target before the commit, a commit replaces
// every target it can and names the others, and a discarded batch leaves no trace.
#include "core/file_batch.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

// Names in the folder, the temporary files among them, sorted.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names = test::names_in(folder);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileBatch, TargetsChangeOnlyAtTheCommit) {
    test::TempDir dir;
    test::write_file(dir.file("a.bmp"), "old a");
    FileBatch batch;
    ASSERT_TRUE(batch.add(dir.file("a.bmp"), std::string("new a")));
    ASSERT_TRUE(batch.add(dir.file("b.bmp"), std::string("new b")));
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(test::read_file(dir.file("a.bmp")), "old a");
    EXPECT_FALSE(test::exists(dir.file("b.bmp")));
    EXPECT_EQ(names_in(dir.path()).size(), 3u); // a.bmp and two temporary files

    EXPECT_TRUE(batch.commit().empty());
    EXPECT_EQ(batch.size(), 0u);
    EXPECT_EQ(test::read_file(dir.file("a.bmp")), "new a");
    EXPECT_EQ(test::read_file(dir.file("b.bmp")), "new b");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST(FileBatch, DiscardedOrDroppedBatchesLeaveTheTargets) {
    test::TempDir dir;
    test::write_file(dir.file("a.bmp"), "old a");
    {
        FileBatch batch;
        ASSERT_TRUE(batch.add(dir.file("a.bmp"), std::string("new a")));
        batch.discard();
        EXPECT_TRUE(batch.commit().empty());
        ASSERT_TRUE(batch.add(dir.file("c.bmp"), std::string("new c")));
    } // dropped without a commit, as an interrupted run
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.bmp"});
    EXPECT_EQ(test::read_file(dir.file("a.bmp")), "old a");
}

TEST(FileBatch, AFileThatCannotBeReplacedIsNamedAndTheOthersAreWritten) {
    test::TempDir dir;
    FileBatch batch;
    EXPECT_FALSE(batch.add(dir.file("no-such-folder/a.bmp"), std::string("a")));
    ASSERT_EQ(mkdir(dir.file("b.bmp").c_str(), 0755), 0); // a folder where a file should go
    test::write_file(dir.file("b.bmp/inside"), "x");
    ASSERT_TRUE(batch.add(dir.file("b.bmp"), std::string("b")));
    ASSERT_TRUE(batch.add(dir.file("c.bmp"), std::string("c")));
    EXPECT_EQ(batch.commit(), std::vector<std::string>{dir.file("b.bmp")});
    EXPECT_EQ(test::read_file(dir.file("c.bmp")), "c");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"b.bmp", "c.bmp"}));
}

} // namespace
