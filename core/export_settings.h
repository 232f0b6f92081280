// The choices of File/Export (format, size, style, coordinates), which the editor keeps in the
// preferences file.
#pragma once

#include "core/render_options.h"

// The formats File/Export offers, index = ExportSettings::format.
constexpr int EXPORT_FORMAT_COUNT = 3;
constexpr const char* const EXPORT_EXTENSIONS[EXPORT_FORMAT_COUNT] = {"png", "svg", "pdf"};

struct ExportSettings {
    int format = 0;
    int png_pixels = DEFAULT_PNG_PIXELS;
    int vector_points = DEFAULT_VECTOR_POINTS;
    VectorStyle style = VectorStyle::COLOUR;
    int show_coordinates = 0;
};
inline bool operator==(const ExportSettings& a, const ExportSettings& b) {
    return a.format == b.format && a.png_pixels == b.png_pixels &&
           a.vector_points == b.vector_points && a.style == b.style &&
           a.show_coordinates == b.show_coordinates;
}

// What the writers are handed for these choices.
inline RenderOptions render_options(const ExportSettings& e) {
    RenderOptions o;
    o.show_coordinates = e.show_coordinates;
    o.style = e.style;
    o.png_pixels = e.png_pixels;
    o.vector_points = e.vector_points;
    return o;
}

extern ExportSettings export_settings;
