// SVG, PDF and PNG of a diagram: the vector drawing on cairo's three surfaces, as bytes. Two
// calls with the same diagram and options give the same bytes (no time stamps, no counters).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/diagram.h"
#include "core/render_options.h"
#include "export/vector/vector_drawing.h"

// A cairo write function that appends to the std::string its closure points to.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length);
// Draws onto a surface that writes into bytes (through append_bytes), finishes it and returns
// the bytes, or an empty string when cairo reports an error (in *status when that is given);
// the surface is destroyed.
std::string finish_surface(cairo_surface_t* surface, const std::string& bytes,
                           const std::function<void(cairo_t*)>& draw,
                           cairo_status_t* status = nullptr);

// An SVG document side_points wide and high; empty on failure.
std::string svg_bytes(const Diagram& d, VectorStyle style, int side_points);
// A one-page PDF, the page side_points square; empty on failure.
std::string pdf_bytes(const Diagram& d, VectorStyle style, int side_points);
// A PNG of side_pixels square, recorded as side_points wide in print (its resolution in the
// pHYs chunk); indexed colour when the picture has at most 256 colours, else RGBA. Empty on
// failure.
std::string png_bytes(const Diagram& d, VectorStyle style, int side_pixels,
                      int side_points = DEFAULT_VECTOR_POINTS);
// The picture of png_bytes, premultiplied ARGB32 side_pixels square (nullptr on failure; the
// caller destroys it), drawn in horizontal bands of rows starting at those rows (0 is always
// one), each its own surface over its rows of the one buffer, on up to eight threads. {0} is the
// drawing on one surface.
cairo_surface_t* draw_png_picture(const Diagram& d, VectorStyle style, int side_pixels,
                                  const std::vector<int>& band_tops);
// The bands png_bytes draws the picture in: a row of squares each (edges where the drawing
// snaps them), or {0} for a small picture.
std::vector<int> png_picture_bands(const Diagram& d, int side_pixels);
// The resolution of side_pixels drawn side_points wide, in pixels per metre.
std::uint32_t png_pixels_per_metre(int side_pixels, int side_points);
// Copy Image puts the diagram on the clipboard at the export size in points, drawn at this
// resolution, so that a word processor places it at that size.
constexpr int COPY_IMAGE_DPI = 300;
// The pixels of a side of side_points at COPY_IMAGE_DPI.
int copy_image_pixels(int side_points);

// The bytes written whole to path (see OutputFile); false when the bytes could not be made or
// the file not written.
bool write_svg_file(const std::string& path, const Diagram& d, VectorStyle style, int side_points);
bool write_pdf_file(const std::string& path, const Diagram& d, VectorStyle style, int side_points);
bool write_png_file(const std::string& path, const Diagram& d, VectorStyle style, int side_pixels,
                    int side_points = DEFAULT_VECTOR_POINTS);

// The rows of the outputs table: the diagram with the options' coordinates, style and size.
std::string svg_output(const Diagram& d, const RenderOptions& options);
std::string pdf_output(const Diagram& d, const RenderOptions& options);
std::string png_output(const Diagram& d, const RenderOptions& options);
// The PNG of Copy Image: the export size in points at COPY_IMAGE_DPI, in the export style.
std::string copy_image_png(const Diagram& d, const RenderOptions& options);
