// Decoded pictures for the vector tests: a PNG read back by cairo's PNG reader, its pixels, and
// the diagrams the tests draw.
#pragma once

#include "core/diagram.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb; // premultiplied, as cairo keeps them; row by row from the top
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    // 0 black .. 255 white, from the green channel.
    int grey(int x, int y) const { return (at(x, y) >> 8) & 255; }
};

// Decodes PNG bytes; width 0 when they are no PNG.
Pixels decode_png(const std::string& bytes);
// Encodes pixels as a PNG (for pictures written on a mismatch).
std::string encode_png(const Pixels& pixels);

// An empty board of the given theme, no arrows.
Diagram empty_diagram(int theme = 2);
// The typical position with arrows of all three families, a dot and a cross.
Diagram typical_diagram();
// Every mark colour: highlights under the white and the black back rank (each colour under two
// neighbours, one light square and one dark), on empty squares, and arrows of each colour
// (today's too) along files, a coloured knight's jump and an arrow of no such shape.
Diagram marks_diagram();
// Arrow between view squares, as the editor stores it.
Arrow arrow_between(int from_c, int from_r, int to_c, int to_r);

// Runs a shell command; its exit status.
int run(const std::string& command);

// The SVG drawn by rsvg-convert and the PDF by pdftoppm (at 72 dpi), both side pixels square,
// through files in folder, each with its reader's name; a picture of width 0 when its reader
// failed.
struct ReaderPicture {
    const char* reader;
    Pixels pixels;
};
std::array<ReaderPicture, 2> read_back_svg_and_pdf(const std::string& svg, const std::string& pdf,
                                                   int side, const std::string& folder);

} // namespace vt
