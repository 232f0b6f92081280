// The glyphs drawn from canvas operations alone: the dot and the cross.
#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"

// A black disc inside a white ring four cells wide.
void glyph_dot(int x0, int y0) {
    canvas_disc(x0 + 36, y0 + 36, 16, 0);
    canvas_disc(x0 + 36, y0 + 36, 12, 1);
}

namespace {
struct CrossLine {
    int dx1, dy1, dx2, dy2;
    std::uint8_t value;
};

// White bands first, each black stroke over its own band, the rising stroke last.
constexpr CrossLine cross_lines[] = {
    // White along both sides of the rising stroke.
    {20, 27, 46, 53, 0},
    {19, 27, 45, 53, 0},
    {27, 20, 54, 47, 0},
    {26, 20, 53, 47, 0},
    // White where the falling stroke will lie.
    {20, 45, 44, 21, 0},
    {20, 46, 45, 21, 0},
    {20, 47, 46, 21, 0},
    {21, 47, 47, 21, 0},
    {22, 47, 47, 22, 0},
    // The falling stroke.
    {24, 46, 46, 24, 1},
    {24, 47, 47, 24, 1},
    {24, 48, 48, 24, 1},
    {25, 48, 48, 25, 1},
    {26, 48, 48, 26, 1},
    // White along its upper side.
    {24, 50, 48, 26, 0},
    {24, 51, 48, 27, 0},
    {25, 51, 48, 28, 0},
    {26, 51, 48, 29, 0},
    {26, 52, 48, 30, 0},
    // Short white strokes at both ends of the rising stroke.
    {48, 49, 51, 52, 0},
    {49, 49, 51, 51, 0},
    {20, 21, 23, 24, 0},
    {21, 21, 23, 23, 0},
    // The rising stroke.
    {26, 24, 48, 46, 1},
    {25, 24, 48, 47, 1},
    {24, 24, 48, 48, 1},
    {24, 25, 47, 48, 1},
    {24, 26, 46, 48, 1},
};
} // namespace

void glyph_cross(int x0, int y0) {
    for (const CrossLine& line : cross_lines)
        canvas_line(x0 + line.dx1, y0 + line.dy1, x0 + line.dx2, y0 + line.dy2, line.value);
}
