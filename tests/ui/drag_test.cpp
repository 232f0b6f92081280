// Dragging pieces on the board: press on a piece, move with the first button held, let go.
#include "tests/ui/gui_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/board_editing.h"
#include "ui/board_view.h"
#include "ui/edit_menu.h"
#include "ui/main_window.h"

namespace {

using gui::EditorTest;

// Press at one point, move in steps with the button held, let go at the other.
void drag(int x1, int y1, int x2, int y2) {
    gui::pointer_event(GDK_BUTTON_PRESS, x1, y1);
    for (int i = 1; i <= 4; ++i)
        gui::pointer_event(GDK_MOTION_NOTIFY, x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4);
    gui::pointer_event(GDK_BUTTON_RELEASE, x2, y2);
}

int centre_x(int c) {
    return square_centre_x(c);
}
int centre_y(int r) {
    return square_centre_y(r);
}

class Drag : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        reset_to_start_position();
        ui::record_undo_step();
        gui::process_events();
    }
    SquareCode at(int c, int r) const { return code_at_view(diagram, c, r); }
};

TEST_F(Drag, APieceMovesWhereItIsLetGoInOneUndoableStep) {
    const Squares start = diagram.squares;
    // The white king chosen in the palette, the pawn e2 dragged to e4: a pawn on its light or
    // dark square, e2 empty, nothing of the palette placed.
    drag(centre_x(4), centre_y(1), centre_x(4), centre_y(3));
    EXPECT_EQ(at(4, 1), EMPTY_LIGHT);
    EXPECT_EQ(at(4, 3), code_for(WHITE_PAWN, 4, 3));
    Squares moved = start;
    moved[square_at(4, 2)] = NO_KIND;
    moved[square_at(4, 4)] = WHITE_PAWN;
    EXPECT_EQ(diagram.squares, moved) << "only the two squares change";
    // The view shows it.
    gui::Picture pawn(ui::square_images[at(4, 3)]);
    EXPECT_TRUE(board()->shows(pawn, gui::square_left(4), gui::square_top(3)));
    EXPECT_EQ(gui::board_cursor(), GDK_CURSOR_IS_PIXMAP) << "the palette pointer is back";
    ui::undo_change();
    EXPECT_EQ(diagram.squares, start);
    ui::redo_change();
    EXPECT_EQ(diagram.squares, moved);
}

TEST_F(Drag, APieceLetGoBesideTheBoardIsRemoved) {
    drag(centre_x(0), centre_y(0), -30, centre_y(0)); // the rook a1 out to the left
    EXPECT_EQ(at(0, 0), EMPTY_DARK);
    drag(centre_x(7), centre_y(7), 150, 315); // the rook h8 onto the file labels
    EXPECT_EQ(at(7, 7), EMPTY_DARK);
    ui::undo_change();
    EXPECT_EQ(at(7, 7), code_for(BLACK_ROOK, 7, 7));
    EXPECT_EQ(at(0, 0), EMPTY_DARK);
}

// A press and a release on one square, or a small move, stay the click the palette makes; a
// drag from an empty square or in arrow mode moves nothing.
TEST_F(Drag, AClickStaysAClick) {
    const int x = centre_x(4), y = centre_y(1);
    gui::pointer_event(GDK_BUTTON_PRESS, x, y);
    gui::pointer_event(GDK_MOTION_NOTIFY, x + 1, y + 1);
    gui::pointer_event(GDK_BUTTON_RELEASE, x + 1, y + 1);
    EXPECT_EQ(at(4, 1), code_for(WHITE_KING, 4, 1)) << "the pawn replaced by the king";
    drag(centre_x(4), centre_y(4), centre_x(4), centre_y(6)); // from the empty e5
    EXPECT_EQ(at(4, 4), code_for(WHITE_KING, 4, 4));
    EXPECT_EQ(at(4, 6), code_for(BLACK_PAWN, 4, 6));
    gui::press("Veziroza: R.Dozudi 01 October 2006", "Arrow");
    drag(centre_x(3), centre_y(0), centre_x(3), centre_y(3));
    EXPECT_EQ(at(3, 0), code_for(WHITE_QUEEN, 3, 0));
    EXPECT_EQ(diagram.edit_mode, ARROW_END) << "the press took the arrow's start";
}

} // namespace
