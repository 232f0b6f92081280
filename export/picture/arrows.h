// The arrows of the picture: grey (half-tone) shafts and heads with white outlines, along a
// column or row, along a diagonal, or as one of the eight knight jumps.
#pragma once

// Draws the arrow from view square (from_column, from_row) to (to_column, to_row). Squares off
// the board and pairs that are no straight line, diagonal or knight jump draw nothing. In the bit
// canvas the arrow is laid from its kept record (arrow_records.h), the same cells at a small part
// of the cost.
void draw_picture_arrow(int from_column, int from_row, int to_column, int to_row);
// The same drawn by the drawers themselves, in whichever canvas is drawn into: what the records
// are made from.
void draw_picture_arrow_by_drawers(int from_column, int from_row, int to_column, int to_row);

// Heads of the straight arrows; (x, y) is the tip.
void arrow_head_up(int x, int y);
void arrow_head_down(int x, int y);
void arrow_head_right(int x, int y);
void arrow_head_left(int x, int y);
// Heads of the diagonal arrows; (x, y) is the corner that points the arrow's way.
void arrow_head_up_right(int x, int y);
void arrow_head_down_right(int x, int y);
void arrow_head_up_left(int x, int y);
void arrow_head_down_left(int x, int y);
