// The data of the picture's piece glyphs, generated into assets/glyph_art.inc: point lists for the
// white pieces and the black queen, drawing steps for the black king, rook, bishop and knight
// and for the fill of the black pawn. Offsets are from the square's lower-left cell, dy upwards.
#pragma once

#include <cstdint>

struct GlyphCell {
    std::int32_t dx, dy;
};

// White cells (the inside and the white border) and black cells (lines and black areas), each
// sorted by dx, then dy.
struct GlyphPoints {
    const GlyphCell* white;
    int white_count;
    const GlyphCell* black;
    int black_count;
};

enum GlyphStepKind {
    STEP_RUN,   // canvas_outlined_hline: a = dy, b..c = dx range
    STEP_HLINE, // canvas_hline: a = dy, b..c = dx range, value
    STEP_RECT,  // canvas_fill_rect: a, b = lower-left dx, dy; c, d = upper-right dx, dy; value
    STEP_CELL,  // one cell: a = dx, b = dy, value
};

struct GlyphStep {
    GlyphStepKind kind;
    int a, b, c, d;
    int value;
};

struct GlyphSteps {
    const GlyphStep* steps;
    int count;
};

// Indexed by PieceKind (1..14); entries of kinds drawn another way are empty.
extern const GlyphPoints GLYPH_POINTS[15];
extern const GlyphSteps GLYPH_STEPS[15];
