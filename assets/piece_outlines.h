// The vector outlines of the pieces, markers and coordinate labels, generated into
// assets/piece_outlines.inc from the same masters as every other image of the program.
#pragma once

// A path as a flat list of steps: a tag, then its points as x, y pairs.
enum OutlineTag { OUTLINE_MOVE = 0, OUTLINE_LINE = 1, OUTLINE_CURVE = 2, OUTLINE_CLOSE = 3 };

struct OutlinePath {
    const float* data;
    int size; // floats in data
};

// A piece or marker in square units: 0..72 across the square, y downwards.
struct PieceOutline {
    OutlinePath silhouette; // filled white under the figure
    OutlinePath ink;        // filled black, non-zero winding
    OutlinePath inner;      // the white lines of a black figure, stroked white
    float ink_stroke;       // width of a black stroke round the ink, 0 for none
    float inner_stroke;     // width of the white stroke along inner, 0 for none
    // The same layers as filled areas alone, for the glyphs of a font: the silhouette grown by
    // GLYPH_HALO, the ink with its stroke, and what the stroke along inner covers.
    OutlinePath haloed;
    OutlinePath ink_filled;
    OutlinePath inner_filled;
};

// A label in em units (1 = the font size), y downwards from the baseline, with its ink bounds.
struct LabelOutline {
    OutlinePath path;
    float x_min, x_max, y_min, y_max;
};

// Indexed by PieceKind (1..14); entry 0 is empty.
extern const PieceOutline PIECE_OUTLINES[15];
// The digits "1".."8", then the letters "a".."h".
extern const LabelOutline LABEL_OUTLINES[16];
