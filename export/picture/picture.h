// The monochrome picture: composed in the canvas, written to picture_path as a 1-bit BMP.
#pragma once

#include <cstdint>

constexpr int PICTURE_HEADER_SIZE = 62;
constexpr int PICTURE_MAX_STRIDE = 80;

// 592, or 624 with coordinates.
int picture_side(int show_coordinates);
// Bytes per file row, padded to a multiple of four: 76 or 80.
int picture_stride(int side);

// Draws the whole picture of the current diagram into the canvas; writes no file.
void compose_picture(int show_coordinates);
// Sets every cell of the picture of the given side to white.
void clear_picture(int side);
// The 62 bytes in front of the rows, with the resolution of the current picture_size.
void fill_picture_header(std::uint8_t header[PICTURE_HEADER_SIZE], int side);
// Packs canvas row y (1 = bottom) into a file row: one bit per pixel, 1 for white, then padding.
void pack_picture_row(int y, int side, std::uint8_t row[PICTURE_MAX_STRIDE]);

void write_picture(int show_coordinates);
