// veziroza-render against hostile inputs and interruptions: bounded memory, no hang, and never a
// partial file at a target.
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VEZIROZA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEZIROZA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

const std::string RENDERER = VEZIROZA_BINARY_DIR "/cli/veziroza-render";

struct RenderRun {
    int status = -1;
    std::string err;
};

// Runs the renderer in the folder, its address space limited to `address_space` bytes when
// that is not 0.
RenderRun render_in(const std::string& folder, const std::vector<std::string>& args,
                    rlim_t address_space = 0) {
    test::TempDir capture;
    std::string err_path = capture.file("err");
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(err, 2);
        if (address_space) {
            rlimit limit{address_space, address_space};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(RENDERER.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RENDERER.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    RenderRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.err = test::read_file(err_path);
    return run;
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
        RenderRun run = render_in(d.path(), {c.file, "--bmp", "out.bmp"}, 64 << 20);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
        EXPECT_FALSE(test::exists(d.file("out.bmp")));
    }
}

} // namespace
