// The pieces, markers and labels as cairo paths, and each figure recorded once so that every
// diagram drawn on a thread paints the same recording (an SVG or PDF then holds it once).
#pragma once

#include <cairo.h>

#include "assets/piece_outlines.h"

// Appends a generated path to the current path of cr, in cr's user space.
void append_outline_path(cairo_t* cr, const OutlinePath& path);

// The figure of PieceKind kind (1..14) drawn into the 72-unit square at the origin of cr's user
// space: white silhouette, black ink, its line strokes; halo: a white border round it of that
// width (0 for none), for figures on a hatched square. fill_first fills each layer before it
// strokes it, which covers the same but lets an SVG or PDF hold the layer's outline once; the
// pictures keep stroke then fill, whose pixels they were made with.
void draw_piece_figure(cairo_t* cr, int kind, double halo, bool fill_first = false);

// The figure as the glyphs of a user font, one glyph per layer each shown in its colour, into
// the same square: a PDF then holds each layer once as a font glyph, and each use costs a few
// bytes. Needs a target without metric hinting (a PDF's default).
void show_piece_glyphs(cairo_t* cr, int kind, bool with_halo);

// The hatching of a dark square in the same font, into the 72-unit square at the origin, in
// the current source; the caller clips to the square.
void show_hatching_glyph(cairo_t* cr);

// Appends the stripes of a dark square's hatching between those edges; they reach past the
// square, so fill them clipped to it.
void append_hatching(cairo_t* cr, double left, double top, double right, double bottom);

// The recording of a figure in 72-unit square space, made on first use and kept for the life of
// the calling thread (each thread has its own); nullptr for a kind outside 1..14.
cairo_surface_t* piece_recording(int kind, bool with_halo, bool fill_first = false);

// The side of a square in the figures' units.
constexpr double VECTOR_SQUARE_UNITS = 72;

// Hatching of a dark square in print: stripes 2 units wide, one every 7 along a row, rising.
constexpr double HATCH_PERIOD = 7;
constexpr double HATCH_WIDTH = 2;

// White border of a figure on a hatched square, in square units (the picture's 4 cells).
constexpr double PIECE_HALO = 4.0;
