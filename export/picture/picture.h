// The monochrome picture: composed in the canvas, written as a 1-bit BMP.
#pragma once

#include "core/diagram.h"
#include "export/picture/bmp.h"

#include <cstdint>
#include <string>

// 592, or 624 with coordinates.
int picture_side(int show_coordinates);

// Draws the whole picture of the diagram into the canvas drawn into (canvas_target); writes no
// file. The first picture of a process is drawn directly, the later ones from records of the
// glyphs (and, in the byte canvas, of the empty board).
void compose_picture(const Diagram& diagram, int show_coordinates);
// The same cells either way: drawn by the drawers themselves, or laid from their records.
enum class BoardDrawing { DIRECT, FROM_RECORDS };
void compose_picture(const Diagram& diagram, int show_coordinates, BoardDrawing drawing);
// Sets every cell of the picture of the given side to white.
void clear_picture(int side);
// Pixels per metre recorded for the picture size.
std::uint32_t picture_resolution(PictureSize size);

// The BMP file of the diagram's picture; composes it in the bit canvas.
std::string picture_bytes(const Diagram& diagram, int show_coordinates);
// Writes it to path whole or not at all; false when the file could not be written.
bool write_picture_to(const std::string& path, const Diagram& diagram, int show_coordinates);
