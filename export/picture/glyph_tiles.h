// The glyphs as the composer draws them: each drawer's effect is recorded the first time its kind
// is needed and then laid over the canvas eight cells at a time. The cells are exactly those of
// the drawer (glyphs.h), at a small part of its cost.
#pragma once

#include "core/diagram.h"

#include <cstdint>

// Records the glyphs of the kinds on the board that are not recorded yet. It draws in the
// canvas, so it runs before a picture is started.
void record_glyphs_of_board(const Squares& squares);

// In the bit canvas every square's first cell starts a byte of its row (9 + 72c is bit 16 + 72c),
// so one record per kind serves every square; the records are made once, by the drawers, and
// kept in assets/glyph_bits.inc (tools/print_glyph_bits writes it; a test holds it to the
// drawers). A row's reach is the eleven bytes from the one before the origin's, kept as sixteen.
constexpr int GLYPH_REACH_FROM = -8, GLYPH_REACH_TO = 79;
constexpr int GLYPH_REACH = GLYPH_REACH_TO - GLYPH_REACH_FROM + 1;
constexpr int GLYPH_ROW_BYTES = 16;
struct BitGlyphRecord {
    bool fits; // the drawer stayed inside the reach; if not, it draws by itself
    // Per row from dy = GLYPH_REACH_FROM: a cell becomes (cell & keep) | white.
    std::uint8_t keep[GLYPH_REACH][GLYPH_ROW_BYTES];
    std::uint8_t white[GLYPH_REACH][GLYPH_ROW_BYTES];
};
// The record of kind (0 .. CROSS; 0 has none) as the drawer makes it now, and as it is kept.
BitGlyphRecord record_bit_glyph(int kind);
const BitGlyphRecord& kept_bit_glyph(int kind);

// Draws the glyph of kind (WHITE_KING .. CROSS) with its square's origin at (x0, y0): laid from
// its record, or by its drawer when it has none yet.
void draw_glyph(int kind, int x0, int y0);
