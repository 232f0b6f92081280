// veziroza-render against hostile inputs and interruptions: bounded memory, no hang, and never a
// partial file at a target.
#include "export/save.h"
#include "tests/cli/renderer_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string RENDERER = VEZIROZA_BINARY_DIR "/cli/veziroza-render";

using RenderRun = test::Outcome;

// Runs the renderer in the folder; `prepare` runs in the child just before the program starts.
RenderRun render_in(const std::string& folder, const std::vector<std::string>& args,
                    const std::function<void()>& prepare = nullptr,
                    const std::string& program = RENDERER) {
    return test::run_program(program, args, folder, prepare);
}

// Images of some size, so that a kill can land inside a copy.
std::vector<std::string> stand_in_images() {
    std::vector<std::string> images(GIF_IMAGE_COUNT);
    for (int n = 0; n < GIF_IMAGE_COUNT; ++n)
        images[n] = std::string(20000, char('A' + n % 26)) + std::to_string(n);
    return images;
}

// A copy of the renderer in a folder of the temporary folder, with the image set beside it as
// a build lays it out; returns the program's path.
std::string program_with_images(const test::TempDir& d) {
    std::string folder = d.file("program"), program = folder + "/veziroza-render";
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/gifs").c_str(), 0755);
    test::write_file(program, test::read_file(RENDERER));
    chmod(program.c_str(), 0755);
    const std::vector<std::string> images = stand_in_images();
    for (int n = 0; n < GIF_IMAGE_COUNT; ++n)
        test::write_file(folder + "/gifs/" + gif_image_names[n], images[n]);
    return program;
}

TEST(HostileInput, EndlessOrHugeFilesFailQuicklyInLittleMemory) {
#ifdef VEZIROZA_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit a 64 MB address space";
#endif
    test::TempDir d;
    ASSERT_EQ(symlink("/dev/zero", d.file("zero.zar").c_str()), 0);
    ASSERT_EQ(mkfifo(d.file("fifo.zar").c_str(), 0644), 0);
    int fd = open(d.file("huge.zar").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 3LL * 1024 * 1024 * 1024), 0); // sparse: no line end in 3 GB
    close(fd);
    struct Case {
        const char* file;
        const char* cause;
    };
    const Case cases[] = {
        {"zero.zar", "not a regular file"},
        {"fifo.zar", "not a regular file"}, // nobody writes it: a blocking open would hang
        {"huge.zar", "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RenderRun run = render_in(d.path(), {c.file, "--bmp", "out.bmp"}, [] {
            rlimit limit{64 << 20, 64 << 20};
            setrlimit(RLIMIT_AS, &limit);
        });
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
        EXPECT_FALSE(test::exists(d.file("out.bmp")));
    }
}

TEST(Collisions, OutputsOverOneFileOrOverTheInputAreRefusedBeforeAnythingIsWritten) {
    test::TempDir d;
    ASSERT_EQ(render_in(d.path(), {"--typical", "--zar", "diag.zar"}).status, 0);
    const std::string diagram = test::read_file(d.file("diag.zar"));
    ASSERT_EQ(symlink("diag.zar", d.file("link.zar").c_str()), 0);
    ASSERT_EQ(link(d.file("diag.zar").c_str(), d.file("hard.zar").c_str()), 0);
    const std::vector<std::vector<std::string>> cases = {
        {"diag.zar", "--bmp", "diag.zar"},
        {"diag.zar", "--htm", d.file("diag.zar")},
        {"diag.zar", "--zar", "link.zar"},
        {"link.zar", "--bmp", "hard.zar"},
        {"--typical", "--zar", "diag.zar", "--bmp", "link.zar"},
        {"--typical", "--zar", "new.zar", "--htm", "./new.zar"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        RenderRun run = render_in(d.path(), args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("same file"), std::string::npos) << run.err;
        EXPECT_EQ(test::read_file(d.file("diag.zar")), diagram);
        EXPECT_FALSE(test::exists(d.file("new.zar")));
    }
}

// The renderer says why a file could not be read or written; the editor keeps its own texts.
TEST(Messages, NameTheCause) {
    test::TempDir d;
    const std::string program = program_with_images(d);
    test::write_file(d.file("locked.zar"), "x");
    chmod(d.file("locked.zar").c_str(), 0444);
    test::write_file(d.file("secret.zar"), "x");
    chmod(d.file("secret.zar").c_str(), 0000);
    ASSERT_EQ(mkfifo(d.file("pipe").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(d.file("small").c_str(), 0777), 0);
    chmod(d.path().c_str(), 0777);
    struct Case {
        std::vector<std::string> args;
        bool unprivileged;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--typical", "--zar", "locked.zar"}, true, "cannot write locked.zar: Permission denied"},
        {{"secret.zar", "--zar", "out.zar"}, true, "cannot read secret.zar: Permission denied"},
        {{"--typical", "--zar", "none/out.zar"},
         false,
         "cannot write none/out.zar: No such file or directory"},
        {{"--typical", "--zar", "pipe"}, false, "cannot write pipe: No such device or address"},
        {{"--typical", "--bmp", "small/out.bmp"},
         false,
         "cannot write small/out.bmp: No space left on device"},
        {{"--typical", "--htm", "small/page.htm"},
         false,
         "cannot write small/gifs/bbm.gif: No space left on device (and 60 more images)"},
    };
    int status = test::run_in_child([&] {
        // A tiny tmpfs for a full disk, in a mount namespace of this child's own.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
            return 77;
        if (mount("tmpfs", d.file("small").c_str(), "tmpfs", 0, "size=16k,mode=0777") != 0)
            return 77;
        int failures = 0;
        for (const Case& c : cases) {
            RenderRun run = render_in(
                d.path(), c.args,
                [&] {
                    if (c.unprivileged) test::become_unprivileged();
                },
                program);
            if (run.status != 1 || run.err.find(c.message) == std::string::npos) {
                std::fprintf(stderr, "%s: %s", c.args.back().c_str(), run.err.c_str());
                ++failures;
            }
        }
        return failures;
    });
    if (status == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0) << "runs without the cause named";
    EXPECT_EQ(test::read_file(d.file("locked.zar")), "x");
}

// The full device is made on a tmpfs of a private mount namespace, never in the machine's /dev.
TEST(StandardOutput, AWriteThatFailsExitsOne) {
    test::TempDir d;
    std::string full = d.file("full");
    int status = test::run_in_child([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
            return 77;
        if (mount("tmpfs", d.path().c_str(), "tmpfs", 0, "size=64k") != 0 ||
            mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            return 77;
        int failures = 0;
        for (const char* option : {"--fen-out", "--help", "--version"}) {
            RenderRun run = render_in(d.path(), {"--typical", option}, [&] {
                int fd = open(full.c_str(), O_WRONLY);
                dup2(fd, 1);
            });
            bool named = run.err.find("No space left on device") != std::string::npos;
            if (run.status != 1 || !named) ++failures;
        }
        return failures;
    });
    if (status == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0) << "runs that did not fail with the cause";

    // A closed standard output fails the print, and is not handed to an output file.
    RenderRun run =
        render_in(d.path(), {"--typical", "--fen-out", "--zar", "out.zar"}, [] { close(1); });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
    EXPECT_EQ(test::read_file(d.file("out.zar")).find("r1bk3r"), std::string::npos);
    EXPECT_NE(test::read_file(d.file("out.zar")).find("End of File"), std::string::npos);
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || std::string(e->d_name).size() > 2)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

std::vector<std::string> temporaries_in(const std::vector<std::string>& folders) {
    std::vector<std::string> found;
    for (const std::string& folder : folders)
        for (const std::string& name : names_in(folder))
            if (name.rfind(".veziroza-", 0) == 0) found.push_back(folder + "/" + name);
    std::sort(found.begin(), found.end());
    return found;
}

// Starts the renderer in the folder with SIGINT and SIGTERM at their default actions.
pid_t start_renderer(const std::string& program, const std::string& folder,
                     const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(null, 1);
        dup2(null, 2);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// A save with the web page, killed at random moments: every target is always either absent or
// whole, SIGINT and SIGTERM leave no temporary file, and the next ordinary run completes the
// image set.
TEST(Interrupted, SavesNeverLeaveAPartialFileAndTheNextRunCompletesTheImageSet) {
    test::TempDir d;
    const std::string program = program_with_images(d);
    const std::vector<std::string> images = stand_in_images();
    const std::vector<std::string> args = {"--typical", "--coords", "--zar", "out.zar",
                                           "--bmp",     "out.bmp",  "--htm", "out.htm"};
    const char* const outputs[] = {"out.zar", "out.bmp", "out.htm"};

    // One ordinary run gives the expected bytes and the length of a save.
    std::string reference = d.file("reference");
    ASSERT_EQ(mkdir(reference.c_str(), 0755), 0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(wait_for(start_renderer(program, reference, args)), 0);
    long save_microseconds =
        long(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                 .count());
    std::vector<std::string> expected;
    for (const char* output : outputs)
        expected.push_back(test::read_file(reference + "/" + output));

    std::string work = d.file("work");
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    auto expect_whole_or_absent = [&] {
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (test::exists(work + "/" + outputs[i])) {
                EXPECT_EQ(test::read_file(work + "/" + outputs[i]), expected[i]) << outputs[i];
            }
        for (int n = 0; n < GIF_IMAGE_COUNT; ++n) {
            std::string image = work + "/gifs/" + gif_image_names[n];
            if (test::exists(image)) {
                EXPECT_EQ(test::read_file(image), images[n]) << image;
            }
        }
    };

    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> moment(0, save_microseconds);
    const int signals[] = {SIGKILL, SIGTERM, SIGINT};
    for (int trial = 0; trial < 300; ++trial) {
        int signal_number = signals[trial % 3];
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + strsignal(signal_number));
        // Those a SIGKILL left stay until they are a minute old.
        std::vector<std::string> left_before = temporaries_in({work, work + "/gifs"});
        pid_t pid = start_renderer(program, work, args);
        usleep(useconds_t(moment(random)));
        kill(pid, signal_number);
        int status = wait_for(pid);
        EXPECT_TRUE(status == 0 || status == 128 + signal_number) << status;
        expect_whole_or_absent();
        if (signal_number != SIGKILL) {
            for (const std::string& left : temporaries_in({work, work + "/gifs"}))
                EXPECT_TRUE(std::binary_search(left_before.begin(), left_before.end(), left))
                    << left << " was left by a run that " << strsignal(signal_number) << " ended";
        }
        // Every 30 kills one ordinary run, which must leave everything whole; then a fresh
        // folder, so that kills land in a first copy of the set too.
        if (trial % 30 == 29) {
            ASSERT_EQ(wait_for(start_renderer(program, work, args)), 0);
            expect_whole_or_absent();
            for (const char* output : outputs) EXPECT_TRUE(test::exists(work + "/" + output));
            for (int n = 0; n < GIF_IMAGE_COUNT; ++n)
                EXPECT_TRUE(test::exists(work + "/gifs/" + gif_image_names[n]))
                    << gif_image_names[n];
            ASSERT_EQ(std::system(("rm -rf '" + work + "'/*").c_str()), 0);
        }
        if (HasFailure()) break;
    }
}

} // namespace
