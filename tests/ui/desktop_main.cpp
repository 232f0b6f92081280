// Starts the desktop tests on a screen of their own: a 1366 x 768 virtual display with the
// openbox window manager on it, so that what a window manager does to the editor's windows
// can be seen. Both are ended when the tests are done.
#include <gtest/gtest.h>
// After gtest: X11 defines None, which gtest uses as a name.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

pid_t start(const std::string& program, const std::string& display,
            const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // A display number nobody uses, as scripts/test.sh finds its own.
    std::string display;
    pid_t server = -1;
    for (int n = 160; n < 260 && server < 0; ++n) {
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (exists(socket) || exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        display = ":" + std::to_string(n);
        server = start("Xvfb", ":0", {display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        // A server that could not take the number ends at once; another's socket may be there.
        bool running = true;
        for (int i = 0; i < 100 && running && !exists(socket); ++i) {
            usleep(50000);
            running = waitpid(server, nullptr, WNOHANG) == 0;
        }
        usleep(100000);
        if (running) running = waitpid(server, nullptr, WNOHANG) == 0;
        if (!running) {
            server = -1;
        } else if (!exists(socket)) {
            stop(server);
            server = -1;
        }
    }
    if (server < 0) {
        std::fprintf(stderr, "desktop tests: no virtual display could be started\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    pid_t window_manager = start("openbox", display, {"--sm-disable"});
    int status = 1;
    if (gtk_init_check(&argc, &argv)) {
        // The window manager must be there before the first window; on a busy machine it may
        // take a while to start.
        GdkAtom stacking = gdk_atom_intern("_NET_CLIENT_LIST_STACKING", FALSE);
        for (int i = 0; i < 400; ++i) {
            if (gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(), stacking)) break;
            g_usleep(50000);
        }
        g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
        status = RUN_ALL_TESTS();
    }
    stop(window_manager);
    stop(server);
    return status;
}
