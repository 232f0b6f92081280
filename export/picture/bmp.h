// The 1-bit BMP encoder: the picture in the canvas to the bytes of a file, apart from composing
// it, so that other raster encoders can sit beside it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PICTURE_HEADER_SIZE = 62;
constexpr int PICTURE_MAX_STRIDE = 80;
constexpr int PICTURE_MAX_SIDE = 624;
constexpr std::size_t PICTURE_MAX_FILE_SIZE =
    PICTURE_HEADER_SIZE + std::size_t{PICTURE_MAX_STRIDE} * PICTURE_MAX_SIDE;

// Bytes per file row, padded to a multiple of four: 76 or 80.
constexpr int picture_stride(int side) {
    return ((side - 1) / 32 + 1) * 4;
}
constexpr std::size_t picture_file_size(int side) {
    return PICTURE_HEADER_SIZE + std::size_t(picture_stride(side)) * side;
}

// The 62 bytes in front of the rows; pixels_per_metre 0 records no resolution.
void fill_bmp_header(std::uint8_t header[PICTURE_HEADER_SIZE], int side,
                     std::uint32_t pixels_per_metre);
// Packs canvas row y (1 = bottom) into a file row: one bit per pixel, 1 for white, then padding.
void pack_picture_row(int y, int side, std::uint8_t row[PICTURE_MAX_STRIDE]);
// Packs every row of the picture, bottom first, into side * stride bytes: the same bytes as
// pack_picture_row row by row, read in the canvas's own column order. side is a multiple of 16.
void pack_picture_rows(int side, std::uint8_t* rows);
// The whole file, header and rows, into out (picture_file_size(side) bytes); returns its size.
std::size_t encode_bmp(int side, std::uint32_t pixels_per_metre, std::uint8_t* out);
// The same from the bit canvas, whose rows are the file's already.
std::size_t encode_bmp_from_bits(int side, std::uint32_t pixels_per_metre, std::uint8_t* out);
