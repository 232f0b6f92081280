// The glyphs as the composer draws them: each drawer's effect is recorded the first time its kind
// is needed and then laid over the canvas eight cells at a time. The cells are exactly those of
// the drawer (glyphs.h), at a small part of its cost.
#pragma once

#include "core/diagram.h"

// Records the glyphs of the kinds on the board that are not recorded yet. It draws in the
// canvas, so it runs before a picture is started.
void record_glyphs_of_board(const Squares& squares);
// The same for the bit canvas, for the kinds shown at least `min_count` times: a record costs
// two drawings of its glyph, and pays over a process's later pictures or a kind's many squares.
void record_bit_glyphs_of_board(const Squares& squares, int min_count);
// Draws the glyph of kind (WHITE_KING .. CROSS) with its square's origin at (x0, y0): laid from
// its record, or by its drawer when it has none yet.
void draw_glyph(int kind, int x0, int y0);
