// The vector drawing of a diagram.
#include "export/vector/vector_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/board_geometry.h"
#include "core/theme.h"
#include "export/vector/pieces.h"

namespace {

// Arrow shape in layout units: a dark shaft and head with a thin white edge.
constexpr double SHAFT_WIDTH = 10;
constexpr double HEAD_LENGTH = 28;
constexpr double HEAD_HALF_WIDTH = 16;
// Coordinates: font size and where the labels sit.
constexpr double LABEL_SIZE = 30;
constexpr double LETTER_BASELINE_BELOW_FRAME = 26; // from the board's lower edge
constexpr double DIGIT_CENTRE_X = 19;
// Below this side, in device units (pixels, or points on paper), the labels would be too small
// to read (under 7 units high), so the diagram leaves them out.
constexpr double MIN_SIDE_WITH_COORDINATES = 150;
// How each mark colour is drawn. In colour: the comments' four colours, as the web boards show
// them, dark enough to read on light squares and (with the arrow's white edge) on dark ones. In
// print a copier keeps no colour, so each becomes a treatment of its own: arrows solid black,
// mid grey, hollow or hatched, highlights a frame inside the square (solid, dashed or in
// corners) or a light grey fill.
enum class PrintArrow { SOLID, GREY, HOLLOW, HATCHED };
enum class PrintHighlight { NONE, FRAME, DASHED, CORNERS, GREY };
struct MarkInk {
    const char* colour;
    PrintArrow arrow;
    PrintHighlight highlight;
};
constexpr MarkInk MARK_INKS[MARK_COLOUR_COUNT] = {
    {"#000000", PrintArrow::SOLID, PrintHighlight::NONE},      // today's arrow
    {"#15781B", PrintArrow::SOLID, PrintHighlight::FRAME},     // G
    {"#882020", PrintArrow::GREY, PrintHighlight::DASHED},     // R
    {"#E68F00", PrintArrow::HOLLOW, PrintHighlight::GREY},     // Y
    {"#003088", PrintArrow::HATCHED, PrintHighlight::CORNERS}, // B
};
const MarkInk& ink_of(MarkColour colour) {
    const int i = static_cast<int>(colour);
    return MARK_INKS[i >= 0 && i < MARK_COLOUR_COUNT ? i : 0];
}
// The print arrow's grey and the highlight's: apart from black, white and the hatching's look.
constexpr double PRINT_ARROW_GREY = 0.55;
constexpr double PRINT_HIGHLIGHT_GREY = 0.8;
// Hatching inside a print arrow: across the board's stripes, so the two never run together.
constexpr double ARROW_HATCH_PERIOD = 5;
constexpr double ARROW_HATCH_WIDTH = 2;
// A print highlight's frame: this wide, inside the square; dashes and corner arms this long.
constexpr double HIGHLIGHT_FRAME = 5;
constexpr double HIGHLIGHT_DASH = 7;
constexpr double HIGHLIGHT_CORNER = 20;
// The edge of White's mark of the side to move.
constexpr double SIDE_MARK_EDGE = 2;

void set_hex_colour(cairo_t* cr, const std::string& hex) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    cairo_set_source_rgb(cr, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                         (v & 255) / 255.0);
}
void set_hex_colour(cairo_t* cr, const std::string& hex, double alpha) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    cairo_set_source_rgba(cr, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                          (v & 255) / 255.0, alpha);
}

// Rounds a user-space coordinate to the nearest whole device pixel along one axis.
double snap_x(cairo_t* cr, double x) {
    double dx = x, dy = 0;
    cairo_user_to_device(cr, &dx, &dy);
    dx = std::round(dx);
    cairo_device_to_user(cr, &dx, &dy);
    return dx;
}
double snap_y(cairo_t* cr, double y) {
    double dx = 0, dy = y;
    cairo_user_to_device(cr, &dx, &dy);
    dy = std::round(dy);
    cairo_device_to_user(cr, &dx, &dy);
    return dy;
}

// A PDF holds a drawing used on many squares once, as a form each use draws. Cairo 1.16 names a
// form in the resources of the page once per use, duplicate keys that PDF checkers report, so
// there the uses go into groups, each with resources of its own naming a form at most once.
bool reuses_in_groups(cairo_t* cr) {
    return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
}

// Paints a recording made at the origin of user space, in a group of its own when asked.
void paint_recording(cairo_t* cr, cairo_surface_t* recording, bool own_group) {
    if (own_group) cairo_push_group(cr);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    if (own_group) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
}

// How the stripes of the dark squares are drawn: as paths, as a glyph of the figures' font, or
// a row at a time from one recording (squares of VECTOR_SQUARE units, in black).
enum class Hatching { PATHS, GLYPH, RECORDING };

void fill_hatching(cairo_t* cr, double left, double top, double right, double bottom,
                   Hatching way) {
    cairo_save(cr);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    if (way == Hatching::GLYPH) {
        cairo_translate(cr, left, top);
        show_hatching_glyph(cr);
    } else {
        append_hatching(cr, left, top, right, bottom);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The dark squares of a row, hatched: in the columns 0, 2, 4 and 6 of a row of squares of
// VECTOR_SQUARE units at the origin; a row whose dark squares are the others is the same a
// square to the right. Recorded once for the process; not for use from two threads at once.
cairo_surface_t* hatched_row_recording() {
    static cairo_surface_t* recording = [] {
        const cairo_rectangle_t row{0, 0, 8 * VECTOR_SQUARE, VECTOR_SQUARE};
        cairo_surface_t* s = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &row);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int c = 0; c < 8; c += 2)
            fill_hatching(cr, c * VECTOR_SQUARE, 0, (c + 1) * VECTOR_SQUARE, VECTOR_SQUARE,
                          Hatching::PATHS);
        cairo_destroy(cr);
        return s;
    }();
    return recording;
}

void draw_squares(cairo_t* cr, const Diagram& d, VectorStyle style, const VectorLayout& l,
                  Hatching hatching) {
    const double w = l.x_edges[8] - l.x_edges[0], h = l.y_edges[8] - l.y_edges[0];
    // The whole board in the light colour first, then the dark squares over it: every edge is
    // dark over light, so no background shows through between squares.
    if (style == VectorStyle::COLOUR)
        set_hex_colour(cr, light_colour(d.theme_index));
    else
        cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, l.x_edges[0], l.y_edges[0], w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (style == VectorStyle::COLOUR) set_hex_colour(cr, dark_colour(d.theme_index));
    if (style == VectorStyle::PRINT && hatching == Hatching::RECORDING) {
        for (int r = 0; r < 8; ++r) {
            cairo_save(cr);
            cairo_translate(cr, l.x_edges[is_light(0, r) ? 1 : 0], l.y_edges[7 - r]);
            paint_recording(cr, hatched_row_recording(), reuses_in_groups(cr));
            cairo_restore(cr);
        }
        return;
    }
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            if (is_light(c, r)) continue;
            const double x0 = l.x_edges[c], x1 = l.x_edges[c + 1];
            const double y0 = l.y_edges[7 - r], y1 = l.y_edges[8 - r];
            if (style == VectorStyle::COLOUR)
                cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            else
                fill_hatching(cr, x0, y0, x1, y1, hatching);
        }
    if (style == VectorStyle::COLOUR) cairo_fill(cr);
}

void draw_frame(cairo_t* cr, const VectorLayout& l, double outer_left, double outer_top,
                double outer_right, double outer_bottom) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, outer_left, outer_top, outer_right - outer_left, outer_bottom - outer_top);
    cairo_rectangle(cr, l.x_edges[0], l.y_edges[0], l.x_edges[8] - l.x_edges[0],
                    l.y_edges[8] - l.y_edges[0]);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Highlights lie on the squares, under the frame and the pieces, each inside its own square.
void draw_highlights(cairo_t* cr, const Diagram& d, VectorStyle style, const VectorLayout& l,
                     Hatching hatching) {
    for (const Highlight& h : d.highlights) {
        if (!is_square(h.square) || h.colour == MarkColour::DEFAULT) continue;
        const int c = view_column(file_of(h.square), d.flipped);
        const int r = view_row(rank_of(h.square), d.flipped);
        const double x0 = l.x_edges[c], x1 = l.x_edges[c + 1];
        const double y0 = l.y_edges[7 - r], y1 = l.y_edges[8 - r];
        const MarkInk& ink = ink_of(h.colour);
        cairo_save(cr);
        cairo_new_path(cr);
        if (style == VectorStyle::COLOUR) {
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            set_hex_colour(cr, ink.colour, VECTOR_HIGHLIGHT_ALPHA);
            cairo_fill(cr);
        } else if (ink.highlight == PrintHighlight::GREY) {
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_set_source_rgb(cr, PRINT_HIGHLIGHT_GREY, PRINT_HIGHLIGHT_GREY,
                                 PRINT_HIGHLIGHT_GREY);
            cairo_fill(cr);
            // The grey lies under the stripes: a dark square stays hatched.
            cairo_set_source_rgb(cr, 0, 0, 0);
            // One square: its stripes as paths where the rows come from the recording.
            if (!is_light(c, r))
                fill_hatching(cr, x0, y0, x1, y1,
                              hatching == Hatching::RECORDING ? Hatching::PATHS : hatching);
        } else {
            const double in = HIGHLIGHT_FRAME / 2;
            const double left = x0 + in, top = y0 + in, right = x1 - in, bottom = y1 - in;
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_clip(cr);
            if (ink.highlight == PrintHighlight::CORNERS) {
                const double arm = std::min(HIGHLIGHT_CORNER, (right - left) / 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                for (int corner = 0; corner < 4; ++corner) {
                    const double x = corner % 2 ? right : left, y = corner / 2 ? bottom : top;
                    const double sx = corner % 2 ? -1 : 1, sy = corner / 2 ? -1 : 1;
                    cairo_move_to(cr, x + sx * arm, y);
                    cairo_line_to(cr, x, y);
                    cairo_line_to(cr, x, y + sy * arm);
                }
            } else {
                if (ink.highlight == PrintHighlight::DASHED) {
                    const double dash = HIGHLIGHT_DASH;
                    // Starting half a dash before the corner puts a dash round each corner.
                    cairo_set_dash(cr, &dash, 1, dash / 2);
                }
                cairo_rectangle(cr, left, top, right - left, bottom - top);
            }
            // A white band inside the black keeps the frame apart from a dark square's stripes.
            cairo_set_line_width(cr, 2 * HIGHLIGHT_FRAME);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, HIGHLIGHT_FRAME);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

void draw_pieces(cairo_t* cr, const Diagram& d, VectorStyle style, const VectorLayout& l,
                 bool figures_as_glyphs, bool vector_file) {
    const bool halo = style == VectorStyle::PRINT;
    // In a PDF the n-th figure of a kind goes into group n, which names each figure once.
    const bool groups = !figures_as_glyphs && reuses_in_groups(cr);
    int uses[CROSS + 1] = {}, group_of[8][8] = {}, group_count = groups ? 0 : 1;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            const int kind = kind_at_view(d, c, r);
            if (kind < WHITE_KING || kind > CROSS) continue;
            group_of[c][r] = uses[kind]++;
            if (groups) group_count = std::max(group_count, uses[kind]);
        }
    for (int g = 0; g < group_count; ++g) {
        if (groups) cairo_push_group(cr);
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                const int kind = kind_at_view(d, c, r);
                if (kind < WHITE_KING || kind > CROSS || (groups && group_of[c][r] != g)) continue;
                const double x0 = l.x_edges[c], y0 = l.y_edges[7 - r];
                cairo_save(cr);
                cairo_translate(cr, x0, y0);
                cairo_scale(cr, (l.x_edges[c + 1] - x0) / VECTOR_SQUARE,
                            (l.y_edges[8 - r] - y0) / VECTOR_SQUARE);
                // A recording ends at its square by itself; an SVG or PDF would write the clip.
                if (figures_as_glyphs || !vector_file) {
                    cairo_rectangle(cr, 0, 0, VECTOR_SQUARE, VECTOR_SQUARE);
                    cairo_clip(cr);
                }
                if (figures_as_glyphs)
                    show_piece_glyphs(cr, kind, halo);
                else
                    paint_recording(cr, piece_recording(kind, halo, vector_file), false);
                cairo_restore(cr);
            }
        if (groups) {
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
    }
}

// Stripes along x - y = constant over the rectangle, across the squares' x + y stripes.
void append_cross_hatching(cairo_t* cr, double left, double top, double right, double bottom) {
    for (double t = left - bottom; t < right - top; t += ARROW_HATCH_PERIOD) {
        // The band between the lines x - y = t and x - y = t + width.
        cairo_move_to(cr, t + top, top);
        cairo_line_to(cr, t + bottom, bottom);
        cairo_line_to(cr, t + ARROW_HATCH_WIDTH + bottom, bottom);
        cairo_line_to(cr, t + ARROW_HATCH_WIDTH + top, top);
        cairo_close_path(cr);
    }
}

struct Point {
    double x, y;
};
Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}
// The unit normal to the left of the way from a to b.
Point left_normal(Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return {dy / len, -dx / len};
}

} // namespace

// The whole arrow as one closed outline: the shaft from the start centre (turning at a knight's
// bend with a mitred corner) into a triangular head whose tip stops short of the end square's
// centre.
int vector_arrow_outline(const VectorArrowPath& p, double x[MAX_ARROW_OUTLINE],
                         double y[MAX_ARROW_OUTLINE]) {
    const int n = p.points;
    const Point start{p.x[0], p.y[0]}, end{p.x[n - 1], p.y[n - 1]};
    const Point before{p.x[n - 2], p.y[n - 2]};
    const Point last = left_normal(before, end);
    const Point way{-last.y, last.x}; // unit direction of the last leg
    const Point tip = end - way * VECTOR_ARROW_SHORT;
    const Point base = tip - way * HEAD_LENGTH;
    const double w = SHAFT_WIDTH / 2;
    const Point first = left_normal(start, n == 3 ? Point{p.x[1], p.y[1]} : end);
    Point left[3], right[3];
    int count = 0;
    left[count] = start + first * w;
    right[count++] = start - first * w;
    if (n == 3) {
        const Point bend{p.x[1], p.y[1]};
        // The mitre of two legs: the sum of their normals, lengthened to keep the width.
        const Point mitre = (first + last) * (w / (1 + first.x * last.x + first.y * last.y));
        left[count] = bend + mitre;
        right[count++] = bend - mitre;
    }
    int points = 0;
    auto add = [&](Point c) {
        x[points] = c.x;
        y[points++] = c.y;
    };
    for (int i = 0; i < count; ++i) add(left[i]);
    const Point corners[5] = {base + last * w, base + last * HEAD_HALF_WIDTH, tip,
                              base - last * HEAD_HALF_WIDTH, base - last * w};
    for (const Point& c : corners) add(c);
    for (int i = count - 1; i >= 0; --i) add(right[i]);
    return points;
}

namespace {

void arrow_outline(cairo_t* cr, const VectorArrowPath& p) {
    double x[MAX_ARROW_OUTLINE], y[MAX_ARROW_OUTLINE];
    const int n = vector_arrow_outline(p, x, y);
    cairo_move_to(cr, x[0], y[0]);
    for (int i = 1; i < n; ++i) cairo_line_to(cr, x[i], y[i]);
    cairo_close_path(cr);
}

void draw_arrows(cairo_t* cr, const Diagram& d, VectorStyle style, const VectorLayout& l) {
    int count = 0;
    for (const Arrow& a : d.arrows) {
        if (count++ == MAX_ARROWS) break;
        VectorArrowPath p;
        if (!vector_arrow_path(l, a, d.flipped, &p, &d)) continue;
        cairo_save(cr);
        arrow_outline(cr, p);
        // A thin white edge round the dark arrow, so it reads on both square colours.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2 * VECTOR_ARROW_EDGE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_stroke_preserve(cr);
        const MarkInk& ink = ink_of(a.colour);
        if (style == VectorStyle::COLOUR) {
            // Over the colour theme the pieces beneath show a little.
            set_hex_colour(cr, ink.colour, VECTOR_COLOUR_ARROW_ALPHA);
            cairo_fill(cr);
        } else if (ink.arrow == PrintArrow::SOLID) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_fill(cr);
        } else {
            // The other print arrows: a black line inside the outline round a grey, white or
            // hatched inside; the white edge outside stays as it is.
            const double inside = ink.arrow == PrintArrow::GREY ? PRINT_ARROW_GREY : 1;
            cairo_set_source_rgb(cr, inside, inside, inside);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            if (ink.arrow == PrintArrow::HATCHED) {
                double left, top, right, bottom;
                cairo_path_extents(cr, &left, &top, &right, &bottom);
                cairo_new_path(cr);
                append_cross_hatching(cr, left, top, right, bottom);
                cairo_fill(cr);
                arrow_outline(cr, p);
            }
            cairo_set_line_width(cr, 2 * VECTOR_ARROW_EDGE);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
}

// Draws label i of LABEL_OUTLINES with its ink centred on cx (horizontally) and either on cy
// (centre_y) or with its baseline at cy.
void draw_label(cairo_t* cr, int i, double cx, double cy, bool centre_y) {
    const LabelOutline& g = LABEL_OUTLINES[i];
    cairo_save(cr);
    const double x = cx - LABEL_SIZE * (g.x_min + g.x_max) / 2;
    const double y = centre_y ? cy - LABEL_SIZE * (g.y_min + g.y_max) / 2 : cy;
    cairo_translate(cr, x, y);
    cairo_scale(cr, LABEL_SIZE, LABEL_SIZE);
    cairo_new_path(cr);
    append_outline_path(cr, g.path);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_coordinates(cairo_t* cr, const Diagram& d, const VectorLayout& l) {
    const int flipped = d.flipped ? 1 : 0;
    const double baseline = l.y_edges[8] + LETTER_BASELINE_BELOW_FRAME;
    for (int c = 0; c < 8; ++c)
        draw_label(cr, 8 + (flipped ? 7 - c : c), layout_centre_x(l, c), baseline, false);
    for (int r = 0; r < 8; ++r)
        draw_label(cr, flipped ? 7 - r : r, DIGIT_CENTRE_X, layout_centre_y(l, r), true);
}

// A disc beside the mover's side of the board, at the height of its first rank: white with a
// black edge for White, black for Black.
void draw_side_mark(cairo_t* cr, const Diagram& d, const VectorLayout& l, double frame_right) {
    const bool white = d.side_to_move == WHITE;
    // White's first rank is the bottom row unless the board is flipped.
    const int row = white == (d.flipped == 0) ? 0 : 7;
    const double cx = frame_right + SIDE_MARK_BAND / 2, cy = layout_centre_y(l, row);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, SIDE_MARK_SIZE / 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (white) {
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, SIDE_MARK_SIZE / 2 - SIDE_MARK_EDGE, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

const char* vector_mark_colour(MarkColour colour) {
    return ink_of(colour).colour;
}

VectorLayout vector_layout(bool coordinates, bool side_mark) {
    VectorLayout l{};
    l.side = vector_diagram_side(coordinates, side_mark);
    l.board_left = coordinates ? 38 : 8;
    l.board_top = (coordinates ? 10 : 8) + (side_mark ? SIDE_MARK_BAND / 2 : 0);
    for (int i = 0; i <= 8; ++i) {
        l.x_edges[i] = l.board_left + VECTOR_SQUARE * i;
        l.y_edges[i] = l.board_top + VECTOR_SQUARE * i;
    }
    return l;
}

bool vector_arrow_path(const VectorLayout& l, const Arrow& a, int flipped, VectorArrowPath* path,
                       const Diagram* board) {
    if (!is_square(a.from) || !is_square(a.to) || a.from == a.to) return false;
    const int fc = view_column(file_of(a.from), flipped), fr = view_row(rank_of(a.from), flipped);
    const int tc = view_column(file_of(a.to), flipped), tr = view_row(rank_of(a.to), flipped);
    const int dc = std::abs(tc - fc), dr = std::abs(tr - fr);
    const bool straight = (dc == 0) != (dr == 0);
    const bool diagonal = dc == dr && dc != 0;
    const bool knight = (dc == 1 && dr == 2) || (dc == 2 && dr == 1);
    // A diagram file's points of no such shape were never drawn; an arrow of a game between
    // any two squares is drawn straight.
    if (!straight && !diagonal && !knight && a.points) return false;
    path->points = 0;
    auto add = [&](int c, int r) {
        path->x[path->points] = layout_centre_x(l, c);
        path->y[path->points] = layout_centre_y(l, r);
        ++path->points;
    };
    add(fc, fr);
    if (knight) {
        // Each way covers its bend and the square its two-square leg passes.
        const int sc = tc > fc ? 1 : -1, sr = tr > fr ? 1 : -1;
        auto taken = [&](int c, int r) {
            return board && kind_at_view(*board, c, r) != NO_KIND ? 1 : 0;
        };
        const int long_first =
            dr == 2 ? taken(fc, fr + sr) + taken(fc, tr) : taken(fc + sc, fr) + taken(tc, fr);
        const int short_first =
            dr == 2 ? taken(tc, fr) + taken(tc, fr + sr) : taken(fc, tr) + taken(fc + sc, tr);
        // The bend lies in the start's column when the two-square leg runs along the column
        // and comes first, or runs across and comes second.
        const bool one_first = short_first < long_first;
        if ((dr == 2) != one_first)
            add(fc, tr);
        else
            add(tc, fr);
    }
    add(tc, tr);
    return true;
}

void draw_vector_diagram(cairo_t* cr, const Diagram& d, VectorStyle style, double x, double y,
                         double width, double height, bool snap_to_pixels, bool figures_as_glyphs) {
    const double side = width < height ? width : height;
    if (!(side > 0)) return;
    double device_side = side, across = 0;
    cairo_user_to_device_distance(cr, &device_side, &across);
    const bool coordinates =
        d.show_coordinates != 0 && std::hypot(device_side, across) >= MIN_SIDE_WITH_COORDINATES;
    const bool side_mark = d.side_to_move == WHITE || d.side_to_move == BLACK;
    VectorLayout l = vector_layout(coordinates, side_mark);
    cairo_save(cr);
    cairo_translate(cr, x + (width - side) / 2, y + (height - side) / 2);
    cairo_scale(cr, side / l.side, side / l.side);
    double outer_left = l.x_edges[0] - VECTOR_FRAME, outer_top = l.y_edges[0] - VECTOR_FRAME;
    double outer_right = l.x_edges[8] + VECTOR_FRAME, outer_bottom = l.y_edges[8] + VECTOR_FRAME;
    if (snap_to_pixels) {
        for (int i = 0; i <= 8; ++i) {
            l.x_edges[i] = snap_x(cr, l.x_edges[i]);
            l.y_edges[i] = snap_y(cr, l.y_edges[i]);
        }
        outer_left = snap_x(cr, outer_left);
        outer_top = snap_y(cr, outer_top);
        outer_right = snap_x(cr, outer_right);
        outer_bottom = snap_y(cr, outer_bottom);
        // A frame thinner than a pixel can round away on a side: each side keeps one pixel,
        // inside the picture, the outer squares giving it up when the picture has no room.
        double pixel_x = 1, pixel_y = 1;
        cairo_device_to_user_distance(cr, &pixel_x, &pixel_y);
        l.x_edges[0] = std::max(l.x_edges[0], snap_x(cr, 0) + pixel_x);
        l.y_edges[0] = std::max(l.y_edges[0], snap_y(cr, 0) + pixel_y);
        l.x_edges[8] = std::min(l.x_edges[8], snap_x(cr, l.side) - pixel_x);
        l.y_edges[8] = std::min(l.y_edges[8], snap_y(cr, l.side) - pixel_y);
        outer_left = std::min(outer_left, snap_x(cr, l.x_edges[0] - pixel_x));
        outer_top = std::min(outer_top, snap_y(cr, l.y_edges[0] - pixel_y));
        outer_right = std::max(outer_right, snap_x(cr, l.x_edges[8] + pixel_x));
        outer_bottom = std::max(outer_bottom, snap_y(cr, l.y_edges[8] + pixel_y));
    }
    cairo_rectangle(cr, 0, 0, l.side, l.side);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // Glyphs and the recording need squares of their size, which snapping would change; the
    // recording pays in the files that hold it once (SVG and PDF); pictures keep their pixels.
    const cairo_surface_type_t target = cairo_surface_get_type(cairo_get_target(cr));
    const bool vector_file = target == CAIRO_SURFACE_TYPE_PDF || target == CAIRO_SURFACE_TYPE_SVG;
    const Hatching hatching = snap_to_pixels      ? Hatching::PATHS
                              : figures_as_glyphs ? Hatching::GLYPH
                              : vector_file       ? Hatching::RECORDING
                                                  : Hatching::PATHS;
    draw_squares(cr, d, style, l, hatching);
    draw_highlights(cr, d, style, l, hatching);
    draw_frame(cr, l, outer_left, outer_top, outer_right, outer_bottom);
    draw_pieces(cr, d, style, l, figures_as_glyphs, vector_file);
    draw_arrows(cr, d, style, l);
    if (coordinates) draw_coordinates(cr, d, l);
    if (side_mark) draw_side_mark(cr, d, l, outer_right);
    cairo_restore(cr);
}
