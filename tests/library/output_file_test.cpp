// A failed write must leave the file it was replacing exactly as it was.
#include "ui/editor_state.h"
#include "core/output_file.h"
#include "export/outputs.h"
#include "ui/editor_save.h"
#include "export/web_page.h"
#include "files/diagram_file.h"
#include "files/preferences.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Names starting with a dot are left out, which drops "." and "..", except those starting with
// ".veziroza". A forgotten temporary therefore raises the count: d.zar, d.htm and one leftover
// give 3. The folder must exist and be readable.
int entries_in(const std::string& folder) {
    int n = 0;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.' || std::string(e->d_name).rfind(".veziroza", 0) == 0;
    closedir(d);
    return n;
}

// Runs the writer in a child process under the given restriction; the child exits 0 when the
// writer reported exactly the expected message.
void expect_failed_write(const std::function<void()>& restrict, const std::function<void()>& writer,
                         const std::string& expected_message) {
    // Restrictions such as a dropped user id or a lowered hard limit cannot be taken back by an
    // ordinary user, so they are put on a forked copy and the test process keeps its rights.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        restrict();
        test::RecordingLink link;
        writer();
        // _exit runs no destructors, so the child's copies of the fixture's objects do no cleanup
        // in the folder the parent still has to look at. No message, a second message or other
        // words all give 1.
        _exit(link.messages.size() == 1 && link.messages[0] == expected_message ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code to read, so that is ruled out first. A failed
    // ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer did not report " << expected_message;
}

void full_disk() {
    // A file-size limit makes writes fail as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 64 bytes: a write that crosses byte 64 is cut short and the
    // next one fails with EFBIG. Without the ignored signal above, the default action of SIGXFSZ
    // would end the child before the writer could report anything.
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// This only drops the privilege; the caller must have taken write permission off the folder before
// the fork. If root cannot be given up the child exits 2, which the parent counts as a failure
// instead of testing as root.
void read_only_folder() {
    // Root writes anywhere, so give up root for the child.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
}

class FailedWrites : public ::testing::Test {
  protected:
    // The writers called with only a number take their target from the global paths set here, and
    // forked children inherit them. The old contents are short fixed strings, so a changed or
    // truncated file shows at once.
    void SetUp() override {
        test::reset_diagram_state();
        set_typical_position();
        diagram_path = dir.file("d.zar");
        web_page_path = dir.file("d.htm");
        test::write_file(diagram_path, "old diagram");
        test::write_file(web_page_path, "old page");
    }
    // The 2 stands for the two files made in SetUp, so a test that adds files to the folder must
    // remove them before calling this.
    void expect_untouched() {
        EXPECT_EQ(test::read_file(diagram_path), "old diagram");
        EXPECT_EQ(test::read_file(web_page_path), "old page");
        EXPECT_EQ(entries_in(dir.path()), 2) << "no temporary file is left behind";
    }
    test::TempDir dir;
};

// Each call forks its own child, so the limit set for the diagram writer is gone when the web page
// writer runs. The expected message is built in the parent, before the restriction.
TEST_F(FailedWrites, FullDiskKeepsTheOldFiles) {
    expect_failed_write(
        full_disk, [] { write_diagram_file(0); }, couldnt_create_message(diagram_path));
    expect_failed_write(
        full_disk, [] { write_web_page(0); }, couldnt_create_message(web_page_path));
    expect_untouched();
}

TEST_F(FailedWrites, ReadOnlyFolderKeepsTheOldFiles) {
    // Mode 0555 still lets the folder be listed and its files opened, but no entry can be created,
    // renamed or removed in it.
    chmod(dir.path().c_str(), 0555);
    expect_failed_write(
        read_only_folder, [] { write_diagram_file(0); }, couldnt_create_message(diagram_path));
    expect_failed_write(
        read_only_folder, [] { write_web_page(1); }, couldnt_create_message(web_page_path));
    // Write permission has to come back, or an ordinary user could not delete the files when the
    // folder is cleaned up.
    chmod(dir.path().c_str(), 0755);
    expect_untouched();
}

// Each writer of the table returns its failure and shows nothing; the caller reports it.
TEST_F(FailedWrites, EveryOutputWriterReturnsItsFailureAndKeepsTheOldFile) {
    const std::pair<const char*, void (*)()> restrictions[] = {
        {"full disk", full_disk}, {"read-only folder", read_only_folder}};
    for (const OutputFormat& format : OUTPUT_FORMATS) {
        // The "old." stem keeps these files apart from d.zar and d.htm, which must still hold
        // their first contents at the end.
        const std::string path = dir.file(std::string("old.") + format.extension);
        test::write_file(path, "old file");
        for (const auto& [what, restrict] : restrictions) {
            SCOPED_TRACE(std::string(format.extension) + ", " + what);
            const bool read_only = restrict == read_only_folder;
            if (read_only) chmod(dir.path().c_str(), 0555);
            // The helper above expects exactly one message, while here success means a false
            // return and no message at all, so the child is forked and judged separately.
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                restrict();
                test::RecordingLink link;
                bool written =
                    write_output(format, path, diagram, with_coordinates(RenderOptions{}, 1));
                _exit(!written && link.messages.empty() ? 0 : 1);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            // The mode is restored before the assertion that may leave the test, and before the
            // file is removed below, since an ordinary user needs write permission on the folder
            // for that.
            if (read_only) chmod(dir.path().c_str(), 0755);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0)
                << "the writer did not return its failure, or reported it itself";
            EXPECT_EQ(test::read_file(path), "old file");
        }
        // Removing the file brings the folder back to two entries, the count the final check
        // relies on.
        std::remove(path.c_str());
    }
    expect_untouched();
}

TEST_F(FailedWrites, PreferencesThatCannotBeWrittenAreReported) {
    test::WorkingDirectory cwd(dir.path());
    test::write_file("prefs.txt", "LARGE\nYES\nKeep\n");
    expect_failed_write(
        full_disk,
        [] {
            // The 100 characters push the preferences past the 64-byte limit; a short file like
            // the 15 bytes written above would fit under it and the write would succeed. The
            // change is made in the child, so the parent's diagram keeps its folder.
            diagram.output_folder = std::string(100, 'x');
            save_preferences();
        },
        couldnt_create_message("prefs.txt"));
    EXPECT_EQ(test::read_file("prefs.txt"), "LARGE\nYES\nKeep\n");
}

TEST_F(FailedWrites, ASuccessfulWriteReplacesTheFileWithItsUsualPermissions) {
    chmod(diagram_path.c_str(), 0644);
    test::RecordingLink link;
    write_diagram_file(0);
    EXPECT_NE(test::read_file(diagram_path).find("End of File"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(diagram_path.c_str(), &st), 0);
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // mask of 022 the expected mode is 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_TRUE(link.messages.empty());
}

} // namespace

namespace {

// Symlinks are followed, so this is the mode of the file at their end. A path that cannot be
// examined gives 0, which differs from each mode the tests expect.
mode_t mode_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// lstat looks at the link itself, where stat would report the file behind it. A missing path
// counts as no symlink.
bool is_symlink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Only the folder itself is listed, not its subfolders. Searching backwards from position 0 can
// match at the start of the name alone, which makes it a prefix test.
std::vector<std::string> temporaries_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = readdir(d))
        if (std::string(e->d_name).rfind(TEMPORARY_PREFIX, 0) == 0) names.push_back(e->d_name);
    closedir(d);
    return names;
}

// Each case prepares "t", then the same write of "new" goes to it, then the case checks what "t"
// has become. Every case gets a fresh folder, so names such as "real" can be reused.
TEST(ReplacingATarget, RespectsWhatTheTargetIs) {
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> make; // makes "t" and whatever it needs
        std::function<void(const test::TempDir&)> check;
    };
    const std::vector<Case> cases = {
        {"a symlink is followed and the file it names replaced",
         [](const test::TempDir& d) {
             test::write_file(d.file("real"), "old");
             ASSERT_EQ(symlink("real", d.file("t").c_str()), 0);
         },
         [](const test::TempDir& d) {
             EXPECT_TRUE(is_symlink(d.file("t")));
             EXPECT_EQ(test::read_file(d.file("real")), "new");
         }},
        {"a chain of symlinks into another folder",
         [](const test::TempDir& d) {
             ASSERT_EQ(mkdir(d.file("sub").c_str(), 0755), 0);
             test::write_file(d.file("sub/real"), "old");
             // A relative link is resolved from the folder that holds it: "real" here means
             // sub/real. Resolving it from the top folder would create a new file there and leave
             // sub/real old.
             ASSERT_EQ(symlink("real", d.file("sub/link").c_str()), 0);
             ASSERT_EQ(symlink("sub/link", d.file("t").c_str()), 0);
         },
         [](const test::TempDir& d) {
             EXPECT_TRUE(is_symlink(d.file("t")) && is_symlink(d.file("sub/link")));
             EXPECT_EQ(test::read_file(d.file("sub/real")), "new");
             EXPECT_TRUE(temporaries_in(d.path()).empty());
         }},
        {"a dangling symlink makes the file it names",
         [](const test::TempDir& d) { ASSERT_EQ(symlink("later", d.file("t").c_str()), 0); },
         [](const test::TempDir& d) {
             EXPECT_TRUE(is_symlink(d.file("t")));
             EXPECT_EQ(test::read_file(d.file("later")), "new");
         }},
        {"a private file stays private",
         [](const test::TempDir& d) {
             test::write_file(d.file("t"), "old");
             chmod(d.file("t").c_str(), 0600);
         },
         [](const test::TempDir& d) { EXPECT_EQ(mode_of(d.file("t")), 0600u); }},
        {"an unusual mode is kept",
         [](const test::TempDir& d) {
             test::write_file(d.file("t"), "old");
             // The execute bits in 0751 cannot come from a default of 0666 less the umask, so
             // finding them afterwards shows that the mode was taken from the old file.
             chmod(d.file("t").c_str(), 0751);
         },
         [](const test::TempDir& d) { EXPECT_EQ(mode_of(d.file("t")), 0751u); }},
        {"a FIFO with a reader is written in place",
         [](const test::TempDir& d) { ASSERT_EQ(mkfifo(d.file("t").c_str(), 0644), 0); },
         [](const test::TempDir& d) {
             struct stat st;
             ASSERT_EQ(lstat(d.file("t").c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir d;
        c.make(d);
        std::string received;
        struct stat st;
        // Only the FIFO case needs a second process. The pipe brings back first the byte "r", once
        // the reader has the FIFO open, and then the bytes it received.
        bool fifo = lstat(d.file("t").c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
        pid_t reader = -1;
        int pipe_back[2];
        if (fifo) {
            ASSERT_EQ(pipe(pipe_back), 0);
            reader = fork();
            if (reader == 0) {
                // Open without waiting for a writer, say so, then gather what comes.
                int fd = open(d.file("t").c_str(), O_RDONLY | O_NONBLOCK);
                if (fd < 0 || write(pipe_back[1], "r", 1) != 1) _exit(1);
                std::string got;
                char buffer[16];
                // A non-blocking read gives 0 while no writer is there and -1 while a writer has
                // sent nothing; both just wait a millisecond. The loop ends at the 3 bytes of
                // "new" or after 10000 tries, so a failed writer cannot hang the test.
                for (int i = 0; i < 10000 && got.size() < 3; ++i) {
                    ssize_t n = read(fd, buffer, sizeof buffer);
                    if (n > 0)
                        got.append(buffer, std::size_t(n));
                    else
                        usleep(1000);
                }
                _exit(write(pipe_back[1], got.data(), got.size()) == ssize_t(got.size()) ? 0 : 1);
            }
            // With the parent's write end closed, a reader that dies early leaves the pipe without
            // writers, and the read below returns 0 instead of waiting forever.
            close(pipe_back[1]);
            // The writer opens without blocking, so it must find the reader there already.
            char ready = 0;
            ASSERT_EQ(read(pipe_back[0], &ready, 1), 1);
        }
        EXPECT_TRUE(write_file_whole(d.file("t"), "new"));
        if (fifo) {
            char buffer[16];
            ssize_t n = read(pipe_back[0], buffer, sizeof buffer);
            received.assign(buffer, n > 0 ? std::size_t(n) : 0);
            close(pipe_back[0]);
            waitpid(reader, nullptr, 0);
            EXPECT_EQ(received, "new");
        }
        c.check(d);
    }
}

TEST(ReplacingATarget, RefusesWhatCannotBeWrittenAndLeavesItAsItWas) {
    test::TempDir d;
    test::write_file(d.file("protected"), "old");
    chmod(d.file("protected").c_str(), 0444);
    test::write_file(d.file("real"), "old");
    chmod(d.file("real").c_str(), 0444);
    ASSERT_EQ(symlink("real", d.file("link").c_str()), 0);
    ASSERT_EQ(symlink("loop", d.file("loop").c_str()), 0);
    ASSERT_EQ(mkfifo(d.file("fifo").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(d.file("folder").c_str(), 0755), 0);
    // Any user may now create and rename entries here, so a refusal of the 0444 files has to come
    // from their own mode and not from the folder's. Replacing by rename alone would succeed.
    chmod(d.path().c_str(), 0777);
    struct Case {
        const char* path;
        // Root passes over permission bits, so the cases that expect EACCES must first give root
        // up; the others fail for any user.
        bool unprivileged;
        int error;
    };
    const Case cases[] = {
        {"protected", true, EACCES}, // 0444, as an ordinary user
        {"link", true, EACCES},      // a symlink to a 0444 file
        {"loop", false, ELOOP},
        {"fifo", false, ENXIO}, // nobody reads it: refused at once instead of hanging
        {"folder", false, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = d.file(c.path);
        int status = test::run_in_child([&] {
            if (c.unprivileged) test::become_unprivileged();
            OutputFile out(path);
            out.write("new");
            // Writing to a file that could not be opened must be harmless, with the first error
            // kept until it is asked for. Exit 1 means the failure went unnoticed, 2 that it was
            // noticed with another errno.
            if (out.commit() || !out.failed()) return 1;
            return out.error() == c.error ? 0 : 2;
        });
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(test::read_file(d.file("protected")), "old");
    EXPECT_EQ(test::read_file(d.file("real")), "old");
    EXPECT_EQ(mode_of(d.file("protected")), 0444u);
    EXPECT_TRUE(temporaries_in(d.path()).empty());
    chmod(d.path().c_str(), 0755);
}

TEST(ReplacingATarget, KeepsTheOwnerWherePermitted) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may write a file that another user owns";
    test::TempDir d;
    test::write_file(d.file("t"), "old");
    ASSERT_EQ(chown(d.file("t").c_str(), 65534, 65534), 0);
    chmod(d.file("t").c_str(), 0640);
    EXPECT_TRUE(write_file_whole(d.file("t"), "new"));
    struct stat st;
    ASSERT_EQ(stat(d.file("t").c_str(), &st), 0);
    // A replacement made by root would belong to root, so these ids are found only if the owner
    // and group were carried over from the old file.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::read_file(d.file("t")), "new");
}

// Device nodes are made on a tmpfs of a private mount namespace, never in the machine's /dev.
TEST(ReplacingATarget, WritesDevicesInPlace) {
    test::TempDir d;
    std::string null_device = d.file("null"), full_device = d.file("full");
    int status = test::run_in_child([&] {
        // Making the whole mount tree private keeps the tmpfs mounted next from spreading to the
        // machine's namespace. The result 77 means the system does not allow this setup, and the
        // parent then skips the test.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
            return 77;
        if (mount("tmpfs", d.path().c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
        if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
            mknod(full_device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            return 77;
        if (!write_file_whole(null_device, "new")) return 1;
        struct stat st;
        if (lstat(null_device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 2;
        // A device that is full fails the write, and stays the device.
        {
            OutputFile out(full_device);
            // The error may come up in the write or only when buffered bytes are flushed, so it is
            // looked for after commit, which has to return false.
            out.write(std::string(10000, 'x'));
            if (out.commit() || out.error() != ENOSPC) return 3;
        }
        if (lstat(full_device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 4;
        if (!temporaries_in(d.path()).empty()) return 5;
        return 0;
    });
    if (status == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

TEST(ReplacingATarget, WritesStandardOutputInPlace) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    int status = test::run_in_child([&] {
        // Descriptor 1 becomes the pipe, so /dev/stdout leads there. The original ends can then be
        // closed, as the duplicate stays open.
        dup2(channel[1], 1);
        close(channel[0]);
        close(channel[1]);
        return write_file_whole("/dev/stdout", "to the pipe") ? 0 : 1;
    });
    // Unless the parent closes its own write end, the read would block forever if the child wrote
    // nothing. The 11 expected bytes fit in the pipe, so the child can finish before anyone reads.
    close(channel[1]);
    char buffer[64];
    ssize_t n = read(channel[0], buffer, sizeof buffer);
    close(channel[0]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(buffer, n > 0 ? std::size_t(n) : 0), "to the pipe");
}

TEST(Temporaries, AreRemovedWhenASignalEndsTheProcess) {
    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal_number));
        test::TempDir d;
        test::write_file(d.file("t"), "old");
        int status = test::run_in_child([&] {
            OutputFile out(d.file("t"));
            out.write("half of it");
            // Unnamed where the file system allows it, else one named temporary.
            if (temporaries_in(d.path()).size() > 1) return 1;
            raise(signal_number);
            return 2;
        });
        // This is 130 for SIGINT and 143 for SIGTERM. The object is still uncommitted when the
        // signal arrives, and a result of 2 would mean the child went on running after it.
        EXPECT_EQ(status, 128 + signal_number);
        EXPECT_TRUE(temporaries_in(d.path()).empty());
        EXPECT_EQ(test::read_file(d.file("t")), "old");
    }
}

// A save leaves the folder unread, so a full folder costs what an empty one does; the leftovers of
// killed runs are swept where a run asks for it (a batch into its folder).
TEST(Temporaries, StaleOnesAreSweptWhenAsked) {
    test::TempDir d;
    // The times are set back after the write, because writing sets the modification time to now.
    // Access and modification time get the same age.
    auto make_aged = [&](const std::string& name, int age_seconds) {
        test::write_file(d.file(name), "left over");
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= age_seconds;
        times[1] = times[0];
        utimensat(AT_FDCWD, d.file(name).c_str(), times, 0);
    };
    make_aged(".veziroza-Ab3xYz", 120);  // a killed run's: swept
    make_aged(".veziroza-Q1w2E3", 5);    // perhaps still being written by another run: kept
    // The ending has seven characters where the two names above have six, so the shared prefix and
    // the age are not enough for a file to be swept.
    make_aged(".veziroza-notours", 120); // another name: kept
    make_aged("diagram.zar", 120);
    EXPECT_TRUE(write_file_whole(d.file("new.zar"), "new"));
    EXPECT_TRUE(test::exists(d.file(".veziroza-Ab3xYz"))) << "a save searched its folder";
    sweep_stale_temporaries(d.path());
    EXPECT_FALSE(test::exists(d.file(".veziroza-Ab3xYz")));
    EXPECT_TRUE(test::exists(d.file(".veziroza-Q1w2E3")));
    EXPECT_TRUE(test::exists(d.file(".veziroza-notours")));
    EXPECT_TRUE(test::exists(d.file("diagram.zar")));
}

// The file is unnamed while it is written: nothing of ours is in the folder until it is whole,
// and replacing a file and making a new one both leave only the target.
TEST(Temporaries, NoneIsInTheFolderWhileWriting) {
    test::TempDir d;
    test::write_file(d.file("old"), "old");
    // The first turn replaces a file that exists, the second makes one that does not. The folder
    // is searched between write and commit, the only time a temporary could be seen.
    for (const char* name : {"old", "new"}) {
        OutputFile out(d.file(name));
        ASSERT_TRUE(out.is_open());
        out.write("written");
        EXPECT_TRUE(temporaries_in(d.path()).empty());
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(test::read_file(d.file(name)), "written");
    }
    EXPECT_TRUE(temporaries_in(d.path()).empty());
}

// Blocks of any size reach the file whole and in the order written: those smaller than the
// stream's buffer pass through it, larger ones go straight to the file after what it holds.
TEST(OutputFileBlocks, ReachTheFileWholeAndInOrder) {
    // The sizes sit around the buffer's edge: BUFSIZ - 1 and 1 fill it exactly, and a full BUFSIZ
    // follows. In {3, 100000, 5} the 3 buffered bytes must reach the file before the large block
    // does.
    const std::vector<std::vector<std::size_t>> writes = {
        {49982}, {3, 100000, 5}, {BUFSIZ - 1, 1, BUFSIZ, 2 * BUFSIZ + 3, 7}, {BUFSIZ, BUFSIZ}};
    test::TempDir d;
    for (const auto& sizes : writes) {
        std::string expected;
        OutputFile out(d.file("blocks"));
        ASSERT_TRUE(out.is_open());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            std::string block(sizes[i], '\0');
            // Each block starts 7 letters further on than the one before: 'a', 'h', 'o'. Swapped,
            // lost or repeated blocks then change the text, which equal filling would hide.
            for (std::size_t j = 0; j < block.size(); ++j)
                block[j] = static_cast<char>('a' + (i * 7 + j) % 26);
            out.write(block);
            expected += block;
        }
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(test::read_file(d.file("blocks")), expected) << sizes.size() << " blocks";
    }
}

} // namespace
