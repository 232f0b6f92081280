// SVG, PDF and PNG of a diagram: the vector drawing on cairo's three surfaces, as bytes. Two
// calls with the same diagram and options give the same bytes (no time stamps, no counters).
#pragma once

#include <string>

#include "core/diagram.h"
#include "export/vector/vector_drawing.h"

constexpr int DEFAULT_PNG_PIXELS = 800;
constexpr int DEFAULT_VECTOR_POINTS = 288; // 4 inches
// Sides accepted by the writers; outside these the bytes are empty.
constexpr int MIN_VECTOR_SIDE = 16;
constexpr int MAX_PNG_PIXELS = 10000;
constexpr int MAX_VECTOR_POINTS = 14400; // the largest page a PDF reader must take (200 inches)

// An SVG document side_points wide and high; empty on failure.
std::string svg_bytes(const Diagram& d, VectorStyle style, int side_points);
// A one-page PDF, the page side_points square; empty on failure.
std::string pdf_bytes(const Diagram& d, VectorStyle style, int side_points);
// An RGBA PNG of side_pixels square; empty on failure.
std::string png_bytes(const Diagram& d, VectorStyle style, int side_pixels);

// The bytes written whole to path (see OutputFile); false when the bytes could not be made or
// the file not written.
bool write_svg_file(const std::string& path, const Diagram& d, VectorStyle style, int side_points);
bool write_pdf_file(const std::string& path, const Diagram& d, VectorStyle style, int side_points);
bool write_png_file(const std::string& path, const Diagram& d, VectorStyle style, int side_pixels);
