#include "export/picture/bmp.h"

#include "export/picture/canvas.h"

#include <cstring>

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
// Sixteen rows from y of the eight columns x..x + 7, one file byte per row: bit 7 - k is white
// column x + k. Each column's cells are 16 consecutive bytes of the canvas.
void pack_block(int x, int y, std::uint8_t* out, int stride) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    __m128i bits = zero;
    for (int k = 0; k < 8; ++k) {
        const __m128i cells =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&canvas_cell(x + k, y)));
        // 1 in each byte whose cell is white; shifted within its byte to bit 7 - k.
        const __m128i white = _mm_and_si128(_mm_cmpeq_epi8(cells, zero), one);
        bits = _mm_or_si128(bits, _mm_sll_epi16(white, _mm_cvtsi32_si128(7 - k)));
    }
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), bits);
    for (int i = 0; i < 16; ++i) out[i * stride] = bytes[i];
}
#else
void pack_block(int x, int y, std::uint8_t* out, int stride) {
    for (int i = 0; i < 16; ++i) out[i * stride] = 0;
    for (int k = 0; k < 8; ++k) {
        const std::uint8_t* cells = &canvas_cell(x + k, y);
        const auto bit = static_cast<std::uint8_t>(0x80 >> k);
        for (int i = 0; i < 16; ++i)
            if (cells[i] == 0) out[i * stride] |= bit;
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
    for (int y = 1; y <= side; y += 16)
        for (int g = 0; g < side / 8; ++g)
            pack_block(8 * g + 1, y, rows + (y - 1) * stride + g, stride);
    for (int y = 0; y < side; ++y)
        std::memset(rows + y * stride + side / 8, 0, static_cast<std::size_t>(stride - side / 8));
}

std::size_t encode_bmp(int side, std::uint32_t pixels_per_metre, std::uint8_t* out) {
    fill_bmp_header(out, side, pixels_per_metre);
    pack_picture_rows(side, out + PICTURE_HEADER_SIZE);
    return picture_file_size(side);
}
