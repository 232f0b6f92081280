/*
 * Checks the built-in screen images as data, without opening a window: XPM pictures of squares and
 * labels, and one-bit pointer bitmaps with their mask. pixel_rows cuts the pixel lines out of an
 * XPM behind its header and colour lines, and count_of and bits_set measure how much of an image
 * is inked. The tests compare these amounts to tell outlined pieces from solid ones, and use sets
 * of whole images to prove that none occurs twice.
 */
#include "assets/screen_art.h"

#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> pixel_rows(const char* const* xpm, int first, int count) {
    // Reads count strings from index first on, so the XPM must have at least first + count lines.
    return std::vector<std::string>(xpm + first, xpm + first + count);
}

int count_of(const std::vector<std::string>& rows, char c) {
    int n = 0;
    for (const std::string& r : rows)
        for (char ch : r) n += ch == c;
    return n;
}

int bits_set(const unsigned char* bytes) {
    int n = 0;
    // 72 bytes are 24 rows of 3 bytes, one bit for each of 24 by 24 pixels.
    for (int i = 0; i < 72; ++i) n += static_cast<int>(std::bitset<8>(bytes[i]).count());
    return n;
}

} // namespace

TEST(ScreenArt, SquareImagesHaveTheirSizeKeysAndSquareColourLine) {
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        const char* const* xpm = SQUARE_XPMS[k];
        // Width, height, number of colours and characters per pixel. Three colour lines follow, so
        // the pixels start at index 4.
        EXPECT_STREQ(xpm[0], "36 36 3 1");
        EXPECT_STREQ(xpm[1], " \tc #977151");
        // The colour stands after four characters: the key (a space), a tab, the c and another
        // space.
        EXPECT_EQ(std::string(xpm[1]).substr(4, 7), "#977151");
        EXPECT_STREQ(xpm[2], ".\tc #000000");
        EXPECT_STREQ(xpm[3], "+\tc #FFFFFF");
        for (const std::string& row : pixel_rows(xpm, 4, 36)) {
            // Fatal, since indexing a shorter row by column would run past its end.
            ASSERT_EQ(row.size(), 36u);
            ASSERT_EQ(row.find_first_not_of(" .+"), std::string::npos) << row;
        }
    }
    EXPECT_EQ(count_of(pixel_rows(SQUARE_XPMS[0], 4, 36), ' '), 36 * 36);
}

TEST(ScreenArt, PiecesAreCentredOutlinedAndOfTheirColour) {
    for (int k = 1; k < 15; ++k) {
        SCOPED_TRACE(k);
        std::vector<std::string> rows = pixel_rows(SQUARE_XPMS[k], 4, 36);
        int left = 36, right = -1, top = 36, bottom = -1;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                char c = rows[y][x];
                if (c == ' ') continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                // A white pixel beside the square colour would be a gap in the outline.
                const int near[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& n : near) {
                    int nx = x + n[0], ny = y + n[1];
                    bool off = nx < 0 || ny < 0 || nx > 35 || ny > 35;
                    if (c == '+') {
                        // off is tested first, so a neighbour outside the image is never read; a
                        // white pixel on the image's edge fails too.
                        ASSERT_FALSE(off || rows[ny][nx] == ' ') << x << "," << y;
                    }
                }
            }
        // 17.5 is the middle of columns 0 to 35. A figure from column 5 to 28 has its centre at
        // 16.5 and passes.
        EXPECT_NEAR((left + right) / 2.0, 17.5, 2.5);
        EXPECT_GE(top, 1);
        EXPECT_LE(bottom, 34);
        if (k <= 12) {
            EXPECT_GE(bottom - top, 20) << "a piece fills most of the square's height";
        }
        int black = count_of(rows, '.'), white = count_of(rows, '+');
        if (k <= 6) {
            EXPECT_GT(white, black / 2) << "white pieces are white inside";
        }
        // Images 13 and 14 are held to this as well, though not to the height above.
        if (k >= 7) {
            EXPECT_GT(black, 3 * white) << "black pieces are solid";
        }
    }
    // The white king's cross stands at the top of its square.
    std::vector<std::string> king = pixel_rows(SQUARE_XPMS[1], 4, 36);
    EXPECT_EQ(king[0].find_first_not_of(' '), std::string::npos);
    // With row 0 blank and black in row 3, the figure begins in row 1, 2 or 3.
    EXPECT_NE(king[3].find('.'), std::string::npos);
}

TEST(ScreenArt, LabelsAreSixteenDistinctBlackGlyphsOnWhite) {
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const char* const* xpm = LABEL_XPMS[i];
        EXPECT_STREQ(xpm[0], "16 16 2 1");
        // Here the space is the black key, unlike in the square images, so counting spaces below
        // measures the ink.
        EXPECT_STREQ(xpm[1], " \tc #000000");
        EXPECT_STREQ(xpm[2], ".\tc #FFFFFF");
        std::vector<std::string> rows = pixel_rows(xpm, 3, 16);
        for (const std::string& row : rows) {
            ASSERT_EQ(row.size(), 16u);
            ASSERT_EQ(row.find_first_not_of(" ."), std::string::npos);
            EXPECT_EQ(row[0], '.');
            EXPECT_EQ(row[15], '.');
        }
        EXPECT_GT(count_of(rows, ' '), 15);
        EXPECT_LT(count_of(rows, ' '), 90);
        seen.insert(rows);
    }
    EXPECT_EQ(seen.size(), 16u);
}

TEST(ScreenArt, PointersShowTheirPaletteChoiceOnAnOpaqueSquare) {
    for (int i = 0; i < 72; ++i) EXPECT_EQ(POINTER_MASK[i], 0xFF);
    const unsigned char* eraser = POINTER_BITS[0];
    for (int row = 0; row < 24; ++row) {
        bool edge = row == 0 || row == 23;
        // Full first and last rows, with one bit at each end of the rows between, make an empty
        // frame of 2 * 24 + 22 * 2 = 92 set bits.
        EXPECT_EQ(eraser[3 * row], edge ? 0xFF : 0x01) << row;
        EXPECT_EQ(eraser[3 * row + 1], edge ? 0xFF : 0x00) << row;
        EXPECT_EQ(eraser[3 * row + 2], edge ? 0xFF : 0x80) << row;
    }
    std::set<std::vector<unsigned char>> seen;
    for (int i = 0; i < 15; ++i) {
        seen.insert(std::vector<unsigned char>(POINTER_BITS[i], POINTER_BITS[i] + 72));
        EXPECT_GT(bits_set(POINTER_BITS[i]), 20) << i;
    }
    EXPECT_EQ(seen.size(), 15u);
    // Index (code - 1) / 2: the white pieces 1..6 are outlines, the black ones 7..12 solid.
    for (int i = 1; i <= 6; ++i)
        EXPECT_LT(bits_set(POINTER_BITS[i]), bits_set(POINTER_BITS[i + 6])) << i;
}
