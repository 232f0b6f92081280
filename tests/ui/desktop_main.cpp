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
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

pid_t start(const std::string& program, const std::string& display,
            const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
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

// Starts a virtual display on a free number that the server takes itself and writes back once
// it accepts clients: a number found free here could be taken by another run at the same moment.
pid_t start_server(std::string& display) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const std::string fd = std::to_string(ready[1]);
    pid_t pid =
        start("Xvfb", "", {"-displayfd", fd, "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    // On a busy machine the server may take many seconds to come up.
    while (poll(&wait, 1, 60000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (c != '\n' || number.empty()) {
        stop(pid);
        return -1;
    }
    display = ":" + number;
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    std::string display;
    pid_t server = start_server(display);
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
