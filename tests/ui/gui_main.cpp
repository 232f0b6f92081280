// Starts the toolkit for the GUI tests; listing the tests needs no display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!testing::GTEST_FLAG(list_tests) && !gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr,
                     "GUI tests need an X display: set DISPLAY (scripts/test.sh starts Xvfb)\n");
        return 1;
    }
    // A toolkit call the editor gets wrong fails the test instead of passing with a warning.
    g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
    return RUN_ALL_TESTS();
}
