// Highlights and coloured arrows with the right button ("Right Button Marks" in the Edit menu):
// the gestures with each modifier, what the board shows, undo of each step, and Copy PGN back
// through Paste Position on the real clipboard.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "core/theme.h"
#include "files/diagram_position.h"
#include "ui/board_editing.h"
#include "ui/board_view.h"
#include "ui/edit_menu.h"
#include "ui/main_window.h"

#include <algorithm>
#include <string>

namespace {

using gui::BLACK;
using gui::EditorTest;
using gui::Rgb;

const char MAIN[] = "Veziroza: R.Dozudi 01 October 2006";
const guint SHIFT = GDK_SHIFT_MASK, ALT = GDK_MOD1_MASK;

void menu(const char* path) {
    GtkWidget* item = gui::menu_item(path);
    ASSERT_NE(item, nullptr) << path;
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    gui::process_events();
}

// The right button pressed at one point and let go at another, with the modifiers held.
void right_drag(int x1, int y1, int x2, int y2, guint modifiers = 0) {
    gui::pointer_event(GDK_BUTTON_PRESS, x1, y1, 3, modifiers);
    gui::pointer_event(GDK_BUTTON_RELEASE, x2, y2, 3, modifiers);
}
void right_drag_squares(int c1, int r1, int c2, int r2, guint modifiers = 0) {
    right_drag(square_centre_x(c1), square_centre_y(r1), square_centre_x(c2), square_centre_y(r2),
               modifiers);
}
void right_click_square(int c, int r, guint modifiers = 0) {
    right_drag_squares(c, r, c, r, modifiers);
}

// Which of red, green and blue a pixel leans to, as a colour of the marks.
MarkColour colour_seen(const Rgb& p) {
    const int most = std::max({p.r, p.g, p.b}), least = std::min({p.r, p.g, p.b});
    if (most - least < 25) return MarkColour::DEFAULT;               // black, white or a grey
    if (p.r > p.b + 60 && p.g > p.b + 60) return MarkColour::YELLOW; // yellow to orange
    if (most == p.r) return MarkColour::RED;
    if (most == p.g) return MarkColour::GREEN;
    return MarkColour::BLUE;
}

bool is_square_colour(const Rgb& p) {
    return p == gui::parse_colour(light_colour(diagram.theme_index)) ||
           p == gui::parse_colour(dark_colour(diagram.theme_index));
}

const struct {
    guint modifiers;
    MarkColour colour;
    const char* name;
} MODIFIERS[] = {
    {0, MarkColour::GREEN, "no modifier: green"},
    {SHIFT, MarkColour::RED, "Shift: red"},
    {ALT, MarkColour::BLUE, "Alt: blue"},
    {SHIFT | ALT, MarkColour::YELLOW, "Shift+Alt: yellow"},
};

struct Marks {
    Squares squares;
    std::vector<Arrow> arrows;
    std::vector<Highlight> highlights;
    bool operator==(const Marks& o) const {
        return squares == o.squares && arrows == o.arrows && highlights == o.highlights;
    }
};
Marks marks_now() {
    return {diagram.squares, diagram.arrows, diagram.highlights};
}

class RightButtonMarks : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        clear_board();
        ui::record_undo_step();
        gui::process_events();
        menu("/Edit/Right Button Marks");
    }
    // The view square's pixels against its plain image: the pixels of the square's own colour
    // that now show another, and whether every other pixel (the piece) is as it was.
    struct SquareSeen {
        int tinted = 0;
        bool piece_unchanged = true;
        Rgb tint{-1, -1, -1};
    };
    SquareSeen seen(int c, int r) const {
        const SquareCode code = code_at_view(diagram, c, r);
        gui::Picture plain(ui::square_images[code]);
        const Rgb own = gui::parse_colour(is_light(c, r) ? light_colour(diagram.theme_index)
                                                         : dark_colour(diagram.theme_index));
        auto view = board();
        SquareSeen s;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const Rgb shown = view->at(gui::square_left(c) + x, gui::square_top(r) + y);
                if (plain.at(x, y) != own) {
                    s.piece_unchanged = s.piece_unchanged && shown == plain.at(x, y);
                } else if (shown != own) {
                    ++s.tinted;
                    s.tint = shown;
                }
            }
        return s;
    }
};

TEST_F(RightButtonMarks, AClickTogglesAHighlightInTheModifiersColourUnderThePiece) {
    test::set_code(diagram, 4, 3, WHITE_KING * 2 + 1);  // e4, light, a white king
    test::set_code(diagram, 3, 3, BLACK_QUEEN * 2 + 2); // d4, dark, a black queen
    board_view_redraw();
    ui::record_undo_step();
    for (const auto& m : MODIFIERS) {
        SCOPED_TRACE(m.name);
        for (const auto& [c, r] : {std::pair{4, 3}, std::pair{3, 3}}) {
            right_click_square(c, r, m.modifiers);
            EXPECT_EQ(highlight_at(diagram, view_square(c, r, 0)), m.colour);
            const SquareSeen s = seen(c, r);
            EXPECT_TRUE(s.piece_unchanged);
            EXPECT_GT(s.tinted, 100) << "the square's own colour is tinted";
            EXPECT_EQ(colour_seen(s.tint), m.colour) << s.tint;
        }
        EXPECT_EQ(code_at_view(diagram, 4, 3), WHITE_KING * 2 + 1) << "the piece stays";
    }
    // The same colour again takes the highlight away; another colour replaces it.
    right_click_square(4, 3, SHIFT | ALT);
    EXPECT_EQ(highlight_at(diagram, view_square(4, 3, 0)), MarkColour::DEFAULT);
    EXPECT_EQ(seen(4, 3).tinted, 0);
    right_click_square(3, 3, SHIFT);
    EXPECT_EQ(highlight_at(diagram, view_square(3, 3, 0)), MarkColour::RED);
    // A highlighted square keeps its highlight under a new piece of the palette.
    gui::click_square(3, 3);
    EXPECT_EQ(code_at_view(diagram, 3, 3), WHITE_KING * 2 + 2);
    EXPECT_GT(seen(3, 3).tinted, 100);
    EXPECT_TRUE(seen(3, 3).piece_unchanged);
    // Each change was one step: back through all of them to the bare pieces.
    int undone = 0;
    while (!diagram.highlights.empty() && undone < 20) {
        menu("/Edit/Undo");
        ++undone;
    }
    EXPECT_EQ(undone, 11) << "eight highlights, a removal, a recolouring and a placement";
    EXPECT_EQ(code_at_view(diagram, 3, 3), BLACK_QUEEN * 2 + 2);
    EXPECT_EQ(seen(4, 3).tinted, 0);
    EXPECT_EQ(seen(3, 3).tinted, 0);
}

TEST_F(RightButtonMarks, ADragDrawsAnArrowInTheModifiersColour) {
    for (const auto& m : MODIFIERS) {
        SCOPED_TRACE(m.name);
        clear_board();
        ui::record_undo_step();
        gui::process_events();
        auto bare = board();
        right_drag_squares(4, 1, 4, 3, m.modifiers); // e2 to e4
        ASSERT_EQ(test::arrow_count(diagram), 1);
        EXPECT_EQ(diagram.arrows[0].colour, m.colour);
        EXPECT_EQ(test::arrow_points(diagram, 0), (ArrowPoints{186, 244, 186, 170}));
        // The shaft's middle shows the colour, edged in white.
        auto view = board();
        int coloured = 0, edged = 0;
        for (int y = 180; y < 235; ++y) {
            const MarkColour shown = colour_seen(view->at(186, y));
            if (!is_square_colour(view->at(186, y)) && shown != MarkColour::DEFAULT) {
                EXPECT_EQ(shown, m.colour) << view->at(186, y) << " at y " << y;
                ++coloured;
                edged += view->at(184, y) == gui::WHITE;
            }
        }
        EXPECT_GT(coloured, 20);
        EXPECT_EQ(edged, coloured);
        // The same drag again takes it away, in one step that undo gives back.
        right_drag_squares(4, 1, 4, 3, m.modifiers);
        EXPECT_EQ(test::arrow_count(diagram), 0);
        EXPECT_TRUE(board()->shows(*bare, 0, 0));
        menu("/Edit/Undo");
        ASSERT_EQ(test::arrow_count(diagram), 1);
        EXPECT_EQ(diagram.arrows[0].colour, m.colour);
        menu("/Edit/Undo");
        EXPECT_EQ(test::arrow_count(diagram), 0);
    }
}

TEST_F(RightButtonMarks, ArrowsFollowTheSquaresAndTheShapesTheScreenDraws) {
    right_drag_squares(6, 0, 5, 2);      // g1 to f3, a knight jump
    right_drag_squares(5, 2, 6, 0);      // the reverse is another arrow
    right_drag_squares(0, 0, 7, 7, ALT); // a1 to h8
    ASSERT_EQ(test::arrow_count(diagram), 3);
    EXPECT_EQ(square_name(diagram.arrows[0].from) + square_name(diagram.arrows[0].to), "g1f3");
    EXPECT_EQ(square_name(diagram.arrows[1].from) + square_name(diagram.arrows[1].to), "f3g1");
    // Other colour on the same squares: recoloured, not doubled.
    right_drag_squares(0, 0, 7, 7, SHIFT);
    ASSERT_EQ(test::arrow_count(diagram), 3);
    EXPECT_EQ(diagram.arrows[2].colour, MarkColour::RED);
    const Marks before = marks_now();
    // Squares the screen has no arrow for, and a drag let go off the board, make nothing.
    right_drag_squares(0, 0, 3, 2);
    right_drag(square_centre_x(4), square_centre_y(1), 5, 150); // onto the rank labels
    right_drag(5, 150, square_centre_x(4), square_centre_y(1)); // from the rank labels
    right_drag(8, 313, square_centre_x(0), square_centre_y(0)); // from White's side mark
    EXPECT_TRUE(marks_now() == before);
    // Seen from Black's side a drag names the squares under the pointer.
    flip_board();
    gui::process_events();
    right_drag_squares(0, 0, 0, 1); // h8 to h7
    right_click_square(0, 0);       // h8
    EXPECT_EQ(square_name(diagram.arrows[3].from) + square_name(diagram.arrows[3].to), "h8h7");
    EXPECT_EQ(highlight_at(diagram, square_at(7, 8)), MarkColour::GREEN);
}

// While the button is held the window shows the arrow the release would draw; the board's
// pixmap and the document change only at the release, and not at all when it is off the board.
TEST_F(RightButtonMarks, ADragShowsItsArrowOnTheScreenUntilItIsLetGo) {
    const auto screen = [] {
        gdk_display_sync(gdk_display_get_default());
        return std::make_unique<gui::Picture>(ui::board_area->window, 0, 0, 320, 322);
    };
    const auto move = [](int x, int y) { gui::pointer_event(GDK_MOTION_NOTIFY, x, y, 3, SHIFT); };
    const auto red_shaft = [](const gui::Picture& p) {
        int red = 0;
        for (int y = 180; y < 235; ++y)
            red += !is_square_colour(p.at(186, y)) && colour_seen(p.at(186, y)) == MarkColour::RED;
        return red;
    };
    auto bare = board();
    gui::pointer_event(GDK_BUTTON_PRESS, square_centre_x(4), square_centre_y(1), 3, SHIFT);
    move(square_centre_x(4), square_centre_y(2));
    move(square_centre_x(4), square_centre_y(3));
    EXPECT_GT(red_shaft(*screen()), 20) << "e2 to e4 shown while held";
    EXPECT_TRUE(board()->shows(*bare, 0, 0));
    EXPECT_EQ(test::arrow_count(diagram), 0);
    move(5, 150); // over the labels: no arrow shown
    EXPECT_EQ(red_shaft(*screen()), 0);
    move(square_centre_x(4), square_centre_y(3));
    gui::pointer_event(GDK_BUTTON_RELEASE, 5, 150, 3, SHIFT);
    EXPECT_EQ(test::arrow_count(diagram), 0);
    ASSERT_TRUE(gui::wait_until([&] { return screen()->shows(*bare, 0, 0); }))
        << "the preview goes with a release off the board";
}

// The right button leaves the pieces, the palette choice and arrow mode alone, and with the item
// off again it acts like the left button as before.
TEST_F(RightButtonMarks, TheLeftButtonAndArrowModeStayAsTheyWere) {
    right_click_square(2, 2);
    EXPECT_EQ(code_at_view(diagram, 2, 2), EMPTY_DARK) << "no piece placed";
    gui::click_square(2, 2);
    EXPECT_EQ(code_at_view(diagram, 2, 2), WHITE_KING * 2 + 2);
    gui::press(MAIN, "Arrow");
    gui::click_square(0, 0);
    ASSERT_EQ(diagram.edit_mode, ARROW_END);
    right_click_square(5, 5); // a highlight while the end is awaited: the start stays
    EXPECT_EQ(diagram.edit_mode, ARROW_END);
    gui::click_square(0, 3);
    ASSERT_EQ(test::arrow_count(diagram), 1);
    EXPECT_EQ(diagram.arrows[0].colour, MarkColour::DEFAULT);
    gui::click_square(1, 1);
    ASSERT_EQ(diagram.edit_mode, ARROW_END);
    right_drag_squares(2, 2, 2, 4); // a new arrow changes the list: the start waiting goes
    EXPECT_EQ(diagram.edit_mode, ARROW_START);
    EXPECT_EQ(test::arrow_count(diagram), 2);
    gui::press(MAIN, "Arrow");

    menu("/Edit/Right Button Marks");
    EXPECT_FALSE(right_button_marks);
    gui::click_board(square_centre_x(6), square_centre_y(6), 3);
    EXPECT_EQ(code_at_view(diagram, 6, 6), WHITE_KING * 2 + 2) << "right acts like left again";
    EXPECT_EQ(diagram.highlights.size(), 2u);
}

// The choice is kept in the preferences at once, and a menu made after the next start shows it.
TEST_F(RightButtonMarks, TheChoiceIsKeptForTheNextStart) {
    const std::string line = "YES            <==RIGHT BUTTON MARKS :YES, NO\n";
    const std::string on = test::read_file("prefs.txt");
    ASSERT_NE(on.find(line), std::string::npos) << on;
    right_button_marks = false;
    load_preferences();
    ASSERT_TRUE(right_button_marks);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* bar = nullptr;
    ui::create_menu_bar(window, &bar);
    gtk_container_add(GTK_CONTAINER(window), bar);
    GtkWidget* item = nullptr;
    for (GtkWidget* w : gui::descendants(window, GTK_TYPE_CHECK_MENU_ITEM))
        if (std::string(gtk_widget_get_name(w)) == "/Edit/Right Button Marks") item = w;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)));
    EXPECT_EQ(test::read_file("prefs.txt"), on) << "showing the state writes nothing";
    gtk_widget_destroy(window);
    gui::process_events();

    menu("/Edit/Right Button Marks");
    EXPECT_FALSE(right_button_marks);
    EXPECT_EQ(test::read_file("prefs.txt"), on.substr(0, on.find(line)));
}

TEST_F(RightButtonMarks, CopyPgnGoesBackThroughPasteAsTheSameDiagram) {
    gui::press(MAIN, "Start\nPosition");
    right_drag_squares(4, 1, 4, 3, SHIFT);
    right_drag_squares(6, 0, 5, 2);
    right_click_square(3, 3, ALT);
    right_click_square(7, 7, SHIFT | ALT);
    diagram.side_to_move = ::BLACK;
    ui::record_undo_step();
    const Diagram before = diagram;
    const std::string pgn = diagram_pgn(diagram);
    ASSERT_NE(pgn.find("%csl"), std::string::npos) << pgn;
    ASSERT_NE(pgn.find("%cal"), std::string::npos) << pgn;

    menu("/Edit/Copy PGN");
    const std::string copied = gui::run_while_serving("xclip -selection clipboard -o");
    EXPECT_EQ(copied, pgn);
    // Another program serves the text back, as when it comes from a web page.
    const std::string file = folder->root.file("copied.pgn");
    test::write_file(file, copied);
    gui::run_while_serving("xclip -selection clipboard -i '" + file + "' >/dev/null 2>&1");
    ASSERT_TRUE(gui::wait_until(
        [&] { return gui::run_while_serving("xclip -selection clipboard -o") == pgn; }, 20000));
    clear_board();
    ui::record_undo_step();
    menu("/Edit/Paste Position");
    ASSERT_TRUE(gui::wait_until([] { return !diagram.highlights.empty(); }));
    EXPECT_EQ(diagram.squares, before.squares);
    EXPECT_EQ(diagram.arrows, before.arrows);
    EXPECT_EQ(diagram.highlights, before.highlights);
    EXPECT_EQ(diagram.side_to_move, before.side_to_move);
    EXPECT_EQ(diagram_fen(diagram), diagram_fen(before));
    EXPECT_EQ(diagram_pgn(diagram), pgn);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "", 0);
    gui::process_events();
}

} // namespace
