// Reading an input never blocks, never grows without bound, and says why it failed.
#include "core/input_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> lines_of(InputFile& f, std::size_t keep) {
    std::vector<std::string> lines;
    std::string line;
    while (f.read_line(line, keep)) lines.push_back(line);
    return lines;
}

TEST(InputFile, ReadsLinesKeepingOnlyWhatIsAskedFor) {
    test::TempDir d;
    std::string long_line(100000, 'x');
    test::write_file(d.file("f"), "first\r\n" + long_line + "\nthird\n\nlast without end");
    InputFile f(d.file("f"), 1024 * 1024);
    ASSERT_TRUE(f.is_open());
    EXPECT_EQ(lines_of(f, 8),
              (std::vector<std::string>{"first\r", "xxxxxxxx", "third", "", "last wit"}));
    EXPECT_EQ(f.problem(), InputProblem::NONE);
}

TEST(InputFile, ReadsInBulkTheBytesThatGetWouldGive) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(i * 13 + i / 256);
    test::TempDir d;
    test::write_file(d.file("f"), bytes);
    InputFile f(d.file("f"), bytes.size());
    // Reads of every kind in turn: a byte, small reads inside the buffer and across its end,
    // and reads larger than the buffer, which bypass it.
    std::string read;
    const std::size_t sizes[] = {1, 10, 4090, 9000, 0, 3, 5000, 100000};
    for (const std::size_t size : sizes) {
        if (size == 1) {
            read += static_cast<char>(f.get());
            continue;
        }
        std::string part(size, '\0');
        part.resize(f.read(&part[0], size));
        read += part;
    }
    EXPECT_TRUE(read == bytes);
    char more;
    EXPECT_EQ(f.read(&more, 1), 0u);
    EXPECT_EQ(f.problem(), InputProblem::NONE);

    // Past the limit nothing more is given, however large the request.
    InputFile grown("/proc/self/maps", 16);
    std::string part(100000, '\0');
    EXPECT_LE(grown.read(&part[0], part.size()), 16u);
    EXPECT_EQ(grown.problem(), InputProblem::TOO_LARGE);
}

TEST(InputFile, RefusesWhatIsNotASmallRegularFileAtOnce) {
    test::TempDir d;
    ASSERT_EQ(mkfifo(d.file("fifo").c_str(), 0644), 0); // no writer: a blocking open would hang
    ASSERT_EQ(symlink("/dev/zero", d.file("zero").c_str()), 0);
    ASSERT_EQ(mkdir(d.file("folder").c_str(), 0755), 0);
    {
        // A sparse file of 3 GB: refused by its size, before a byte is read.
        int fd = open(d.file("huge").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 3LL * 1024 * 1024 * 1024), 0);
        close(fd);
    }
    test::write_file(d.file("just over"), std::string(1025, 'a'));
    test::write_file(d.file("secret"), "x");
    chmod(d.file("secret").c_str(), 0000);
    chmod(d.path().c_str(), 0755);
    struct Case {
        const char* name;
        bool unprivileged;
        InputProblem problem;
        const char* cause;
    };
    const Case cases[] = {
        {"missing", false, InputProblem::CANNOT_OPEN, "No such file or directory"},
        {"secret", true, InputProblem::CANNOT_OPEN, "Permission denied"},
        {"fifo", false, InputProblem::NOT_REGULAR, "not a regular file"},
        {"zero", false, InputProblem::NOT_REGULAR, "not a regular file"},
        {"folder", false, InputProblem::NOT_REGULAR, "a folder, not a file"},
        {"huge", false, InputProblem::TOO_LARGE, "larger than 1024 bytes"},
        {"just over", false, InputProblem::TOO_LARGE, "larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = d.file(c.name);
        int status = test::run_in_child([&] {
            if (c.unprivileged) test::become_unprivileged();
            InputFile f(path, 1024);
            std::string line;
            if (f.is_open() || f.read_line(line, 10) || f.get() >= 0) return 1;
            if (f.problem() != c.problem) return 2;
            return f.cause() == c.cause ? 0 : 3;
        });
        EXPECT_EQ(status, 0);
    }
}

TEST(InputFile, StopsAtTheLimitWhenTheSizeWasNotKnownBeforehand) {
    // Files under /proc report the size 0 and deliver more.
    InputFile f("/proc/self/maps", 16);
    ASSERT_TRUE(f.is_open());
    std::string line;
    while (f.read_line(line, 100)) {
    }
    EXPECT_EQ(f.problem(), InputProblem::TOO_LARGE);
    EXPECT_EQ(f.cause(), "larger than 16 bytes");
}

} // namespace
