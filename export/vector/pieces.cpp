// The generated outlines (assets/piece_outlines.inc) as cairo paths and recorded figures.
#include "export/vector/pieces.h"

#include <array>
#include <cmath>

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

void append_hatching(cairo_t* cr, double left, double top, double right, double bottom) {
    // Stripe k covers x + y in (corner - 7k - 2, corner - 7k], corner = lower-left x + y, so the
    // lower-left corner is black as in the picture.
    const double corner = left + bottom;
    const double above = std::ceil((right - left) / HATCH_PERIOD) * HATCH_PERIOD;
    // x + y runs from left + top to right + bottom over the square.
    for (double t = corner + above; t > left + top; t -= HATCH_PERIOD) {
        // The band between the lines x + y = t - 2 and x + y = t, across the square's rows.
        cairo_move_to(cr, t - top, top);
        cairo_line_to(cr, t - bottom, bottom);
        cairo_line_to(cr, t - HATCH_WIDTH - bottom, bottom);
        cairo_line_to(cr, t - HATCH_WIDTH - top, top);
        cairo_close_path(cr);
    }
}

namespace {

// Glyph of the hatching of a whole square; the figures' glyphs come after it.
constexpr unsigned long HATCHING_GLYPH = 0;

// The layers of a figure, bottom to top, each in one colour: the white silhouette (with the
// halo), the black ink, the white inner lines.
enum FigureLayer { LAYER_SILHOUETTE, LAYER_INK, LAYER_INNER, LAYER_COUNT };

bool layer_is_white(int layer) {
    return layer != LAYER_INK;
}

// Fills the current path and strokes it at that width (none at 0) in the current source.
// Stroke and fill of one colour cover the same, in either order; fill_first lets SVG and PDF,
// which draw a fill followed by a stroke of one path as one, write the path once.
void fill_and_stroke(cairo_t* cr, double width, bool fill_first) {
    if (width <= 0) {
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, width);
    if (fill_first) {
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
}

// Draws one layer of a figure in the current source; false when the figure has no such layer.
bool draw_figure_layer(cairo_t* cr, const PieceOutline& o, int layer, double halo,
                       bool fill_first) {
    cairo_new_path(cr);
    switch (layer) {
    case LAYER_SILHOUETTE:
        append_outline_path(cr, o.silhouette);
        fill_and_stroke(cr, 2 * halo, fill_first);
        return true;
    case LAYER_INK:
        append_outline_path(cr, o.ink);
        fill_and_stroke(cr, o.ink_stroke, fill_first);
        return true;
    default:
        if (o.inner_stroke <= 0) return false;
        append_outline_path(cr, o.inner);
        cairo_set_line_width(cr, o.inner_stroke);
        cairo_stroke(cr);
        return true;
    }
}

static_assert(GLYPH_HALO == PIECE_HALO, "the haloed silhouettes are grown by the halo drawn");

// The layer as draw_figure_layer paints it, as fills alone: a stroke inside a PDF font's glyph
// paints in the page's stroke colour in some readers and in the fill colour in others.
void fill_figure_layer(cairo_t* cr, const PieceOutline& o, int layer, bool with_halo) {
    cairo_new_path(cr);
    if (layer == LAYER_SILHOUETTE)
        append_outline_path(cr, with_halo ? o.haloed : o.silhouette);
    else if (layer == LAYER_INK)
        append_outline_path(cr, o.ink_filled);
    else
        append_outline_path(cr, o.inner_filled);
    cairo_fill(cr);
}

void set_layer_colour(cairo_t* cr, int layer) {
    const double v = layer_is_white(layer) ? 1 : 0;
    cairo_set_source_rgb(cr, v, v, v);
}

void set_figure_style(cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Glyph index of a layer: 2 * LAYER_COUNT per kind, the halo variant second.
constexpr unsigned long figure_glyph(int kind, bool halo, int layer) {
    return (2 * kind + (halo ? 1 : 0)) * LAYER_COUNT + layer;
}

// Draws a glyph in font space, where the em is one square of 72 units.
cairo_status_t render_figure_glyph(cairo_scaled_font_t*, unsigned long glyph, cairo_t* cr,
                                   cairo_text_extents_t* extents) {
    const int layer = static_cast<int>(glyph % LAYER_COUNT);
    const int variant = static_cast<int>(glyph / LAYER_COUNT);
    const int kind = variant / 2;
    *extents = cairo_text_extents_t{0, 0, 0, 0, 0, 0};
    if (glyph == HATCHING_GLYPH) {
        cairo_scale(cr, 1 / VECTOR_SQUARE_UNITS, 1 / VECTOR_SQUARE_UNITS);
        cairo_new_path(cr);
        append_hatching(cr, 0, 0, VECTOR_SQUARE_UNITS, VECTOR_SQUARE_UNITS);
        cairo_fill(cr);
        return CAIRO_STATUS_SUCCESS;
    }
    if (kind < WHITE_KING || kind > CROSS) return CAIRO_STATUS_SUCCESS;
    cairo_scale(cr, 1 / VECTOR_SQUARE_UNITS, 1 / VECTOR_SQUARE_UNITS);
    set_figure_style(cr);
    fill_figure_layer(cr, PIECE_OUTLINES[kind], layer, variant % 2 != 0);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void draw_piece_figure(cairo_t* cr, int kind, double halo, bool fill_first) {
    if (kind < WHITE_KING || kind > CROSS) return;
    const PieceOutline& o = PIECE_OUTLINES[kind];
    cairo_save(cr);
    set_figure_style(cr);
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        set_layer_colour(cr, layer);
        draw_figure_layer(cr, o, layer, halo, fill_first);
    }
    cairo_restore(cr);
}

static cairo_font_face_t* figure_font() {
    // Made once, kept for the life of the process.
    static cairo_font_face_t* face = [] {
        cairo_font_face_t* f = cairo_user_font_face_create();
        cairo_user_font_face_set_render_glyph_func(f, render_figure_glyph);
        return f;
    }();
    return face;
}

// Shows a glyph at the origin as standing for no text, so text taken from the PDF holds only
// the captions, not a stand-in character for every figure.
static void show_silent_glyph(cairo_t* cr, unsigned long index) {
    const cairo_glyph_t g{index, 0, 0};
    const cairo_text_cluster_t cluster{0, 1};
    cairo_show_text_glyphs(cr, "", 0, &g, 1, &cluster, 1, cairo_text_cluster_flags_t(0));
}

// Sets the figures' font, its em one square, in user space where the square is 72 units.
static void set_figure_font(cairo_t* cr) {
    cairo_set_font_face(cr, figure_font());
    cairo_set_font_size(cr, VECTOR_SQUARE_UNITS);
}

void show_hatching_glyph(cairo_t* cr) {
    cairo_save(cr);
    set_figure_font(cr);
    show_silent_glyph(cr, HATCHING_GLYPH);
    cairo_restore(cr);
}

void show_piece_glyphs(cairo_t* cr, int kind, bool with_halo) {
    if (kind < WHITE_KING || kind > CROSS) return;
    const PieceOutline& o = PIECE_OUTLINES[kind];
    cairo_save(cr);
    set_figure_font(cr);
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (layer == LAYER_INNER && o.inner_stroke <= 0) continue;
        set_layer_colour(cr, layer);
        show_silent_glyph(cr, figure_glyph(kind, with_halo, layer));
    }
    cairo_restore(cr);
}

namespace {

// Index 4 * kind + 2 * fill_first + halo; destroyed when their thread ends.
struct Recordings {
    std::array<cairo_surface_t*, 60> surfaces{};
    ~Recordings() {
        for (cairo_surface_t* s : surfaces)
            if (s) cairo_surface_destroy(s);
    }
};

} // namespace

cairo_surface_t* piece_recording(int kind, bool with_halo, bool fill_first) {
    // One set a thread: cairo replays a recording through snapshots attached to it, which two
    // threads must not do at once. A set made on another thread records the same paths, so its
    // figures paint the same pixels.
    static thread_local Recordings recordings;
    if (kind < WHITE_KING || kind > CROSS) return nullptr;
    cairo_surface_t*& slot =
        recordings.surfaces[4 * kind + (fill_first ? 2 : 0) + (with_halo ? 1 : 0)];
    if (!slot) {
        // Bounded to the square: the halo never spills into the neighbours.
        const cairo_rectangle_t square{0, 0, 72, 72};
        slot = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &square);
        cairo_t* cr = cairo_create(slot);
        draw_piece_figure(cr, kind, with_halo ? PIECE_HALO : 0, fill_first);
        cairo_destroy(cr);
    }
    return slot;
}
