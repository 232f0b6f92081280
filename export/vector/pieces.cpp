// The generated outlines (assets/piece_outlines.inc) as cairo paths and recorded figures.
#include "export/vector/pieces.h"

#include <array>

#include "core/types.h"

#include "assets/piece_outlines.inc"

void append_outline_path(cairo_t* cr, const OutlinePath& path) {
    const float* p = path.data;
    const float* end = path.data + path.size;
    while (p < end) {
        switch (static_cast<int>(*p++)) {
        case OUTLINE_MOVE:
            cairo_move_to(cr, p[0], p[1]);
            p += 2;
            break;
        case OUTLINE_LINE:
            cairo_line_to(cr, p[0], p[1]);
            p += 2;
            break;
        case OUTLINE_CURVE:
            cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
            p += 6;
            break;
        default:
            cairo_close_path(cr);
            break;
        }
    }
}

void draw_piece_figure(cairo_t* cr, int kind, double halo) {
    if (kind < WHITE_KING || kind > CROSS) return;
    const PieceOutline& o = PIECE_OUTLINES[kind];
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    append_outline_path(cr, o.silhouette);
    cairo_set_source_rgb(cr, 1, 1, 1);
    if (halo > 0) {
        cairo_set_line_width(cr, 2 * halo);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    append_outline_path(cr, o.ink);
    if (o.ink_stroke > 0) {
        cairo_set_line_width(cr, o.ink_stroke);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    if (o.inner_stroke > 0) {
        append_outline_path(cr, o.inner);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, o.inner_stroke);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

namespace {

// Index 2 * kind + halo; destroyed when the process ends.
struct Recordings {
    std::array<cairo_surface_t*, 30> surfaces{};
    ~Recordings() {
        for (cairo_surface_t* s : surfaces)
            if (s) cairo_surface_destroy(s);
    }
};

} // namespace

cairo_surface_t* piece_recording(int kind, bool with_halo) {
    static Recordings recordings;
    if (kind < WHITE_KING || kind > CROSS) return nullptr;
    cairo_surface_t*& slot = recordings.surfaces[2 * kind + (with_halo ? 1 : 0)];
    if (!slot) {
        // Bounded to the square: the halo never spills into the neighbours.
        const cairo_rectangle_t square{0, 0, 72, 72};
        slot = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &square);
        cairo_t* cr = cairo_create(slot);
        draw_piece_figure(cr, kind, with_halo ? PIECE_HALO : 0);
        cairo_destroy(cr);
    }
    return slot;
}
