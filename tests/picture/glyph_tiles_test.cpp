// The composer lays recorded glyphs; they must write exactly the cells of the drawers, over any
// canvas contents and at any square, in both canvases.
#include "export/picture/canvas.h"
#include "export/picture/glyph_tiles.h"
#include "export/picture/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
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

// In the bit canvas the glyphs are laid from records kept in the sources: they must be the
// drawers' records as the drawers make them now, and write what the drawers write.
TEST(GlyphTiles, KeptBitRecordsWriteWhatTheDrawersWrite) {
    void (*const drawers[])(int, int) = {nullptr,          glyph_white_king,   glyph_white_queen,
                                         glyph_white_rook, glyph_white_bishop, glyph_white_knight,
                                         glyph_white_pawn, glyph_black_king,   glyph_black_queen,
                                         glyph_black_rook, glyph_black_bishop, glyph_black_knight,
                                         glyph_black_pawn, glyph_dot,          glyph_cross};
    std::mt19937 random(11);
    std::vector<std::uint8_t> noise(sizeof canvas_bits);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    DrawingBits bits;
    for (int kind = WHITE_KING; kind <= CROSS; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::copy(noise.begin(), noise.end(), canvas_bits);
        const BitGlyphRecord made = record_bit_glyph(kind);
        const BitGlyphRecord& kept = kept_bit_glyph(kind);
        const bool same =
            made.fits == kept.fits &&
            std::equal(&made.keep[0][0], &made.keep[0][0] + sizeof made.keep, &kept.keep[0][0]) &&
            std::equal(&made.white[0][0], &made.white[0][0] + sizeof made.white, &kept.white[0][0]);
        EXPECT_TRUE(same && made.fits) << "assets/glyph_bits.inc is not what the drawers make: "
                                          "build/gcc/tools/print_glyph_bits > "
                                          "assets/glyph_bits.inc";
        // Inside its square only, as the composer lays the records: a row of squares at a time,
        // and only a square's own rows.
        int outside = 0;
        for (int r = 0; r < GLYPH_REACH; ++r)
            for (int b = 0; b < GLYPH_ROW_BYTES; ++b) {
                const int dy = GLYPH_REACH_FROM + r;
                const bool in_square = dy >= 0 && dy <= 71 && b >= 1 && b <= 9;
                if (!in_square) outside += kept.keep[r][b] != 0xff;
            }
        EXPECT_EQ(outside, 0) << "bytes of the record outside its square";
        // Squares of the board's corners and middle, the coordinates' shifted squares and a
        // label's place, where the cell does not start a byte and the drawer draws.
        for (const auto& origin : {std::pair<int, int>{9, 9}, std::pair<int, int>{513, 513},
                                   std::pair<int, int>{153, 225}, std::pair<int, int>{39, 39},
                                   std::pair<int, int>{30, 1}}) {
            std::copy(noise.begin(), noise.end(), canvas_bits);
            drawers[kind](origin.first, origin.second);
            const std::vector<std::uint8_t> drawn(canvas_bits, canvas_bits + sizeof canvas_bits);
            std::copy(noise.begin(), noise.end(), canvas_bits);
            draw_glyph(kind, origin.first, origin.second);
            ASSERT_TRUE(std::equal(drawn.begin(), drawn.end(), canvas_bits))
                << "at (" << origin.first << ", " << origin.second << ")";
        }
    }
}

} // namespace
