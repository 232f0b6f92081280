// Which pairs of board-view points make an arrow the editor accepts, and the V head of each case.
#pragma once

struct ScreenArrowCase {
    int head1_dx, head1_dy; // first head point, offset from the tip
    int head2_dx, head2_dy; // second head point
};

// Head offsets of cases 1..16 (index 0 unused): straight, diagonal, then the eight knight jumps.
extern const ScreenArrowCase SCREEN_ARROW_CASES[17];

// The case 1..16 of the difference (dx, dy) = end - start in board-view pixels, 0 when rejected.
int screen_arrow_case(int dx, int dy);
