// The glyphs drawn from canvas operations alone: the black rook, the dot and the cross.
#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"

// Built from the bottom up: base, body, battlements; later steps overwrite earlier ones.
void glyph_black_rook(int x0, int y0) {
    auto run = [x0, y0](int dy, int dx_from, int dx_to) {
        canvas_outlined_hline(y0 + dy, x0 + dx_from, x0 + dx_to, x0);
    };
    auto rect = [x0, y0](int dx_from, int dy_from, int dx_to, int dy_to, std::uint8_t value) {
        canvas_fill_rect(x0 + dx_from, y0 + dy_from, x0 + dx_to, y0 + dy_to, value);
    };
    // The foot.
    rect(8, 3, 64, 6, 0);
    run(7, 11, 61);
    rect(9, 8, 62, 14, 1);
    rect(4, 8, 8, 14, 0);
    rect(63, 8, 67, 14, 0);
    run(15, 11, 61);
    run(16, 12, 60);
    rect(15, 17, 57, 21, 1);
    rect(11, 17, 14, 21, 0);
    rect(58, 17, 61, 21, 0);
    rect(16, 22, 56, 23, 1);
    rect(12, 22, 15, 23, 0);
    rect(57, 22, 60, 23, 0);
    // The lower ring, hollow inside.
    run(24, 17, 20);
    run(24, 52, 55);
    for (int dy = 25; dy <= 27; ++dy) {
        run(dy, 18, 21);
        run(dy, 51, 53);
    }
    rect(22, 24, 50, 27, 0);
    // The body.
    rect(20, 28, 52, 46, 1);
    rect(16, 28, 19, 46, 0);
    rect(53, 28, 56, 46, 0);
    // The upper ring, hollow inside.
    for (int dy = 47; dy <= 48; ++dy) {
        run(dy, 18, 21);
        run(dy, 51, 53);
    }
    for (int dy = 49; dy <= 50; ++dy) {
        run(dy, 17, 20);
        run(dy, 52, 55);
    }
    rect(22, 47, 50, 50, 0);
    run(51, 16, 56);
    // The top with its two embrasures.
    rect(15, 52, 57, 64, 1);
    rect(11, 52, 14, 64, 0);
    rect(58, 52, 61, 64, 0);
    rect(25, 61, 28, 64, 0);
    rect(43, 61, 46, 64, 0);
    canvas_cell(x0 + 42, y0 + 64) = 0;
    canvas_cell(x0 + 29, y0 + 64) = 0;
    run(65, 30, 41);
    rect(30, 66, 41, 69, 0);
}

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
