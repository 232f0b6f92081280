// Board geometry shared by the state, the files, the screen and the picture.
#pragma once

#include "core/arrow_shape.h"
#include "core/diagram.h"
#include "core/types.h"

#include <algorithm>

constexpr int square_index(int c, int r) {
    return r + 8 * c;
}
constexpr bool on_board(int c, int r) {
    return c >= 0 && c <= 7 && r >= 0 && r <= 7;
}
// a1 is dark in both orientations: a square is light when column + row is odd.
constexpr bool is_light(int c, int r) {
    return (c + r) % 2 != 0;
}
constexpr SquareCode empty_code(int c, int r) {
    return is_light(c, r) ? EMPTY_LIGHT : EMPTY_DARK;
}

// Code of a kind on the square (c, r): 2k + 1 on a light square, 2k + 2 on a dark one.
constexpr SquareCode code_for(int kind, int c, int r) {
    return 2 * kind + (is_light(c, r) ? 1 : 2);
}
// Kind 1..14 of a code 3..30, 0 for empty squares and anything else.
constexpr int kind_of(SquareCode code) {
    return code >= MIN_PIECE_CODE && code <= MAX_SQUARE_CODE ? (code - 1) / 2 : 0;
}

// One letter per kind, index = PieceKind; index 0 is a blank for the empty square.
constexpr const char KIND_LETTERS[] = " KQRBNPkqrbnpDC";

// The screen grid in board-view pixels, y growing downwards: squares of SCREEN_SQUARE_SIZE with
// a one-pixel line between them; view column 0 starts at x = SCREEN_GRID_LEFT, view row 7 (the
// top one) at y = SCREEN_GRID_TOP.
constexpr int SCREEN_GRID_LEFT = 20;
constexpr int SCREEN_GRID_TOP = 4;
constexpr int SCREEN_SQUARE_PITCH = 37;
constexpr int SCREEN_SQUARE_SIZE = 36;

// Top-left pixel of a square on the screen.
constexpr int screen_square_x(int c) {
    return SCREEN_GRID_LEFT + SCREEN_SQUARE_PITCH * c;
}
constexpr int screen_square_y(int r) {
    return SCREEN_GRID_TOP + SCREEN_SQUARE_PITCH * (7 - r);
}
// Screen centre of a square, where arrows start and end.
constexpr int square_centre_x(int c) {
    return screen_square_x(c) + SCREEN_SQUARE_SIZE / 2;
}
constexpr int square_centre_y(int r) {
    return screen_square_y(r) + SCREEN_SQUARE_SIZE / 2;
}
// The board view's area and its black frame: the labels and the side-to-move mark stand on the
// white margin left of and below the frame.
constexpr int SCREEN_AREA_WIDTH = 320;
constexpr int SCREEN_AREA_HEIGHT = 322;
constexpr int SCREEN_FRAME_LEFT = 16;
constexpr int SCREEN_FRAME_BOTTOM = SCREEN_AREA_HEIGHT - 18; // first pixel row below the frame
// The editor's board sizes: today's view, and the same layout 1.5 and 2 times as large.
constexpr int BOARD_SIZE_COUNT = 3;
constexpr double BOARD_SCALES[BOARD_SIZE_COUNT] = {1.0, 1.5, 2.0};
// Whether a click at pixel (x, y) is on the board: on its squares or on the frame around them.
// A click on the labels' margin edits nothing.
constexpr bool on_screen_board(int x, int y) {
    return x >= SCREEN_FRAME_LEFT && x < SCREEN_AREA_WIDTH && y >= 0 && y < SCREEN_FRAME_BOTTOM;
}
// The square a click at pixel (x, y) picks; a click beside the squares picks the nearest one.
constexpr int clicked_column(int x) {
    return std::clamp((x - SCREEN_GRID_LEFT) / SCREEN_SQUARE_PITCH, 0, 7);
}
constexpr int clicked_row(int y) {
    return std::clamp(7 - (y - SCREEN_GRID_TOP) / SCREEN_SQUARE_PITCH, 0, 7);
}
// The view square of a stored arrow point, as the picture has always read the points (the row
// counted from y = 0, not from the grid's top). In a wider type: a file may hold any int.
constexpr int arrow_point_column(int x) {
    return static_cast<int>((static_cast<long long>(x) - SCREEN_GRID_LEFT) / SCREEN_SQUARE_PITCH);
}
constexpr int arrow_point_row(int y) {
    return static_cast<int>(7 - static_cast<long long>(y) / SCREEN_SQUARE_PITCH);
}

// A flip maps a square centre to the centre of the opposite square.
constexpr int FLIP_SUM_X = square_centre_x(0) + square_centre_x(7);
constexpr int FLIP_SUM_Y = square_centre_y(0) + square_centre_y(7);

// View position of a chess square (file 0..7 = a..h, rank 1..8) in the given orientation.
constexpr int view_column(int file, int flipped) {
    return flipped ? 7 - file : file;
}
constexpr int view_row(int rank, int flipped) {
    return flipped ? 8 - rank : rank - 1;
}
// And back: the chess file (0 = a) and rank (1..8) of a view square.
constexpr int chess_file(int c, int flipped) {
    return flipped ? 7 - c : c;
}
constexpr int chess_rank(int r, int flipped) {
    return flipped ? 8 - r : r + 1;
}

// The screen pixels of an arrow in the view of the orientation: the points a diagram file gave,
// or else the centres of its squares.
inline ArrowPoints arrow_view_points(const Arrow& a, int flipped) {
    if (a.points) {
        const ArrowPoints& p = *a.points;
        return flipped ? ArrowPoints{FLIP_SUM_X - p.x1, FLIP_SUM_Y - p.y1, FLIP_SUM_X - p.x2,
                                     FLIP_SUM_Y - p.y2}
                       : p;
    }
    return {square_centre_x(view_column(file_of(a.from), flipped)),
            square_centre_y(view_row(rank_of(a.from), flipped)),
            square_centre_x(view_column(file_of(a.to), flipped)),
            square_centre_y(view_row(rank_of(a.to), flipped))};
}

// The arrow of points in the view of the orientation: its squares as the picture has always
// read such points (NO_SQUARE off the board), and the points kept when they are not the
// centres of those squares or make none of the three shapes, so that the file writes them back
// and the drawings leave them out as they always have.
inline Arrow arrow_of_view_points(const ArrowPoints& p, int flipped) {
    auto square = [flipped](int x, int y) {
        const int c = arrow_point_column(x), r = arrow_point_row(y);
        if (!on_board(c, r)) return NO_SQUARE;
        return square_at(chess_file(c, flipped), chess_rank(r, flipped));
    };
    Arrow a;
    a.from = square(p.x1, p.y1);
    a.to = square(p.x2, p.y2);
    if (!is_square(a.from) || !is_square(a.to) || !(arrow_view_points(a, flipped) == p) ||
        screen_arrow_case(p.x2 - p.x1, p.y2 - p.y1) == 0) {
        const ArrowPoints unflipped = flipped ? ArrowPoints{FLIP_SUM_X - p.x1, FLIP_SUM_Y - p.y1,
                                                            FLIP_SUM_X - p.x2, FLIP_SUM_Y - p.y2}
                                              : p;
        a.points = unflipped;
    }
    return a;
}
