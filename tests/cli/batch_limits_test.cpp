// veziroza-render --batch at its limits: names that fields fill in badly, more workers than the
// machine has or can start, games marked at every move, and the temporaries of a killed run.
// Each run ends with its message, writes nothing outside --out-dir and loses no position.
#include "core/output_file.h"
#include "tests/cli/renderer_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string RENDERER = VEZIROZA_BINARY_DIR "/cli/veziroza-render";

using BatchRun = test::Outcome;

// Runs the renderer in the folder; `prepare` runs in the child just before the program starts.
BatchRun render_in(const std::string& folder, const std::vector<std::string>& args,
                   const std::function<void()>& prepare = nullptr) {
    return test::run_program(RENDERER, args, folder, prepare);
}

// Every file under the folder, by path from it.
void files_under(const std::string& folder, const std::string& prefix,
                 std::vector<std::string>& found) {
    for (const std::string& name : test::names_in(folder)) {
        struct stat st;
        const std::string path = folder + "/" + name;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            files_under(path, prefix + name + "/", found);
        else
            found.push_back(prefix + name);
    }
}
std::vector<std::string> files_under(const std::string& folder) {
    std::vector<std::string> found;
    files_under(folder, "", found);
    std::sort(found.begin(), found.end());
    return found;
}

std::string list_of(int positions) {
    std::string list;
    for (int i = 1; i <= positions; ++i)
        list += "8/8/8/4k3/8/8/4P3/4K3 " + std::string(i % 2 ? "w" : "b") + " - - id \"p" +
                std::to_string(i) + "\";\n";
    return list;
}

TEST(BatchLimits, NamesAreCheckedAsFilledInAndTwoPositionsNeverShareOne) {
    test::TempDir d;
    // Players "?" are empty once made safe; the second game has no round, the first no id.
    test::write_file(d.file("games.pgn"),
                     "[White \"Carlsen\"]\n[Black \"?\"]\n[Round \"1\"]\n\n1. e4 *\n\n"
                     "[White \"?\"]\n[Black \"Carlsen\"]\n[Round \"1\"]\n\n1. d4 *\n");
    const struct {
        std::string pattern;
        int status;
        std::vector<std::string> files; // under --out-dir
        std::string err;
    } cases[] = {
        {"..%i/x", 1, {}, "games.pgn: game 1: the name ../x has a part \"..\"; names stay inside"},
        {"%b../y", 1, {"Carlsen../y.zar"}, "game 1: the name ../y has a part \"..\""},
        {"..%i/%g", 1, {}, "game 2: the name ../2 has a part \"..\""},
        {".%i/%n", 1, {}, "game 1: the name ./1 has a part \".\""},
        {"%w/%b/%r", 0, {"Carlsen/1-2.zar", "Carlsen/1.zar"}, "2 files written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        test::TempDir work;
        test::write_file(work.file("games.pgn"), test::read_file(d.file("games.pgn")));
        const BatchRun run = render_in(work.path(), {"--batch", "games.pgn", "--out-dir", "a/out",
                                                     "--name", c.pattern, "--formats", "zar"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(files_under(work.file("a/out")), c.files);
        // Nothing beside the folder chosen.
        EXPECT_EQ(test::names_in(work.file("a")), std::vector<std::string>{"out"});
    }
}

TEST(BatchLimits, LongAndManyRepeatedNamesAllGetFilesOfTheirOwn) {
    test::TempDir work;
    const std::string long_id(10000, 'x');
    std::string list;
    for (int i = 0; i < 300; ++i) list += "8/8/8/4k3/8/8/4P3/4K3 w - - id \"" + long_id + "\";\n";
    test::write_file(work.file("long.epd"), list);
    const BatchRun run =
        render_in(work.path(), {"--batch", "long.epd", "--out-dir", "out", "--name", "%i",
                                "--formats", "zar,svg", "-j", "4"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> files = test::names_in(work.file("out"));
    ASSERT_EQ(files.size(), 600u);
    const std::string cut(200, 'x');
    EXPECT_TRUE(test::exists(work.file("out/" + cut + ".zar")));
    EXPECT_TRUE(test::exists(work.file("out/" + cut + "-300.svg")));
    for (const std::string& f : files) EXPECT_LE(f.size(), 255u) << f;
}

// Workers drawing large PNGs are as many as half the memory holds, counted for the --px asked:
// a 10000-pixel picture needs about 0.9 GB a worker. The batch has no position, so nothing is
// drawn.
TEST(BatchLimits, LargePngWorkersAreCountedForThePixelsAsked) {
    const double need = 8.0 * 10000 * 10000 + 64.0 * 1024 * 1024;
    const double memory =
        static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    if (memory / 2 / need >= static_cast<double>(cores))
        GTEST_SKIP() << "the memory holds a worker of 10000 pixels on every core";
    test::TempDir work;
    test::write_file(work.file("none.epd"), "this is no position\n");
    const BatchRun run = render_in(work.path(), {"--batch", "none.epd", "--out-dir", "out",
                                                 "--formats", "png", "--px", "10000"});
    EXPECT_NE(run.err.find("note: --px 10000: "), std::string::npos) << run.err;
}

TEST(BatchLimits, MoreWorkersThanCanBeHadRenderEveryPosition) {
    test::TempDir work;
    chmod(work.path().c_str(), 0777);
    test::write_file(work.file("list.epd"), list_of(200));
    BatchRun run = render_in(work.path(), {"--batch", "list.epd", "--out-dir", "many", "--formats",
                                           "zar", "-j", "100000"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("note: -j 100000: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("200 positions: 200 rendered, 0 failed; 200 files written"),
              std::string::npos)
        << run.err;

    // Forks that fail: a user allowed three processes. The limit does not bind root, so the
    // run takes a user of its own when the test runs as root.
    if (geteuid() != 0) GTEST_SKIP() << "a process limit needs a user of the test's own";
    run = render_in(work.path(),
                    {"--batch", "list.epd", "--out-dir", "few", "--formats", "zar", "-j", "8"}, [] {
                        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
                        const rlimit three{3, 3};
                        setrlimit(RLIMIT_NPROC, &three);
                    });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("workers started (Resource temporarily unavailable)"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("200 positions: 200 rendered, 0 failed; 200 files written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(test::names_in(work.file("few")).size(), 200u);
}

TEST(BatchLimits, GameMarkedAtEveryMoveRendersInTheMemoryOfOnePosition) {
#ifdef VEZIROZA_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit a limited address space";
#endif
    // 20,000 plies, a diagram after each: knights out and back, no capture, no pawn move.
    test::TempDir work;
    std::string game = "[White \"A\"]\n[Black \"B\"]\n\n";
    const char* moves[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (int ply = 0; ply < 20000; ++ply) {
        if (ply % 2 == 0) game += std::to_string(ply / 2 + 1) + ". ";
        game += std::string(moves[ply % 4]) + " {[#]} ";
    }
    test::write_file(work.file("marks.pgn"), game + "*\n");
    const BatchRun run =
        render_in(work.path(),
                  {"--batch", "marks.pgn", "--out-dir", "out", "--formats", "zar", "-j", "2"}, [] {
                      const rlimit limit{1024L << 20, 1024L << 20};
                      setrlimit(RLIMIT_AS, &limit);
                  });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("20000 positions: 20000 rendered, 0 failed; 20000 files written"),
              std::string::npos)
        << run.err;
    // After four plies and after eight the knights are home again; after one they are not. The
    // board is the same; the move counters of the position differ.
    auto board = [&](const char* name) {
        const std::string text = test::read_file(work.file(name));
        return text.substr(0, text.find("End of File"));
    };
    auto counters = [&](const char* name) {
        const std::string text = test::read_file(work.file(name));
        return text.substr(text.find("End of File"));
    };
    EXPECT_EQ(board("out/0004.zar"), board("out/0008.zar"));
    EXPECT_NE(board("out/0001.zar"), board("out/0004.zar"));
    EXPECT_EQ(board("out/0001.zar"), board("out/19997.zar"));
    EXPECT_EQ(counters("out/0008.zar"), "End of File\r\nPosition:           w KQkq - 8 5\r\n");
    EXPECT_EQ(counters("out/19997.zar"),
              "End of File\r\nPosition:           b KQkq - 19997 9999\r\n");
}

TEST(BatchLimits, RunIntoAFolderSweepsWhatAKilledRunLeftButNotWhatALiveOneWrites) {
    test::TempDir work;
    test::write_file(work.file("list.epd"), list_of(300));
    const std::vector<std::string> args = {
        "--batch", "list.epd", "--out-dir", "out", "--formats", "zar,svg,pdf", "-j", "1", "--keep"};
    // A real kill in the middle of a run, then left temporaries as such a run leaves them.
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || chdir(work.path().c_str()) != 0) _exit(127);
        dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(RENDERER.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RENDERER.c_str(), argv.data());
        _exit(127);
    }
    usleep(300 * 1000);
    kill(pid, SIGKILL); // -j 1: the one process does the work
    waitpid(pid, nullptr, 0);
    mkdir(work.file("out").c_str(), 0755);
    for (const char* left : {"out/.veziroza-a1b2c3", "out/.veziroza-zzzzzz"})
        test::write_file(work.file(left), "half a file");

    // Another run holds the folder: its young temporaries stay.
    const int held = open(work.file("out").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_SH), 0);
    BatchRun run = render_in(work.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(test::exists(work.file("out/.veziroza-a1b2c3")));
    close(held);

    // Alone in it, the resumed run leaves only whole files.
    run = render_in(work.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> files = files_under(work.file("out"));
    EXPECT_EQ(files.size(), 900u);
    for (const std::string& f : files) EXPECT_EQ(f.find(TEMPORARY_PREFIX), std::string::npos) << f;
}

} // namespace
