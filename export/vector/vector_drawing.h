// The one vector drawing of a diagram: squares, frame, pieces, markers, arrows and coordinates,
// onto any cairo context at any size. SVG, PDF and PNG are this drawing on three surfaces.
#pragma once

#include <cairo.h>

#include "core/diagram.h"
#include "core/render_options.h"

// The drawing's own units: the cells of the monochrome picture, a square 72 across.
constexpr double VECTOR_SQUARE = 72;
constexpr double VECTOR_FRAME = 3;
// Arrows over the colour theme let the pieces beneath show a little.
constexpr double VECTOR_COLOUR_ARROW_ALPHA = 0.8;
// A highlight over the colour theme lets the square's own colour show through.
constexpr double VECTOR_HIGHLIGHT_ALPHA = 0.5;
// The colour of a mark in the colour style, as "#RRGGBB": an arrow's (laid at
// VECTOR_COLOUR_ARROW_ALPHA) and a highlight's (at VECTOR_HIGHLIGHT_ALPHA); black for DEFAULT.
const char* vector_mark_colour(MarkColour colour);

// Where the board lies in a diagram of side 592 units (624 with coordinates, which take a band
// of 30 more at the left and the bottom), y downwards.
struct VectorLayout {
    double side;
    double board_left, board_top;
    // Square edges: columns 0..7 lie between x_edges[c] and x_edges[c + 1], screen rows top to
    // bottom between y_edges[i] and y_edges[i + 1] (view row r is i = 7 - r).
    double x_edges[9], y_edges[9];
};

// The mark of the side to move takes a band this wide at the right, and half of it above and
// below the board, so the diagram stays square.
constexpr double SIDE_MARK_BAND = 32;
// The mark itself: a disc a third of a square across, as the web page and the editor show it.
constexpr double SIDE_MARK_SIZE = 24;
constexpr double vector_diagram_side(bool coordinates, bool side_mark = false) {
    return (coordinates ? 624 : 592) + (side_mark ? SIDE_MARK_BAND : 0);
}

// The layout without pixel snapping.
VectorLayout vector_layout(bool coordinates, bool side_mark = false);

// Centre of view square (c, r) in the layout's units.
inline double layout_centre_x(const VectorLayout& l, int c) {
    return (l.x_edges[c] + l.x_edges[c + 1]) / 2;
}
inline double layout_centre_y(const VectorLayout& l, int r) {
    return (l.y_edges[7 - r] + l.y_edges[8 - r]) / 2;
}

struct VectorArrowPath {
    int points;        // 2 for straight and diagonal arrows, 3 for a knight's with its bend
    double x[3], y[3]; // from the start square's centre to the end square's centre
};

// An arrow's tip stops this far short of the end square's centre, as in print, so that what
// stands there still shows.
constexpr double VECTOR_ARROW_SHORT = 10;

// The path of an arrow in the view of the orientation: along its line or diagonal, a knight's
// with its bend, any other straight from square to square; false for arrows off the board and
// for a diagram file's points of none of the three shapes. A knight's arrow goes its two
// squares first, then turns; with the diagram given, it goes its one square first when that
// way covers fewer pieces and markers.
bool vector_arrow_path(const VectorLayout& l, const Arrow& a, int flipped, VectorArrowPath* path,
                       const Diagram* board = nullptr);

// The outline of an arrow along the path, as a closed polygon of at most MAX_ARROW_OUTLINE
// points; returns their number.
constexpr int MAX_ARROW_OUTLINE = 9;
int vector_arrow_outline(const VectorArrowPath& path, double x[MAX_ARROW_OUTLINE],
                         double y[MAX_ARROW_OUTLINE]);
// The arrow's white edge on each side, in layout units.
constexpr double VECTOR_ARROW_EDGE = 2;

// Draws the diagram, coordinates as d.show_coordinates says (left out of a diagram smaller than
// 150 device units, where they could not be read), filling the largest square that
// fits the rectangle (x, y, width, height) of cr's user space, centred in it. snap_to_pixels
// puts the square edges on whole device pixels (for pictures; needs an unrotated cr).
// figures_as_glyphs draws the pieces as glyphs of one font, so a PDF of many diagrams holds
// each figure once (for targets without metric hinting, such as PDF).
void draw_vector_diagram(cairo_t* cr, const Diagram& d, VectorStyle style, double x, double y,
                         double width, double height, bool snap_to_pixels = false,
                         bool figures_as_glyphs = false);
