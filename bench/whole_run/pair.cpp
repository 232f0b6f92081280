// Runs two commands alternately, each many times, and prints the median wall time of each and
// their ratio: paired runs, so that the machine's changing load falls on both alike.
//   whole_run_pair RUNS -- COMMAND A... -- COMMAND B...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

double seconds_now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One run of the command; exits the whole program if it fails.
double timed_run(std::vector<char*>& command) {
    const double start = seconds_now();
    pid_t pid;
    if (posix_spawn(&pid, command[0], nullptr, nullptr, command.data(), environ) != 0) {
        std::fprintf(stderr, "whole_run_pair: cannot start %s\n", command[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = seconds_now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "whole_run_pair: %s failed\n", command[0]);
        std::exit(1);
    }
    return elapsed;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: whole_run_pair RUNS -- COMMAND A... -- COMMAND B...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char*> a, b;
    int i = 3;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) a.push_back(argv[i]);
    for (++i; i < argc; ++i) b.push_back(argv[i]);
    if (runs <= 0 || a.empty() || b.empty()) return 2;
    a.push_back(nullptr);
    b.push_back(nullptr);
    std::vector<double> ta, tb;
    for (int n = 0; n < runs; ++n) {
        ta.push_back(timed_run(a));
        tb.push_back(timed_run(b));
    }
    const double ma = median(ta), mb = median(tb);
    std::printf("A %s: median %.3f ms\nB %s: median %.3f ms\nA / B = %.2f\n", a[0], ma * 1e3, b[0],
                mb * 1e3, ma / mb);
    return 0;
}
