// Which arrows the editor accepts: a straight line, a diagonal or one knight jump, and its
// direction; and the V head the screen draws for each.
#pragma once

// The shape of an arrow between two squares, with its direction in view columns and rows (rows
// counted upwards): for STRAIGHT and DIAGONAL the signs of the steps (-1, 0 or 1), for KNIGHT the
// jump itself (a 1 and a 2 in some order, each with its sign).
struct ArrowShape {
    enum Kind { NONE, STRAIGHT, DIAGONAL, KNIGHT } kind = NONE;
    int dc = 0, dr = 0;
};

// The shape of an arrow that goes dc columns and dr rows, both counted in units of `unit` (1 for
// squares, the square pitch for screen pixels): a straight line or diagonal of any length, or a
// knight jump of exactly one and two units.
ArrowShape arrow_shape(long long dc, long long dr, long long unit);

struct ScreenArrowCase {
    int head1_dx, head1_dy; // first head point, offset from the tip
    int head2_dx, head2_dy; // second head point
};

// Head offsets of cases 1..16 (index 0 unused): straight, diagonal, then the eight knight jumps.
extern const ScreenArrowCase SCREEN_ARROW_CASES[17];

// The case 1..16 of the difference (dx, dy) = end - start in board-view pixels (y growing
// downwards), 0 when it is no arrow.
int screen_arrow_case(int dx, int dy);
