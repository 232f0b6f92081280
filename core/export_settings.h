// The choices of File/Export (format, size, style, coordinates), which the renderer's --px, --pt
// and --style set too, and which the editor keeps in the preferences file.
#pragma once

enum class VectorStyle {
    COLOUR, // the squares in the diagram's colour theme
    PRINT,  // white light squares, dark squares hatched as in the monochrome picture
};
// The style words of the renderer and the preferences file, index = VectorStyle.
constexpr const char* const VECTOR_STYLE_WORDS[2] = {"colour", "print"};

constexpr int DEFAULT_PNG_PIXELS = 800;
constexpr int DEFAULT_VECTOR_POINTS = 288; // 4 inches
// Sides the writers accept.
constexpr int MIN_VECTOR_SIDE = 16;
constexpr int MAX_PNG_PIXELS = 10000;
constexpr int MAX_VECTOR_POINTS = 14400; // 200 inches, the largest page PDF readers must take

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

extern ExportSettings export_settings;
