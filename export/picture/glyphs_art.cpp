// The piece glyphs drawn from the generated artwork data (assets/glyph_art.inc).
#include "assets/glyph_art.h"
#include "core/types.h"

#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"

#include "assets/glyph_art.inc"

namespace {

// Writes the white list, then the black list.
void draw_points(const GlyphPoints& g, int x0, int y0) {
    if (canvas_target == CanvasTarget::BYTES) {
        for (int i = 0; i < g.white_count; ++i) set_cell(x0 + g.white[i].dx, y0 + g.white[i].dy, 0);
        for (int i = 0; i < g.black_count; ++i) set_cell(x0 + g.black[i].dx, y0 + g.black[i].dy, 1);
        return;
    }
    // The bit canvas: set_cell's choices made once for the whole list, which is most of a
    // white piece's time.
    const bool note = canvas_target == CanvasTarget::RECORDING;
    auto put = [x0, y0, note](const GlyphCell* cells, int count, bool white) {
        for (int i = 0; i < count; ++i) {
            const int at = canvas_bit_index(x0 + cells[i].dx);
            const auto bit = static_cast<std::uint8_t>(0x80 >> (at & 7));
            const int byte = CANVAS_ROW_BYTES * (y0 + cells[i].dy) + (at >> 3);
            canvas_bits[byte] = white ? static_cast<std::uint8_t>(canvas_bits[byte] | bit)
                                      : static_cast<std::uint8_t>(canvas_bits[byte] & ~bit);
            if (note) canvas_touched[byte] |= bit;
        }
    };
    put(g.white, g.white_count, true);
    put(g.black, g.black_count, false);
}

// Plays the steps in stored order; later steps overwrite earlier ones.
void draw_steps(const GlyphSteps& g, int x0, int y0) {
    for (int i = 0; i < g.count; ++i) {
        const GlyphStep& s = g.steps[i];
        const auto value = static_cast<std::uint8_t>(s.value);
        switch (s.kind) {
        case STEP_RUN:
            canvas_outlined_hline(y0 + s.a, x0 + s.b, x0 + s.c, x0);
            break;
        case STEP_HLINE:
            canvas_hline(y0 + s.a, x0 + s.b, x0 + s.c, value);
            break;
        case STEP_RECT:
            canvas_fill_rect(x0 + s.a, y0 + s.b, x0 + s.c, y0 + s.d, value);
            break;
        case STEP_CELL:
            set_cell(x0 + s.a, y0 + s.b, value);
            break;
        }
    }
}

} // namespace

void glyph_white_king(int x0, int y0) {
    draw_points(GLYPH_POINTS[WHITE_KING], x0, y0);
}
void glyph_white_queen(int x0, int y0) {
    draw_points(GLYPH_POINTS[WHITE_QUEEN], x0, y0);
}
void glyph_white_rook(int x0, int y0) {
    draw_points(GLYPH_POINTS[WHITE_ROOK], x0, y0);
}
void glyph_white_bishop(int x0, int y0) {
    draw_points(GLYPH_POINTS[WHITE_BISHOP], x0, y0);
}
void glyph_white_knight(int x0, int y0) {
    draw_points(GLYPH_POINTS[WHITE_KNIGHT], x0, y0);
}
void glyph_white_pawn(int x0, int y0) {
    draw_points(GLYPH_POINTS[WHITE_PAWN], x0, y0);
}
void glyph_black_king(int x0, int y0) {
    draw_steps(GLYPH_STEPS[BLACK_KING], x0, y0);
}
void glyph_black_queen(int x0, int y0) {
    draw_points(GLYPH_POINTS[BLACK_QUEEN], x0, y0);
}
// Built from the bottom up: base, body, battlements; later steps overwrite earlier ones.
void glyph_black_rook(int x0, int y0) {
    draw_steps(GLYPH_STEPS[BLACK_ROOK], x0, y0);
}
void glyph_black_bishop(int x0, int y0) {
    draw_steps(GLYPH_STEPS[BLACK_BISHOP], x0, y0);
}
void glyph_black_knight(int x0, int y0) {
    draw_steps(GLYPH_STEPS[BLACK_KNIGHT], x0, y0);
}

// The white pawn with its inside filled black.
void glyph_black_pawn(int x0, int y0) {
    glyph_white_pawn(x0, y0);
    draw_steps(GLYPH_STEPS[BLACK_PAWN], x0, y0);
}
