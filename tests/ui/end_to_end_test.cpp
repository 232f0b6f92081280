// The real program on the virtual display, driven with the real pointer and keyboard: set up a
// position, draw an arrow, save with the keyboard, quit; then compare its files with what the
// renderer writes for the same diagram.
#include "tests/ui/gui_support.h"

#include "core/board_geometry.h"
#include "core/theme.h"
#include "export/vector/vector_drawing.h"
#include "ui/editor_save.h"
#include "ui/main_window.h"
#include "ui/board_view.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using gui::BLACK;

std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    return out;
}

void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// How long a step may wait for the program on a machine busy with other builds and tests: a
// save waits on disk flushes for every file it writes. Each wait ends as soon as its event comes.
constexpr int PATIENCE_MS = 30000;

std::string window_id_now(const std::string& title) {
    std::string id =
        output_of("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
    while (!id.empty() && (id.back() == '\n')) id.pop_back();
    return id;
}

// The X window id of the window with this title, once it is shown: keys sent to a window not yet
// mapped would be lost.
std::string window_id(const std::string& title) {
    std::string id;
    gui::wait_until(
        [&] {
            id = window_id_now(title);
            return !id.empty();
        },
        PATIENCE_MS);
    return id;
}

// True once no window of this title is left, as when a dialog has taken its answer.
bool window_gone(const std::string& title) {
    return gui::wait_until([&] { return window_id_now(title).empty(); }, PATIENCE_MS);
}

// Where the board area and the "Arrow" button stand inside the main window, taken from the
// window the program builds.
struct Layout {
    int board_x = 0, board_y = 0;
    int arrow_x = 0, arrow_y = 0;
};

Layout measure_layout() {
    Layout l;
    test::TempDir scratch;
    test::WorkingDirectory cwd(scratch.path());
    ui::build_main_window();
    gui::wait_until([] { return ui::backing_pixmap != nullptr; });
    gtk_widget_translate_coordinates(ui::board_area, ui::main_window, 0, 0, &l.board_x, &l.board_y);
    GtkWidget* arrow = gui::button_labelled(ui::main_window, "Arrow");
    gtk_widget_translate_coordinates(arrow, ui::main_window, arrow->allocation.width / 2,
                                     arrow->allocation.height / 2, &l.arrow_x, &l.arrow_y);
    gtk_widget_destroy(ui::main_window);
    gui::process_events();
    ui::main_window = ui::board_area = nullptr;
    g_object_unref(ui::backing_pixmap);
    ui::backing_pixmap = nullptr;
    return l;
}

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        layout = measure_layout();
        origin_x = 5 + layout.board_x; // the main window stands at (5, 30)
        origin_y = 30 + layout.board_y;
        program = root.file("veziroza");
        mkdir(program.c_str(), 0777);
        run("cp '" VEZIROZA_EDITOR_BINARY "' '" + program + "/veziroza'");
        run("cp '" VEZIROZA_RENDER_BINARY "' '" + program + "/veziroza-render'");
        run("cp -r '" VEZIROZA_SOURCE_DIR "/assets/gifs' '" + program + "/gifs'");
    }
    void TearDown() override {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // Starts the program from another folder, as a menu or a shell elsewhere would.
    void start(const std::string& argument = "") {
        pid = fork();
        if (pid == 0) {
            if (chdir("/") != 0) _exit(126);
            std::string exe = program + "/veziroza";
            if (argument.empty())
                execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            else
                execl(exe.c_str(), exe.c_str(), argument.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The board is up once its white margin, its frame and a dark square are on the screen.
    bool board_shown() {
        return screen_at(0, 0) == gui::WHITE && screen_at(17, 1) == BLACK &&
               screen_at(screen_square_x(0) + 2, screen_square_y(2) + 2) != BLACK;
    }
    std::unique_ptr<gui::Picture> square_on_screen(int c, int r) {
        return std::make_unique<gui::Picture>(
            gdk_get_default_root_window(), origin_x + screen_square_x(c),
            origin_y + screen_square_y(r), SCREEN_SQUARE_SIZE, SCREEN_SQUARE_SIZE);
    }
    gui::Rgb screen_at(int x, int y) {
        gui::Picture p(gdk_get_default_root_window(), origin_x + x, origin_y + y, 1, 1);
        return p.at(0, 0);
    }
    void click(int x, int y) {
        run("xdotool mousemove " + std::to_string(origin_x + x) + " " +
            std::to_string(origin_y + y) + " click 1");
    }
    void click_square(int c, int r) { click(square_centre_x(c), square_centre_y(r)); }
    void focus(const std::string& title) {
        std::string id = window_id(title);
        ASSERT_FALSE(id.empty()) << "no window \"" << title << "\"";
        run("xdotool windowfocus --sync " + id);
    }
    void keys(const std::string& list) { run("xdotool key --delay 30 " + list); }

    test::TempDir root;
    std::string program;
    Layout layout;
    int origin_x = 0, origin_y = 0;
    pid_t pid = -1;
};

TEST_F(EndToEnd, PlaceDrawSaveQuitAndMatchTheRenderer) {
    // The board is up once its white margin, its frame and a dark square of the start position
    // are on the screen, which is black without it.
    int theme = -1;
    auto board_shown = [&] {
        if (screen_at(0, 0) != gui::WHITE || screen_at(17, 1) != BLACK) return false;
        gui::Rgb a3 = screen_at(screen_square_x(0) + 2, screen_square_y(2) + 2);
        for (int t = 0; t < THEME_COUNT; ++t)
            if (a3 == gui::parse_colour(dark_colour(t))) theme = t;
        return theme >= 0;
    };
    ASSERT_FALSE(board_shown()) << "another window covers the place of the board";
    gint64 started = g_get_monotonic_time();
    std::time_t clock_before = std::time(nullptr);
    start();
    ASSERT_TRUE(gui::wait_until(board_shown, 10000));
    gint64 shown = g_get_monotonic_time();
    std::time_t clock_after = std::time(nullptr);
    // The theme is the start's clock in seconds modulo 8.
    EXPECT_TRUE(theme == clock_before % 8 || theme == clock_after % 8) << theme;
    std::printf("first exposed board %.1f ms after the start\n", (shown - started) / 1000.0);
    EXPECT_TRUE(test::exists(program + "/prefs.txt")) << "the program runs in its own folder";

    // The white king from e1 to e4, then an arrow from e2 to e4.
    click_square(4, 3);
    click_square(4, 0);
    click(layout.arrow_x - layout.board_x, layout.arrow_y - layout.board_y);
    click_square(4, 1);
    click_square(4, 3);
    // The arrow's head is drawn at e4 once the end click is through.
    ASSERT_TRUE(gui::wait_until(
        [&] { return screen_at(square_centre_x(4) - 3, square_centre_y(3) + 6) == BLACK; }));

    focus("Veziroza: R.Dozudi 01 October 2006");
    keys("ctrl+s");
    focus("Diagram Save"); // the keyboard starts in the name
    run("xdotool type --delay 30 e2e");
    keys("Tab Return");
    focus("Save File"); // coordinates are asked by default: tick them and save
    keys("space Tab Return");
    ASSERT_TRUE(window_gone("Save File"));
    std::string out = root.file("ChessPositions/");
    ASSERT_TRUE(gui::wait_until(
        [&] {
            return test::exists(out + "e2e.zar") && test::exists(out + "e2e.bmp") &&
                   test::exists(out + "e2e.htm");
        },
        PATIENCE_MS));

    focus("Veziroza: R.Dozudi 01 October 2006");
    keys("ctrl+q");
    focus("Are you sure\\?"); // "No" has the keyboard: go back to "Yes"
    keys("shift+Tab Return");
    int status = -1;
    ASSERT_TRUE(
        gui::wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, PATIENCE_MS));
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    test::TempDir expected;
    run("'" + program +
        "/veziroza-render' --fen rnbqkbnr/pppppppp/8/8/4K3/8/PPPPPPPP/RNBQ1BNR"
        " --arrow e2e4 --coords --size medium --theme " +
        std::to_string(theme) + " --zar '" + expected.file("e2e.zar") + "' --bmp '" +
        expected.file("e2e.bmp") + "' --htm '" + expected.file("e2e.htm") + "' >/dev/null");
    for (const char* extension : {".zar", ".bmp", ".htm"})
        EXPECT_EQ(test::read_file(out + "e2e" + extension),
                  test::read_file(expected.file(std::string("e2e") + extension)))
            << extension;
    EXPECT_EQ(test::read_file(out + "gifs/bbl.gif"), test::read_file(program + "/gifs/bbl.gif"));
}

// The real pointer presses on the pawn e2, moves to e4 and lets go: the pawn stands on e4 and
// e2 shows the empty square the board had on e4 (both light squares).
TEST_F(EndToEnd, APieceDraggedWithTheRealPointerMoves) {
    ASSERT_FALSE(board_shown()) << "another window covers the place of the board";
    start();
    ASSERT_TRUE(gui::wait_until([&] { return board_shown(); }, 10000));
    auto pawn = square_on_screen(4, 1);
    auto empty = square_on_screen(4, 3);
    run("xdotool mousemove " + std::to_string(origin_x + square_centre_x(4)) + " " +
        std::to_string(origin_y + square_centre_y(1)) + " mousedown 1");
    for (int r : {2, 3})
        run("xdotool mousemove --sync " + std::to_string(origin_x + square_centre_x(4)) + " " +
            std::to_string(origin_y + square_centre_y(r)));
    run("xdotool mouseup 1");
    ASSERT_TRUE(gui::wait_until([&] {
        auto e4 = square_on_screen(4, 3);
        return e4->shows(*pawn, 0, 0);
    }));
    EXPECT_TRUE(square_on_screen(4, 1)->shows(*empty, 0, 0));
}

// Marks with the real keyboard, pointer and clipboard: the menu item turned on by its mnemonics,
// a right drag with Shift held draws a red arrow, a right click with Alt a blue highlight, and
// Copy PGN hands both to another program.
TEST_F(EndToEnd, RightButtonMarksWithTheRealPointerTravelAsPgn) {
    ASSERT_FALSE(board_shown()) << "another window covers the place of the board";
    start();
    ASSERT_TRUE(gui::wait_until([&] { return board_shown(); }, 10000));
    focus("Veziroza: R.Dozudi 01 October 2006");
    keys("alt+e m");
    const auto at = [&](int c, int r) {
        return std::to_string(origin_x + square_centre_x(c)) + " " +
               std::to_string(origin_y + square_centre_y(r));
    };
    run("xdotool mousemove --sync " + at(4, 1) + " keydown shift mousedown 3");
    run("xdotool mousemove --sync " + at(4, 2));
    run("xdotool mousemove --sync " + at(4, 3) + " mouseup 3 keyup shift");
    const gui::Rgb d4_before = screen_at(screen_square_x(3) + 1, screen_square_y(3) + 1);
    run("xdotool mousemove --sync " + at(3, 3) + " keydown alt click 3 keyup alt");
    const auto reddish = [](const gui::Rgb& p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    ASSERT_TRUE(gui::wait_until([&] {
        for (int y = square_centre_y(3) + 10; y < square_centre_y(1); ++y)
            if (reddish(screen_at(square_centre_x(4), y))) return true;
        return false;
    })) << "a red shaft from e2 to e4";
    // The theme is the clock's: whatever the square's colour, it goes half way to the blue of
    // the exports once the click is through.
    const gui::Rgb blue = gui::parse_colour(vector_mark_colour(MarkColour::BLUE));
    const auto distance = [&](const gui::Rgb& p) {
        return std::abs(p.r - blue.r) + std::abs(p.g - blue.g) + std::abs(p.b - blue.b);
    };
    gui::Rgb d4 = d4_before;
    EXPECT_TRUE(gui::wait_until([&] {
        d4 = screen_at(screen_square_x(3) + 1, screen_square_y(3) + 1);
        return distance(d4) * 10 < distance(d4_before) * 7;
    })) << "d4 highlighted blue: "
        << d4_before << " became " << d4;

    focus("Veziroza: R.Dozudi 01 October 2006");
    keys("alt+e g");
    std::string pgn;
    EXPECT_TRUE(gui::wait_until(
        [&] {
            pgn = output_of("xclip -selection clipboard -o 2>/dev/null");
            return pgn.find("[%cal Re2e4]") != std::string::npos &&
                   pgn.find("[%csl Bd4]") != std::string::npos;
        },
        5000))
        << pgn;
    EXPECT_NE(pgn.find("[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]"),
              std::string::npos)
        << pgn;
}

// "veziroza game.pgn" opens the Import PGN window on the file's games.
TEST_F(EndToEnd, APgnFileNamedAtTheStartOpensImportPgn) {
    const std::string games = root.file("my games.pgn");
    test::write_file(games, "[White \"A\"]\n\n1. e4 *\n\n[White \"B\"]\n\n1. d4 *\n");
    start(games);
    EXPECT_FALSE(window_id("Import PGN").empty());
    EXPECT_FALSE(window_id("Veziroza: R.Dozudi 01 October 2006").empty());
}

} // namespace
