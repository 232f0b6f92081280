#include "export/picture/bmp.h"

#include "export/picture/canvas.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

void put_u16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void put_u32(std::uint8_t* at, std::uint32_t value) {
    put_u16(at, value);
    put_u16(at + 2, value >> 16);
}

#if defined(__SSE2__)
// Sixteen rows from y of the eight columns x..x + 7: byte i is the file byte of row y + i, with
// bit 7 - k set where column x + k is white. Each column's cells are 16 consecutive bytes.
template <int... K>
__m128i pack_columns(const std::uint8_t* first, std::integer_sequence<int, K...>) {
    const __m128i zero = _mm_setzero_si128();
    // Unrolled, so that each column's bit is a constant.
    auto white_bits = [&](int k, __m128i bit) {
        const __m128i cells =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + k * CANVAS_SIDE));
        return _mm_and_si128(_mm_cmpeq_epi8(cells, zero), bit);
    };
    __m128i bits = zero;
    ((bits = _mm_or_si128(bits, white_bits(K, _mm_set1_epi8(static_cast<char>(0x80 >> K))))), ...);
    return bits;
}

__m128i pack_group(int x, int y) {
    return pack_columns(canvas_column(x, y), std::make_integer_sequence<int, 8>{});
}

void store_group(__m128i bits, std::uint8_t* out, int stride) {
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), bits);
    for (int i = 0; i < 16; ++i) out[i * stride] = bytes[i];
}

// Eight groups side by side (64 columns from x), transposed so that each row's eight bytes
// are stored at once.
void pack_eight_groups(int x, int y, std::uint8_t* out, int stride) {
    __m128i g[8];
    for (int k = 0; k < 8; ++k) g[k] = pack_group(x + 8 * k, y);
    __m128i t[8], u[8];
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = _mm_unpacklo_epi8(g[2 * k], g[2 * k + 1]);     // rows 0..7
        t[2 * k + 1] = _mm_unpackhi_epi8(g[2 * k], g[2 * k + 1]); // rows 8..15
    }
    for (int h = 0; h < 2; ++h) {
        u[4 * h] = _mm_unpacklo_epi16(t[h], t[2 + h]);         // rows 8h + 0..3, groups 0..3
        u[4 * h + 1] = _mm_unpackhi_epi16(t[h], t[2 + h]);     // rows 8h + 4..7, groups 0..3
        u[4 * h + 2] = _mm_unpacklo_epi16(t[4 + h], t[6 + h]); // rows 8h + 0..3, groups 4..7
        u[4 * h + 3] = _mm_unpackhi_epi16(t[4 + h], t[6 + h]); // rows 8h + 4..7, groups 4..7
    }
    for (int q = 0; q < 4; ++q) {
        // Rows 4q .. 4q + 3, each as eight bytes for the groups 0..7.
        const int h = q / 2, half = q % 2;
        const __m128i low = u[4 * h + half], high = u[4 * h + 2 + half];
        const __m128i rows01 = _mm_unpacklo_epi32(low, high);
        const __m128i rows23 = _mm_unpackhi_epi32(low, high);
        std::uint8_t* row = out + 4 * q * stride;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row), rows01);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + stride),
                         _mm_unpackhi_epi64(rows01, rows01));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 2 * stride), rows23);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 3 * stride),
                         _mm_unpackhi_epi64(rows23, rows23));
    }
}

// Column blocks outermost, each read bottom to top, so that the canvas is read in its own order.
void pack_data_bytes(int side, std::uint8_t* rows, int stride) {
    const int groups = side / 8;
    int g = 0;
    for (; g + 8 <= groups; g += 8)
        for (int y = 1; y <= side; y += 16)
            pack_eight_groups(8 * g + 1, y, rows + (y - 1) * stride + g, stride);
    for (; g < groups; ++g)
        for (int y = 1; y <= side; y += 16)
            store_group(pack_group(8 * g + 1, y), rows + (y - 1) * stride + g, stride);
}
#else
void pack_data_bytes(int side, std::uint8_t* rows, int stride) {
    for (int y = 0; y < side; ++y)
        std::memset(rows + y * stride, 0, static_cast<std::size_t>(side / 8));
    for (int x = 1; x <= side; ++x) {
        const std::uint8_t* cells = canvas_column(x, 1);
        const auto bit = static_cast<std::uint8_t>(0x80 >> ((x - 1) % 8));
        for (int y = 0; y < side; ++y)
            if (cells[y] == 0) rows[y * stride + (x - 1) / 8] |= bit;
    }
}
#endif

} // namespace

void fill_bmp_header(std::uint8_t header[PICTURE_HEADER_SIZE], int side,
                     std::uint32_t pixels_per_metre) {
    const auto image_size = static_cast<std::uint32_t>(picture_stride(side) * side);
    std::memset(header, 0, PICTURE_HEADER_SIZE);
    header[0] = 'B';
    header[1] = 'M';
    put_u32(header + 2, PICTURE_HEADER_SIZE + image_size);  // file size
    put_u32(header + 10, PICTURE_HEADER_SIZE);              // offset of the rows
    put_u32(header + 14, 40);                               // size of the info header
    put_u32(header + 18, static_cast<std::uint32_t>(side)); // width
    put_u32(header + 22, static_cast<std::uint32_t>(side)); // height, positive: bottom row first
    put_u16(header + 26, 1);                                // planes
    put_u16(header + 28, 1);                                // bits per pixel
    put_u32(header + 34, image_size);                       // size of the rows; no compression
    put_u32(header + 38, pixels_per_metre);                 // horizontal resolution
    put_u32(header + 42, pixels_per_metre);                 // vertical resolution
    // Palette: entry 0 black, entry 1 white.
    header[58] = header[59] = header[60] = 255;
}

void pack_picture_row(int y, int side, std::uint8_t row[PICTURE_MAX_STRIDE]) {
    std::memset(row, 0, PICTURE_MAX_STRIDE);
    for (int j = 0; j < side; ++j)
        if (canvas_cell(j + 1, y) == 0) row[j / 8] |= static_cast<std::uint8_t>(0x80 >> (j % 8));
}

void pack_picture_rows(int side, std::uint8_t* rows) {
    const int stride = picture_stride(side);
    pack_data_bytes(side, rows, stride);
    for (int y = 0; y < side; ++y)
        std::memset(rows + y * stride + side / 8, 0, static_cast<std::size_t>(stride - side / 8));
}

std::size_t encode_bmp(int side, std::uint32_t pixels_per_metre, std::uint8_t* out) {
    fill_bmp_header(out, side, pixels_per_metre);
    pack_picture_rows(side, out + PICTURE_HEADER_SIZE);
    return picture_file_size(side);
}

std::size_t encode_bmp_from_bits(int side, std::uint32_t pixels_per_metre, std::uint8_t* out) {
    fill_bmp_header(out, side, pixels_per_metre);
    const int stride = picture_stride(side);
    const auto data = static_cast<std::size_t>(side / 8);
    std::uint8_t* row = out + PICTURE_HEADER_SIZE;
    // Cell 1 is the first bit of a canvas row's second byte. A row is copied as the widest
    // stride's bytes and its padding then cleared; the last row copies only its own.
    static_assert(PICTURE_MAX_STRIDE + 1 <= CANVAS_ROW_BYTES, "a row's copy stays in its row");
    for (int y = 1; y < side; ++y, row += stride) {
        std::memcpy(row, canvas_bit_row(y) + 1, PICTURE_MAX_STRIDE);
        for (int j = static_cast<int>(data); j < stride; ++j) row[j] = 0;
    }
    std::memcpy(row, canvas_bit_row(side) + 1, data);
    std::memset(row + data, 0, static_cast<std::size_t>(stride) - data);
    return picture_file_size(side);
}
