// A failed write must leave the file it was replacing exactly as it was.
#include "core/diagram_state.h"
#include "core/output_file.h"
#include "export/outputs.h"
#include "export/save.h"
#include "export/web_page.h"
#include "files/diagram_file.h"
#include "files/preferences.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int entries_in(const std::string& folder) {
    int n = 0;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.' || std::string(e->d_name).rfind(".veziroza", 0) == 0;
    closedir(d);
    return n;
}

// Runs the writer in a child process under the given restriction; the child exits 0 when the
// writer reported exactly the expected message.
void expect_failed_write(const std::function<void()>& restrict, const std::function<void()>& writer,
                         const std::string& expected_message) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        restrict();
        test::RecordingLink link;
        writer();
        _exit(link.messages.size() == 1 && link.messages[0] == expected_message ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer did not report " << expected_message;
}

void full_disk() {
    // A file-size limit makes writes fail as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void read_only_folder() {
    // Root writes anywhere, so give up root for the child.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
}

class FailedWrites : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reset_diagram_state();
        set_typical_position();
        diagram_path = dir.file("d.zar");
        web_page_path = dir.file("d.htm");
        test::write_file(diagram_path, "old diagram");
        test::write_file(web_page_path, "old page");
    }
    void expect_untouched() {
        EXPECT_EQ(test::read_file(diagram_path), "old diagram");
        EXPECT_EQ(test::read_file(web_page_path), "old page");
        EXPECT_EQ(entries_in(dir.path()), 2) << "no temporary file is left behind";
    }
    test::TempDir dir;
};

TEST_F(FailedWrites, FullDiskKeepsTheOldFiles) {
    expect_failed_write(full_disk, [] { write_diagram_file(0); }, couldnt_create_message(diagram_path));
    expect_failed_write(full_disk, [] { write_web_page(0); }, couldnt_create_message(web_page_path));
    expect_untouched();
}

TEST_F(FailedWrites, ReadOnlyFolderKeepsTheOldFiles) {
    chmod(dir.path().c_str(), 0555);
    expect_failed_write(read_only_folder, [] { write_diagram_file(0); }, couldnt_create_message(diagram_path));
    expect_failed_write(read_only_folder, [] { write_web_page(1); }, couldnt_create_message(web_page_path));
    chmod(dir.path().c_str(), 0755);
    expect_untouched();
}

// Each writer of the table returns its failure and shows nothing; the caller reports it.
TEST_F(FailedWrites, EveryOutputWriterReturnsItsFailureAndKeepsTheOldFile) {
    const std::pair<const char*, void (*)()> restrictions[] = {{"full disk", full_disk}, {"read-only folder", read_only_folder}};
    for (const OutputFormat& format : OUTPUT_FORMATS) {
        const std::string path = dir.file(std::string("old.") + format.extension);
        test::write_file(path, "old file");
        for (const auto& [what, restrict] : restrictions) {
            SCOPED_TRACE(std::string(format.extension) + ", " + what);
            const bool read_only = restrict == read_only_folder;
            if (read_only) chmod(dir.path().c_str(), 0555);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                restrict();
                test::RecordingLink link;
                bool written = write_output(format, path, diagram, 1);
                _exit(!written && link.messages.empty() ? 0 : 1);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            if (read_only) chmod(dir.path().c_str(), 0755);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer did not return its failure, or reported it itself";
            EXPECT_EQ(test::read_file(path), "old file");
        }
        std::remove(path.c_str());
    }
    expect_untouched();
}

TEST_F(FailedWrites, PreferencesThatCannotBeWrittenAreReported) {
    test::WorkingDirectory cwd(dir.path());
    test::write_file("prefs.txt", "LARGE\nYES\nKeep\n");
    expect_failed_write(full_disk, [] {
        diagram.output_folder = std::string(100, 'x');
        save_preferences();
    }, couldnt_create_message("prefs.txt"));
    EXPECT_EQ(test::read_file("prefs.txt"), "LARGE\nYES\nKeep\n");
}

TEST_F(FailedWrites, ASuccessfulWriteReplacesTheFileWithItsUsualPermissions) {
    chmod(diagram_path.c_str(), 0644);
    test::RecordingLink link;
    write_diagram_file(0);
    EXPECT_NE(test::read_file(diagram_path).find("End of File"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(diagram_path.c_str(), &st), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_TRUE(link.messages.empty());
}

} // namespace
