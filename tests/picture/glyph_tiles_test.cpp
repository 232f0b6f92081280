// The composer lays recorded glyphs; they must write exactly the cells of the drawers, over any
// canvas contents and at any square.
#include "export/picture/canvas.h"
#include "export/picture/glyph_tiles.h"
#include "export/picture/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(GlyphTiles, RecordedGlyphsWriteWhatTheDrawersWrite) {
    void (*const drawers[])(int, int) = {nullptr,          glyph_white_king,   glyph_white_queen,
                                         glyph_white_rook, glyph_white_bishop, glyph_white_knight,
                                         glyph_white_pawn, glyph_black_king,   glyph_black_queen,
                                         glyph_black_rook, glyph_black_bishop, glyph_black_knight,
                                         glyph_black_pawn, glyph_dot,          glyph_cross};
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(sizeof canvas);
    for (std::uint8_t& cell : noise) cell = static_cast<std::uint8_t>(random());
    for (int kind = WHITE_KING; kind <= CROSS; ++kind) {
        Squares board{};
        board[17] = kind;
        record_glyphs_of_board(board);
        // Corner squares of the board, one in the middle, and a coordinate label's place.
        for (const auto& origin : {std::pair<int, int>{9, 9}, std::pair<int, int>{513, 513},
                                   std::pair<int, int>{153, 225}, std::pair<int, int>{30, 1}}) {
            std::copy(noise.begin(), noise.end(), canvas);
            drawers[kind](origin.first, origin.second);
            const std::vector<std::uint8_t> drawn(canvas, canvas + sizeof canvas);
            std::copy(noise.begin(), noise.end(), canvas);
            draw_glyph(kind, origin.first, origin.second);
            ASSERT_TRUE(std::equal(drawn.begin(), drawn.end(), canvas))
                << "kind " << kind << " at (" << origin.first << ", " << origin.second << ")";
        }
    }
}

} // namespace
