#include "export/picture/glyph_tiles.h"

#include "core/board_geometry.h"
#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Glyph of each kind, index = PieceKind; a square code 2k + 1 or 2k + 2 shows kind k.
void (*const glyph_of_kind[])(int, int) = {
    nullptr,          glyph_white_king,   glyph_white_queen,
    glyph_white_rook, glyph_white_bishop, glyph_white_knight,
    glyph_white_pawn, glyph_black_king,   glyph_black_queen,
    glyph_black_rook, glyph_black_bishop, glyph_black_knight,
    glyph_black_pawn, glyph_dot,          glyph_cross,
};
constexpr int KINDS = sizeof glyph_of_kind / sizeof glyph_of_kind[0];

// How far from its origin a drawer may write: glyphs stay in their square and a few cells
// around it. A drawer reaching further is drawn by itself (see record).
constexpr int REACH_FROM = GLYPH_REACH_FROM, REACH_TO = GLYPH_REACH_TO;
constexpr int REACH = REACH_TO - REACH_FROM + 1;
constexpr int MAX_WORDS = (REACH + 7) / 8;
constexpr std::uint8_t UNTOUCHED = 2; // drawers write only 0 and 1
// Where the recording is drawn: inside the canvas with the reach on every side.
constexpr int RECORD_X = 100, RECORD_Y = 100;

// The cells a drawer writes, column by column from dx_from, in words of eight cells from
// dy_from: a cell becomes (cell & keep) | set.
struct GlyphTile {
    bool recorded = false;
    bool fits = true;
    int dx_from = 0, columns = 0, dy_from = 0, words = 0;
    std::uint64_t keep[REACH][MAX_WORDS];
    std::uint64_t set[REACH][MAX_WORDS];
};

GlyphTile tiles[KINDS];
std::once_flag recording[KINDS];

void record(int kind) {
    // Recorded in the byte canvas, whose cells tell untouched from white.
    const CanvasTarget target = canvas_target;
    canvas_target = CanvasTarget::BYTES;
    GlyphTile& tile = tiles[kind];
    const int x_from = RECORD_X + REACH_FROM, y_from = RECORD_Y + REACH_FROM;
    // A margin of one cell beyond the reach tells whether the drawer stayed inside it.
    for (int x = x_from - 1; x <= RECORD_X + REACH_TO + 1; ++x)
        std::memset(canvas_column(x, y_from - 1), UNTOUCHED, REACH + 2);
    glyph_of_kind[kind](RECORD_X, RECORD_Y);

    int dx_min = REACH_TO + 2, dx_max = REACH_FROM - 2, dy_min = dx_min, dy_max = dx_max;
    for (int dx = REACH_FROM - 1; dx <= REACH_TO + 1; ++dx)
        for (int dy = REACH_FROM - 1; dy <= REACH_TO + 1; ++dy)
            if (canvas_cell(RECORD_X + dx, RECORD_Y + dy) != UNTOUCHED) {
                dx_min = dx < dx_min ? dx : dx_min;
                dx_max = dx > dx_max ? dx : dx_max;
                dy_min = dy < dy_min ? dy : dy_min;
                dy_max = dy > dy_max ? dy : dy_max;
            }
    tile.fits =
        dx_min >= REACH_FROM && dx_max <= REACH_TO && dy_min >= REACH_FROM && dy_max <= REACH_TO;
    if (tile.fits && dx_min <= dx_max) {
        tile.dx_from = dx_min;
        tile.columns = dx_max - dx_min + 1;
        tile.dy_from = dy_min;
        tile.words = (dy_max - dy_min) / 8 + 1;
        for (int c = 0; c < tile.columns; ++c) {
            const std::uint8_t* cells = canvas_column(RECORD_X + dx_min + c, RECORD_Y + dy_min);
            std::uint8_t keep[8 * MAX_WORDS], set[8 * MAX_WORDS];
            for (int i = 0; i < 8 * tile.words; ++i) {
                const bool touched = i <= dy_max - dy_min && cells[i] != UNTOUCHED;
                keep[i] = touched ? 0 : 0xff;
                set[i] = touched ? cells[i] : 0;
            }
            std::memcpy(tile.keep[c], keep, 8 * static_cast<std::size_t>(tile.words));
            std::memcpy(tile.set[c], set, 8 * static_cast<std::size_t>(tile.words));
        }
    }
    tile.recorded = true;
    canvas_target = target;
}

#include "assets/glyph_bits.inc"

constexpr int BIT_RECORD_X = 105, BIT_RECORD_Y = 100; // bit 112 of its row starts a byte
static_assert(canvas_bit_index(BIT_RECORD_X) % 8 == 0, "the record starts a byte, as squares do");
static_assert(sizeof GLYPH_BITS / sizeof GLYPH_BITS[0] == KINDS, "a record for every kind");

// Every kept record stays inside its square (a test holds them to it), so only the square's own
// rows are laid.
constexpr int SQUARE_ROWS_FROM = -REACH_FROM, SQUARE_ROWS_TO = SQUARE_ROWS_FROM + 71;

bool lay_bit_glyph(int kind, int x0, int y0) {
    const BitGlyphRecord& tile = GLYPH_BITS[kind];
    const int i = canvas_bit_index(x0);
    if (!tile.fits || i % 8 != 0) return false;
    for (int r = SQUARE_ROWS_FROM; r <= SQUARE_ROWS_TO; ++r) {
        std::uint8_t* bytes = canvas_bit_row(y0 + REACH_FROM + r) + (i >> 3) - 1;
#if defined(__SSE2__)
        static_assert(GLYPH_ROW_BYTES == 16, "a row is one SSE2 word");
        const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile.keep[r]));
        const __m128i white = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile.white[r]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes),
                         _mm_or_si128(_mm_and_si128(cells, keep), white));
#else
        for (int w = 0; w < GLYPH_ROW_BYTES; w += 8) {
            std::uint64_t cells, keep, white;
            std::memcpy(&cells, bytes + w, 8);
            std::memcpy(&keep, tile.keep[r] + w, 8);
            std::memcpy(&white, tile.white[r] + w, 8);
            cells = (cells & keep) | white;
            std::memcpy(bytes + w, &cells, 8);
        }
#endif
    }
    return true;
}

} // namespace

// Draws the glyph once in the bit canvas while it notes the cells written. A byte of margin on
// every side tells whether the drawer stayed inside the record.
BitGlyphRecord record_bit_glyph(int kind) {
    BitGlyphRecord tile{};
    if (kind <= 0 || kind >= KINDS) return tile;
    constexpr int ROWS = REACH + 2, BYTES = GLYPH_ROW_BYTES + 2;
    const int first_row = BIT_RECORD_Y + REACH_FROM - 1;
    const int first_byte = (canvas_bit_index(BIT_RECORD_X) >> 3) - 2;
    for (int r = 0; r < ROWS; ++r)
        std::memset(canvas_touched_row(first_row + r) + first_byte, 0, BYTES);
    const CanvasTarget target = canvas_target;
    canvas_target = CanvasTarget::RECORDING;
    glyph_of_kind[kind](BIT_RECORD_X, BIT_RECORD_Y);
    canvas_target = target;
    std::uint8_t margin = 0;
    for (int r = 0; r < ROWS; ++r) {
        const std::uint8_t* touched = canvas_touched_row(first_row + r) + first_byte;
        const std::uint8_t* cells = canvas_bit_row(first_row + r) + first_byte;
        margin |= touched[0] | touched[BYTES - 1];
        if (r == 0 || r == ROWS - 1) {
            for (int b = 0; b < BYTES; ++b) margin |= touched[b];
            continue;
        }
        for (int b = 0; b < GLYPH_ROW_BYTES; ++b) {
            tile.keep[r - 1][b] = static_cast<std::uint8_t>(~touched[b + 1]);
            tile.white[r - 1][b] = static_cast<std::uint8_t>(touched[b + 1] & cells[b + 1]);
        }
    }
    tile.fits = margin == 0;
    return tile;
}

const BitGlyphRecord& kept_bit_glyph(int kind) {
    return GLYPH_BITS[kind];
}

void record_glyphs_of_board(const Squares& squares) {
    for (const int kind : squares)
        if (kind >= WHITE_KING && kind <= CROSS) std::call_once(recording[kind], record, kind);
}

void draw_glyph(int kind, int x0, int y0) {
    if (canvas_target != CanvasTarget::BYTES) {
        if (!lay_bit_glyph(kind, x0, y0)) glyph_of_kind[kind](x0, y0);
        return;
    }
    const GlyphTile& tile = tiles[kind];
    if (!tile.recorded || !tile.fits) return glyph_of_kind[kind](x0, y0);
    for (int c = 0; c < tile.columns; ++c) {
        std::uint8_t* cells = canvas_column(x0 + tile.dx_from + c, y0 + tile.dy_from);
        for (int w = 0; w < tile.words; ++w) {
            std::uint64_t word;
            std::memcpy(&word, cells + 8 * w, 8);
            word = (word & tile.keep[c][w]) | tile.set[c][w];
            std::memcpy(cells + 8 * w, &word, 8);
        }
    }
}
