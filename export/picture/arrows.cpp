#include "export/picture/arrows.h"

#include "core/arrow_shape.h"
#include "core/board_geometry.h"
#include "export/picture/arrow_records.h"
#include "export/picture/canvas.h"

#include <algorithm>
#include <cstdlib>

// Positions are rounded at exact ties; a fused multiply-add would move some of them.
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

// ---- Straight arrows -------------------------------------------------------------------------
// One figure in four directions: positions are counted along the arrow (towards its head) and
// across it, from a base cell; `along` is the unit step towards the head, `across` the unit step
// to the right of an upward arrow or upwards beside a sideways one.
struct Axes {
    int along_x, along_y, across_x, across_y;
};

constexpr Axes UP = {0, 1, 1, 0};
constexpr Axes DOWN = {0, -1, 1, 0};
constexpr Axes RIGHT = {1, 0, 0, 1};
constexpr Axes LEFT = {-1, 0, 0, 1};

void set_at(const Axes& axes, int x, int y, int along, int across, std::uint8_t value) {
    set_cell(x + along * axes.along_x + across * axes.across_x,
             y + along * axes.along_y + across * axes.across_y, value);
}

// The canvas rectangle covering the along and across ranges from (x, y).
struct Rect {
    int x_from, y_from, x_to, y_to;
};
Rect rect_at(const Axes& axes, int x, int y, int along_from, int along_to, int across_from,
             int across_to) {
    int xa = x + along_from * axes.along_x + across_from * axes.across_x;
    int ya = y + along_from * axes.along_y + across_from * axes.across_y;
    int xb = x + along_to * axes.along_x + across_to * axes.across_x;
    int yb = y + along_to * axes.along_y + across_to * axes.across_y;
    return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

// A triangle with its tip at (x, y): pairs of equal rows, each black at both ends and
// alternating between, white at its sides; a white cap beyond the tip and a white base line
// open where the shaft enters.
void straight_head(const Axes& axes, int x, int y) {
    for (int i = 0; i <= 24; ++i) {
        int e = i / 2;
        for (int b = -e; b <= e; ++b) set_at(axes, x, y, -i, b, (b + e) % 2 == 0 ? 1 : 0);
        for (int b : {-e - 2, -e - 1, e + 1, e + 2}) set_at(axes, x, y, -i, b, 0);
    }
    for (int b = -1; b <= 1; ++b) set_at(axes, x, y, 1, b, 0);
    set_at(axes, x, y, 2, 0, 0);
    for (int b = 5; b <= 15; ++b) {
        set_at(axes, x, y, -25, -b, 0);
        set_at(axes, x, y, -25, b, 0);
    }
}

// From centre (x1, y1) to a centre `length` cells further along.
void straight_arrow(const Axes& axes, int x1, int y1, int length) {
    Rect r = rect_at(axes, x1, y1, 0, length - 29, -4, 4);
    canvas_stipple_rect(r.x_from, r.y_from, r.x_to, r.y_to, 1);
    r = rect_at(axes, x1, y1, length - 30, length - 9, -4, 4);
    canvas_checker_rect(r.x_from, r.y_from, r.x_to, r.y_to, 1);
    straight_head(axes, x1 + (length + 6) * axes.along_x, y1 + (length + 6) * axes.along_y);
    for (int side : {-5, 5}) {
        r = rect_at(axes, x1, y1, 0, 30, side, side);
        canvas_fill_rect(r.x_from, r.y_from, r.x_to, r.y_to, 0);
    }
    r = rect_at(axes, x1, y1, -1, -1, -5, 5);
    canvas_fill_rect(r.x_from, r.y_from, r.x_to, r.y_to, 0);
}

// ---- Diagonal arrows -------------------------------------------------------------------------
// The four heads are not mirror images of one another, so each has its own row.
struct DiagonalHead {
    int sign_u, sign_v; // pattern cell (x + sign_u * u, y + sign_v * v)
    int v_from, v_to;   // rows of the pattern; u + v <= 26 throughout
    int row_dy, row_from_dx, row_to_dx;
    int column_dx, column_from_dy, column_to_dy;
    int segments[4][4]; // white lines x1, y1, x2, y2 relative to (x, y), in drawing order
};

// clang-format off
//                                        sign      v rows   row            column        white lines
constexpr DiagonalHead HEAD_UP_RIGHT   = {-1, -1,   0, 25,   1, -27,  1,    1, -27,  1,   {{-27,  1, -17,  -9}, { -9, -17,  1, -27}, {-28,  1, -17, -10}, {-10, -17,  1, -28}}};
constexpr DiagonalHead HEAD_DOWN_RIGHT = {-1, +1,   1, 26,   0, -27,  1,    1,   0, 27,   {{-28, -1, -18,   9}, { -9,  18,  1,  28}, {-29, -1, -18,  10}, {-10,  18,  1,  29}}};
constexpr DiagonalHead HEAD_UP_LEFT    = {+1, -1,   0, 25,   1,  -1, 27,   -1, -27,  1,   {{ -1, -27,  9, -17}, { 17,  -9, 27,   1}, { -1, -28, 10, -17}, { 17, -10, 28,   1}}};
constexpr DiagonalHead HEAD_DOWN_LEFT  = {+1, +1,   1, 26,   0,  -1, 27,   -1,   0, 27,   {{ -1,  27,  9,  17}, { 17,   9, 27,  -1}, { -1,  28, 10,  17}, { 17,  10, 28,  -1}}};
// clang-format on

void diagonal_head(const DiagonalHead& head, int x, int y) {
    for (int v = head.v_from; v <= head.v_to; ++v)
        for (int u = 0; u + v <= 26; ++u)
            set_cell(x + head.sign_u * u, y + head.sign_v * v, (u + v) % 2 == 0 ? 1 : 0);
    canvas_hline(y + head.row_dy, x + head.row_from_dx, x + head.row_to_dx, 0);
    canvas_vline(x + head.column_dx, y + head.column_from_dy, y + head.column_to_dy, 0);
    for (const auto& s : head.segments) canvas_line(x + s[0], y + s[1], x + s[2], y + s[3], 0);
}

// (sx, sy) is the direction of the arrow; every shaft line is the up-right one mirrored.
void diagonal_arrow(int x1, int y1, int x2, int y2, int sx, int sy) {
    for (int k = -3; k <= 3; ++k)
        canvas_line(x1 + k, y1 - k * sx * sy, x2 + k, y2 - k * sx * sy, 1);
    for (int j = 1; j <= 5; j += 2) {
        canvas_line(x2 - (30 + j) * sx, y2 - 30 * sy, x2 - j * sx, y2, 0);
        canvas_line(x2 - 30 * sx, y2 - (30 + j) * sy, x2, y2 - j * sy, 0);
    }
    if (sx > 0)
        (sy > 0 ? arrow_head_up_right : arrow_head_down_right)(x2 + 3, y2 + 3 * sy);
    else
        (sy > 0 ? arrow_head_up_left : arrow_head_down_left)(x2 - 3, y2 + 3 * sy);
    canvas_line(x1 - 4 * sx, y1 + 4 * sy, x1 + 26 * sx, y1 + 34 * sy, 0);
    canvas_line(x1 + 4 * sx, y1 - 4 * sy, x1 + 34 * sx, y1 + 26 * sy, 0);
    canvas_line(x1 - 4 * sx, y1 + 4 * sy, x1 + 4 * sx, y1 - 4 * sy, 0);
}

// ---- Knight arrows ---------------------------------------------------------------------------
enum Centre { FROM, TO };
enum Corner { A, B, C };

// A bound of a fill range: the from- or to-centre's coordinate along the fill axis, plus offset.
struct Bound {
    Centre centre;
    int offset;
};

// An edge between two corners of the head, from the first to the second.
struct Edge {
    Corner p, q;
};

struct HeadFill {
    int from_offset, to_offset; // from the to-centre
    Edge first, second;         // the edge with the smaller coordinate first
};

struct KnightMember {
    int dc, dr;
    int ex, ey; // end offset of the shaft lines
    Bound shaft_from, shaft_to;
    HeadFill head_first, head_second;
};

constexpr KnightMember KNIGHT_MEMBERS[] = {
    {+1, +2, 0, -2, {FROM, 34}, {TO, -17}, {-13, 3, {A, B}, {B, C}}, {-21, -14, {A, C}, {B, C}}},
    {-1, +2, 0, -2, {FROM, 34}, {TO, -17}, {-13, 3, {B, C}, {A, B}}, {-21, -14, {B, C}, {A, C}}},
    {+1, -2, 0, 0, {TO, 16}, {FROM, -35}, {13, 21, {A, C}, {C, B}}, {-3, 12, {A, B}, {C, B}}},
    {-1, -2, 0, -2, {TO, 16}, {FROM, -35}, {-3, 13, {B, C}, {A, B}}, {14, 21, {B, C}, {A, C}}},
    {+2, +1, -2, 0, {FROM, 34}, {TO, -17}, {-25, -13, {C, A}, {A, B}}, {-12, 3, {C, B}, {A, B}}},
    {+2, -1, -2, 0, {FROM, 34}, {TO, -17}, {-25, -13, {A, B}, {A, C}}, {-12, 3, {A, B}, {C, B}}},
    {-2, +1, +2, 0, {TO, 16}, {FROM, -35}, {-3, 13, {B, C}, {B, A}}, {14, 25, {C, A}, {B, A}}},
    {-2, -1, +2, 0, {TO, 16}, {FROM, -35}, {-3, 13, {B, A}, {B, C}}, {14, 25, {B, A}, {C, A}}},
};

struct Point {
    int x, y;
};

// Single-precision slope and intercept of an edge, and where it crosses a row or a column.
struct EdgeLine {
    float slope, intercept;
    EdgeLine(Point p, Point q) { line_coefficients(p.x, p.y, q.x, q.y, slope, intercept); }
    int x_in_row(int y) const {
        return static_cast<int>((y - static_cast<double>(intercept)) / slope + 0.5);
    }
    int y_in_column(int x) const {
        return static_cast<int>(static_cast<double>(slope) * x + intercept + 0.5);
    }
};

// Half-tone between two edges: rows for a vertical jump, columns for a horizontal one.
void fill_between(bool rows, int from, int to, const EdgeLine& first, const EdgeLine& second) {
    for (int i = from; i <= to; ++i) {
        if (rows)
            canvas_dotted_hline(i, first.x_in_row(i), second.x_in_row(i));
        else
            canvas_dotted_vline(i, first.y_in_column(i), second.y_in_column(i));
    }
}

void knight_arrow(const KnightMember& m, int x1, int y1, int x2, int y2) {
    const int sx = m.dc > 0 ? 1 : -1;
    const int sy = m.dr > 0 ? 1 : -1;
    const bool vertical = std::abs(m.dr) == 2;

    for (int k = -3; k <= 3; ++k)
        canvas_line(x1 + k * sx, y1 - k * sy, x2 + k * sx + m.ex, y2 - k * sy + m.ey, 1);

    // The shaft between its two outer lines.
    EdgeLine near_side({x1 - 3 * sx, y1 + 3 * sy}, {x2 - 3 * sx, y2 + 3 * sy});
    EdgeLine far_side({x1 + 3 * sx, y1 - 3 * sy}, {x2 + 3 * sx, y2 - 3 * sy});
    const int from_axis = vertical ? y1 : x1;
    const int to_axis = vertical ? y2 : x2;
    auto bound = [&](Bound b) { return (b.centre == FROM ? from_axis : to_axis) + b.offset; };
    // Rows go from the left edge to the right one, columns from the lower edge to the upper one.
    const bool near_first = vertical ? sx > 0 : sy < 0;
    fill_between(vertical, bound(m.shaft_from), bound(m.shaft_to),
                 near_first ? near_side : far_side, near_first ? far_side : near_side);

    // White sides and the cap at the start.
    if (vertical) {
        canvas_line(x1 - 4 * sx, y1 + 3 * sy, x2 - 4 * sx, y2, 0);
        canvas_line(x1 - 4 * sx, y1 + 4 * sy, x2 - 4 * sx, y2 + sy, 0);
        canvas_line(x1 + 4 * sx, y1 - 3 * sy, x2 + 4 * sx, y2 - 3 * sy, 0);
        canvas_line(x1 + 3 * sx, y1 - 4 * sy, x2 + 3 * sx, y2 - 4 * sy, 0);
    } else {
        canvas_line(x1 - 4 * sx, y1 + 3 * sy, x2 - 6 * sx, y2 + sy, 0);
        canvas_line(x1 - 4 * sx, y1 + 4 * sy, x2 - 6 * sx, y2 + 2 * sy, 0);
        canvas_line(x1 + 4 * sx, y1 - 3 * sy, x2, y2 - 5 * sy, 0);
        canvas_line(x1 + 3 * sx, y1 - 4 * sy, x2 - sx, y2 - 6 * sy, 0);
    }
    canvas_line(x1 - 4 * sx, y1 + 3 * sy, x1 + 3 * sx, y1 - 4 * sy, 0);
    canvas_line(x1 - 5 * sx, y1 + 3 * sy, x1 + 3 * sx, y1 - 5 * sy, 0);

    // The head: triangle A, B (the tip), C, filled in two parts.
    const Point corners[3] = {
        vertical ? Point{x2 - 22 * sx, y2 - 13 * sy} : Point{x2 - 25 * sx, y2 + 5 * sy},
        vertical ? Point{x2 + 2 * sx, y2 + 3 * sy} : Point{x2 + 3 * sx, y2 + 2 * sy},
        vertical ? Point{x2 + 5 * sx, y2 - 21 * sy} : Point{x2 - 13 * sx, y2 - 22 * sy},
    };
    auto edge = [&](Edge e) { return EdgeLine(corners[e.p], corners[e.q]); };
    for (const HeadFill& part : {m.head_first, m.head_second})
        fill_between(vertical, to_axis + part.from_offset, to_axis + part.to_offset,
                     edge(part.first), edge(part.second));

    // White outline of the two sides that meet at the tip; the side where the shaft enters
    // stays open.
    if (vertical) {
        canvas_line(x2 - 22 * sx, y2 - 12 * sy, x2 + 3 * sx, y2 + 4 * sy, 0);
        canvas_line(x2 - 22 * sx, y2 - 11 * sy, x2 + 3 * sx, y2 + 5 * sy, 0);
        canvas_line(x2 + 3 * sx, y2 + 5 * sy, x2 + 6 * sx, y2 - 21 * sy, 0);
        canvas_line(x2 + 4 * sx, y2 + 5 * sy, x2 + 7 * sx, y2 - 21 * sy, 0);
    } else {
        canvas_line(x2 - 25 * sx, y2 + 6 * sy, x2 + 3 * sx, y2 + 3 * sy, 0);
        canvas_line(x2 - 25 * sx, y2 + 7 * sy, x2 + 3 * sx, y2 + 4 * sy, 0);
        canvas_line(x2 - 12 * sx, y2 - 22 * sy, x2 + 4 * sx, y2 + 3 * sy, 0);
        canvas_line(x2 - 11 * sx, y2 - 22 * sy, x2 + 5 * sx, y2 + 3 * sy, 0);
    }
}

} // namespace

void arrow_head_up(int x, int y) {
    straight_head(UP, x, y);
}
void arrow_head_down(int x, int y) {
    straight_head(DOWN, x, y);
}
void arrow_head_right(int x, int y) {
    straight_head(RIGHT, x, y);
}
void arrow_head_left(int x, int y) {
    straight_head(LEFT, x, y);
}
void arrow_head_up_right(int x, int y) {
    diagonal_head(HEAD_UP_RIGHT, x, y);
}
void arrow_head_down_right(int x, int y) {
    diagonal_head(HEAD_DOWN_RIGHT, x, y);
}
void arrow_head_up_left(int x, int y) {
    diagonal_head(HEAD_UP_LEFT, x, y);
}
void arrow_head_down_left(int x, int y) {
    diagonal_head(HEAD_DOWN_LEFT, x, y);
}

void draw_picture_arrow(int from_column, int from_row, int to_column, int to_row) {
    if (canvas_target == CanvasTarget::BITS &&
        lay_bit_arrow(from_column, from_row, to_column, to_row))
        return;
    draw_picture_arrow_by_drawers(from_column, from_row, to_column, to_row);
}

void draw_picture_arrow_by_drawers(int from_column, int from_row, int to_column, int to_row) {
    // Only a diagram file can hold squares off the board; such arrows are skipped whole.
    if (!on_board(from_column, from_row) || !on_board(to_column, to_row)) return;
    const int x1 = picture_centre_x(from_column), y1 = picture_centre_y(from_row);
    const int x2 = picture_centre_x(to_column), y2 = picture_centre_y(to_row);
    const ArrowShape shape = arrow_shape(to_column - from_column, to_row - from_row, 1);
    switch (shape.kind) {
    case ArrowShape::NONE:
        return;
    case ArrowShape::STRAIGHT:
        if (shape.dr > 0) return straight_arrow(UP, x1, y1, y2 - y1);
        if (shape.dr < 0) return straight_arrow(DOWN, x1, y1, y1 - y2);
        if (shape.dc > 0) return straight_arrow(RIGHT, x1, y1, x2 - x1);
        return straight_arrow(LEFT, x1, y1, x1 - x2);
    case ArrowShape::DIAGONAL:
        return diagonal_arrow(x1, y1, x2, y2, shape.dc, shape.dr);
    case ArrowShape::KNIGHT:
        for (const KnightMember& member : KNIGHT_MEMBERS)
            if (member.dc == shape.dc && member.dr == shape.dr)
                return knight_arrow(member, x1, y1, x2, y2);
    }
}
