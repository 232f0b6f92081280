#include "export/picture/canvas.h"

#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::uint8_t canvas[CANVAS_SIDE * CANVAS_SIDE];
std::uint8_t canvas_bits[CANVAS_SIDE * CANVAS_ROW_BYTES];
std::uint8_t canvas_touched[CANVAS_SIDE * CANVAS_ROW_BYTES];
CanvasTarget canvas_target = CanvasTarget::BYTES;

// Positions are rounded at exact ties; a fused multiply-add would move some of them.
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace {
constexpr int HATCH_WORDS = 72 / 8;

// The pattern of the half-tones: black where x + y is odd, in absolute cell coordinates, so that
// neighbouring runs and rectangles join seamlessly.
std::uint8_t pattern_at(int x, int y) {
    return static_cast<std::uint8_t>((x + y) & 1);
}

// Truncates toward zero after adding one half: rounding half up for the non-negative values drawn.
int round_half_up(double value) {
    return static_cast<int>(value + 0.5);
}
} // namespace

namespace {
// Cells x_from .. x_to of a bit row: those whose bit is set in `change`, a byte repeated along the
// row, take the colour of the same bit of `white`. The whole bytes between the first and the last
// are written eight at a time.
inline void fill_bits(std::uint8_t* row, int x_from, int x_to, std::uint8_t white,
                      std::uint8_t change) {
    const int from = canvas_bit_index(x_from), to = canvas_bit_index(x_to);
    const int first = from >> 3, last = to >> 3;
    // The bits of the first and the last byte inside the run, most significant first.
    const auto head = static_cast<std::uint8_t>(0xff >> (from & 7));
    const auto tail = static_cast<std::uint8_t>(0xff << (7 - (to & 7)));
    auto put = [white](std::uint8_t& byte, std::uint8_t mask) {
        byte = static_cast<std::uint8_t>((byte & ~mask) | (white & mask));
    };
    if (first == last) {
        put(row[first], head & tail & change);
        return;
    }
    put(row[first], head & change);
    std::uint8_t* bytes = row + first + 1;
    std::uint8_t* const end = row + last;
    constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101u;
    const std::uint64_t keep = ~(change * EVERY_BYTE), set = (white & change) * EVERY_BYTE;
    for (; bytes + 8 <= end; bytes += 8) {
        std::uint64_t cells;
        std::memcpy(&cells, bytes, 8);
        cells = (cells & keep) | set;
        std::memcpy(bytes, &cells, 8);
    }
    for (; bytes < end; ++bytes) put(*bytes, change);
    put(row[last], tail & change);
}

inline void fill_row(int y, int x_from, int x_to, std::uint8_t white, std::uint8_t change) {
    if (x_from > x_to) return;
    fill_bits(canvas_bit_row(y), x_from, x_to, white, change);
    if (canvas_target == CanvasTarget::RECORDING)
        fill_bits(canvas_touched_row(y), x_from, x_to, 0xff, change);
}

// The black cells of pattern_at in a byte of bit row y: bit b of a byte is cell 8j + b - 7, so
// x + y is odd where b + y is even.
std::uint8_t pattern_bits(int y) {
    return (y & 1) ? 0x55 : 0xaa;
}
} // namespace

void canvas_bits_fill(int y, int x_from, int x_to, bool white) {
    fill_row(y, x_from, x_to, white ? 0xff : 0, 0xff);
}

void canvas_hline(int y, int x_from, int x_to, std::uint8_t value) {
    if (canvas_target != CanvasTarget::BYTES) return canvas_bits_fill(y, x_from, x_to, value == 0);
    for (int x = x_from; x <= x_to; ++x) set_cell(x, y, value);
}

void canvas_vline(int x, int y_from, int y_to, std::uint8_t value) {
    for (int y = y_from; y <= y_to; ++y) set_cell(x, y, value);
}

void canvas_fill_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value) {
    if (canvas_target != CanvasTarget::BYTES) {
        for (int y = y_from; y <= y_to; ++y) canvas_hline(y, x_from, x_to, value);
        return;
    }
    for (int x = x_from; x <= x_to; ++x) canvas_vline(x, y_from, y_to, value);
}

void canvas_dotted_hline(int y, int x_from, int x_to) {
    if (canvas_target != CanvasTarget::BYTES)
        return fill_row(y, x_from, x_to, static_cast<std::uint8_t>(~pattern_bits(y)), 0xff);
    for (int x = x_from; x <= x_to; ++x) set_cell(x, y, pattern_at(x, y));
}

void canvas_dotted_vline(int x, int y_from, int y_to) {
    for (int y = y_from; y <= y_to; ++y) set_cell(x, y, pattern_at(x, y));
}

void canvas_stipple_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value) {
    if (canvas_target != CanvasTarget::BYTES) {
        for (int y = y_from; y <= y_to; ++y)
            fill_row(y, x_from, x_to, value ? 0 : 0xff, pattern_bits(y));
        return;
    }
    for (int x = x_from; x <= x_to; ++x)
        for (int y = y_from; y <= y_to; ++y)
            if (pattern_at(x, y)) set_cell(x, y, value);
}

void canvas_checker_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value) {
    if (canvas_target != CanvasTarget::BYTES) {
        // The pattern's cells are white when value is 0, the others when 1 - value is.
        for (int y = y_from; y <= y_to; ++y) {
            const std::uint8_t pattern = pattern_bits(y);
            const auto white =
                static_cast<std::uint8_t>((value == 0 ? pattern : 0) | (value == 1 ? ~pattern : 0));
            fill_row(y, x_from, x_to, white, 0xff);
        }
        return;
    }
    for (int x = x_from; x <= x_to; ++x)
        for (int y = y_from; y <= y_to; ++y)
            set_cell(x, y, pattern_at(x, y) ? value : static_cast<std::uint8_t>(1 - value));
}

void canvas_diagonal(int x_from, int x_to, int y_min, int y_max, int offset) {
    for (int x = x_from; x <= x_to; ++x) {
        int y = x + offset;
        if (y >= y_min && y <= y_max) set_cell(x, y, 1);
    }
}

namespace {
// The hatching in the bit canvas: a row's stripes depend on dy mod 7 alone, and on where the
// square's first cell falls in its byte; each of those row patterns is made once, as the ten
// bytes from the one holding the first cell (and six without black, to make two words), and
// cleared from each row. Glyphs are never hatched, so no record needs to see it.
void hatch_square_bits(int x0, int y0) {
    struct Patterns {
        std::uint64_t black[8][7][2]; // by the first cell's bit in its byte, then dy mod 7
    };
    static const Patterns patterns = [] {
        Patterns p{};
        for (int shift = 0; shift < 8; ++shift)
            for (int phase = 0; phase < 7; ++phase) {
                // Black where dx is phase or phase - 1, modulo 7.
                std::uint8_t bytes[16] = {};
                for (const int first : {phase, (phase + 6) % 7})
                    for (int dx = first; dx < 72; dx += 7)
                        bytes[(shift + dx) >> 3] |=
                            static_cast<std::uint8_t>(0x80 >> ((shift + dx) & 7));
                std::memcpy(p.black[shift][phase], bytes, sizeof bytes);
            }
        return p;
    }();
    const int i = canvas_bit_index(x0);
    const auto& black = patterns.black[i & 7];
    for (int dy = 0; dy < 72; ++dy) {
        std::uint8_t* bytes = canvas_bit_row(y0 + dy) + (i >> 3);
        for (int w = 0; w < 2; ++w) {
            std::uint64_t cells;
            std::memcpy(&cells, bytes + 8 * w, 8);
            cells &= ~black[dy % 7][w];
            std::memcpy(bytes + 8 * w, &cells, 8);
        }
    }
}
} // namespace

// Stripes two cells wide rising to the right, one every seven cells: every cell of the square
// with (dy - dx) mod 7 in {0, 1} turns black. A column's stripes depend on dx mod 7 alone, so the
// seven column patterns are made once and laid over each column eight cells at a time.
void canvas_hatch_square(int x0, int y0) {
    if (canvas_target != CanvasTarget::BYTES) return hatch_square_bits(x0, y0);
    struct Patterns {
        std::uint64_t black[7][HATCH_WORDS]; // 0xff in the bytes of the black cells
    };
    static const Patterns patterns = [] {
        Patterns p{};
        for (int phase = 0; phase < 7; ++phase) {
            std::uint8_t bytes[72];
            for (int dy = 0; dy < 72; ++dy) bytes[dy] = ((dy - phase) % 7 + 7) % 7 <= 1 ? 0xff : 0;
            std::memcpy(p.black[phase], bytes, sizeof bytes);
        }
        return p;
    }();
    for (int dx = 0; dx < 72; ++dx) {
        std::uint8_t* column = canvas_column(x0 + dx, y0);
        const std::uint64_t* black = patterns.black[dx % 7];
        for (int w = 0; w < HATCH_WORDS; ++w) {
            std::uint64_t cells;
            std::memcpy(&cells, column + 8 * w, 8);
            cells = (cells & ~black[w]) | (black[w] & 0x0101010101010101u);
            std::memcpy(column + 8 * w, &cells, 8);
        }
    }
}

// A black run with four white cells at each end; the white never reaches the square's own first
// column (x_cell) nor beyond the first column of the square to its right (x_cell + 72).
void canvas_outlined_hline(int y, int x_from, int x_to, int x_cell) {
    for (int x = x_from - 4; x <= x_from; ++x)
        if (x > x_cell) set_cell(x, y, 0);
    for (int x = x_to + 1; x <= x_to + 4; ++x)
        if (x < x_cell + 73) set_cell(x, y, 0);
    canvas_hline(y, x_from, x_to, 1);
}

// One cell per column for shallow lines (|slope| <= 1), one per row for steep ones. The slope is
// held in single precision, the positions are computed in double from it: the pictures depend on
// exactly where the ties fall.
void canvas_line(int x1, int y1, int x2, int y2, std::uint8_t value) {
    if (x1 == x2) {
        canvas_vline(x1, y1 < y2 ? y1 : y2, y1 < y2 ? y2 : y1, value);
        return;
    }
    float slope = static_cast<float>(static_cast<double>(y2 - y1) / (x2 - x1));
    if (std::fabs(slope) <= 1.0f) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        for (int x = x1; x <= x2; ++x)
            set_cell(x, round_half_up(y1 + static_cast<double>(x - x1) * slope), value);
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        for (int y = y1; y <= y2; ++y)
            set_cell(round_half_up(x1 + static_cast<double>(y - y1) / slope), y, value);
    }
}

void canvas_disc(int cx, int cy, int radius, std::uint8_t value) {
    for (int i = -radius; i <= radius; ++i) {
        int h = round_half_up(std::sqrt(static_cast<double>(radius * radius - i * i)));
        canvas_vline(cx + i, cy - h, cy + h, value);
    }
}

// The line y = slope * x + intercept through both points, both held in single precision; a
// vertical line gets the slope ten million.
void line_coefficients(int x1, int y1, int x2, int y2, float& slope, float& intercept) {
    if (x1 == x2) {
        slope = 10000000.0f;
        intercept = 0.0f;
        return;
    }
    slope = static_cast<float>(static_cast<double>(y2 - y1) / (x2 - x1));
    intercept = static_cast<float>(y1 - x1 * static_cast<double>(slope));
}

BitRecord record_touched_cells(int origin_byte, int y0) {
    BitRecord record;
    record.masks.clear();
    std::size_t kept_rows = 0, kept_masks = 0;
    for (int y = 0; y < CANVAS_SIDE; ++y) {
        const std::uint8_t* touched = canvas_touched_row(y);
        int first = -1, last = -1;
        for (int b = 0; b < CANVAS_ROW_BYTES; ++b)
            if (touched[b]) {
                if (first < 0) first = b;
                last = b;
            }
        if (first < 0 && record.rows.empty()) continue;
        if (record.rows.empty()) record.dy_from = y - y0;
        if (first < 0) {
            record.rows.push_back({0, 0});
            continue;
        }
        record.rows.push_back({static_cast<std::int8_t>(first - origin_byte),
                               static_cast<std::uint8_t>(last - first + 1)});
        for (int b = first; b <= last; ++b)
            record.masks.push_back(static_cast<std::uint8_t>(~touched[b]));
        for (int b = first; b <= last; ++b)
            record.masks.push_back(static_cast<std::uint8_t>(touched[b] & canvas_bit_row(y)[b]));
        kept_rows = record.rows.size();
        kept_masks = record.masks.size();
    }
    record.rows.resize(kept_rows);
    record.masks.resize(kept_masks);
    record.masks.resize(kept_masks + BIT_RECORD_SPARE, 0);
    return record;
}

void lay_bit_rows(const BitRecordRow* rows, int count, const std::uint8_t* masks, int origin_byte,
                  int y) {
    for (int r = 0; r < count; ++r) {
        const int n = rows[r].count;
        std::uint8_t* cells = canvas_bit_row(y + r) + origin_byte + rows[r].first;
        const std::uint8_t *keep = masks, *white = masks + n;
        // A word at a time, the bytes past a short tail masked out: the cells' word stays inside
        // the canvas (records lie below its last rows), the masks' inside their array.
#if defined(__SSE2__)
        static const std::uint8_t FIRST_BYTES[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff};
        for (int j = 0; j < n; j += 16) {
            auto load = [](const std::uint8_t* at) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            };
            __m128i k = load(keep + j), w = load(white + j);
            if (n - j < 16) {
                // The first n - j bytes.
                const __m128i inside = load(FIRST_BYTES + 16 - (n - j));
                k = _mm_or_si128(k, _mm_xor_si128(inside, _mm_set1_epi8(-1)));
                w = _mm_and_si128(w, inside);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + j),
                             _mm_or_si128(_mm_and_si128(load(cells + j), k), w));
        }
#else
        for (int j = 0; j < n; j += 8) {
            std::uint64_t word, k, w;
            std::memcpy(&word, cells + j, 8);
            std::memcpy(&k, keep + j, 8);
            std::memcpy(&w, white + j, 8);
            if (n - j < 8) {
                // The first n - j bytes of a little-endian word are its low ones.
                const std::uint64_t inside = ~std::uint64_t{0} >> (64 - 8 * (n - j));
                k |= ~inside;
                w &= inside;
            }
            word = (word & k) | w;
            std::memcpy(cells + j, &word, 8);
        }
#endif
        masks += 2 * n;
    }
}
