// The monochrome picture: composed in the canvas, written to picture_path as a 1-bit BMP.
#pragma once

#include "export/picture/bmp.h"

#include <cstdint>

// 592, or 624 with coordinates.
int picture_side(int show_coordinates);

// Draws the whole picture of the current diagram into the canvas; writes no file.
void compose_picture(int show_coordinates);
// Sets every cell of the picture of the given side to white.
void clear_picture(int side);
// Pixels per metre recorded for the current picture_size.
std::uint32_t picture_resolution();
// The 62 bytes in front of the rows, with the resolution of the current picture_size.
void fill_picture_header(std::uint8_t header[PICTURE_HEADER_SIZE], int side);

void write_picture(int show_coordinates);
