// How a writer draws a diagram, as one value handed to every writer: the coordinates, the style
// and the sizes of the vector outputs; a format with a setting of its own adds a field here.
#pragma once

enum class VectorStyle {
    COLOUR, // the squares in the diagram's colour theme
    PRINT,  // white light squares, dark squares hatched as in the monochrome picture
};
constexpr int VECTOR_STYLE_COUNT = 2;
// The style words of the renderer and the preferences file, index = VectorStyle.
constexpr const char* const VECTOR_STYLE_WORDS[VECTOR_STYLE_COUNT] = {"colour", "print"};

constexpr int DEFAULT_PNG_PIXELS = 800;
constexpr int DEFAULT_VECTOR_POINTS = 288; // 4 inches
// Sides the writers accept.
constexpr int MIN_VECTOR_SIDE = 16;
constexpr int MAX_PNG_PIXELS = 10000;
constexpr int MAX_VECTOR_POINTS = 14400; // 200 inches, the largest page PDF readers must take

struct RenderOptions {
    int show_coordinates = 0; // 1: the coordinates beside the board
    VectorStyle style = VectorStyle::COLOUR;
    int png_pixels = DEFAULT_PNG_PIXELS;       // side of a PNG
    int vector_points = DEFAULT_VECTOR_POINTS; // side of an SVG or a PDF page
};
inline bool operator==(const RenderOptions& a, const RenderOptions& b) {
    return a.show_coordinates == b.show_coordinates && a.style == b.style &&
           a.png_pixels == b.png_pixels && a.vector_points == b.vector_points;
}

// The options with another coordinates flag.
inline RenderOptions with_coordinates(RenderOptions options, int show_coordinates) {
    options.show_coordinates = show_coordinates ? 1 : 0;
    return options;
}
