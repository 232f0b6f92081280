#include "export/save.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Gif {
    int width = 0, height = 0;
    std::vector<std::uint8_t> palette; // r, g, b per entry
    int transparent = -1;              // index, or -1 when the file has none
    std::vector<int> pixels;           // indices, row by row from the top
    std::string error;
    int at(int x, int y) const { return pixels[y * width + x]; }
    bool is_black(int i) const {
        return palette[3 * i] == 0 && palette[3 * i + 1] == 0 && palette[3 * i + 2] == 0;
    }
};

/* A GIF file, as far as these images use the format:
     1. "GIF89a", the logical screen's width and height (16 bits, little-endian), its flags (a
        global colour table of 2^(n+1) entries when bit 7 is set), background index, aspect;
     2. the global colour table;
     3. extension blocks ("!"): a graphic control extension (label 0xF9) carries the transparent
        index when bit 0 of its flags is set; others are skipped sub-block by sub-block;
     4. one image (","): left, top, width, height, flags (no local table, not interlaced here),
        the LZW minimum code size and the data sub-blocks, then the trailer ";". */
Gif read_gif(const std::string& bytes) {
    Gif g;
    auto u8 = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
    };
    auto u16 = [&](std::size_t i) { return u8(i) | u8(i + 1) << 8; };
    if (bytes.compare(0, 6, "GIF89a") != 0) return g.error = "no GIF89a signature", g;
    g.width = u16(6), g.height = u16(8);
    std::size_t p = 13;
    if (u8(10) & 0x80) {
        std::size_t entries = std::size_t(2) << (u8(10) & 7);
        g.palette.assign(bytes.begin() + 13, bytes.begin() + 13 + 3 * entries);
        p += 3 * entries;
    }
    while (p < bytes.size() && u8(p) == '!') {
        if (u8(p + 1) == 0xF9 && (u8(p + 3) & 1)) g.transparent = u8(p + 6);
        p += 2;
        while (p < bytes.size() && u8(p)) p += u8(p) + 1;
        ++p;
    }
    if (u8(p) != ',') return g.error = "no image", g;
    if (u16(p + 1) || u16(p + 3) || u16(p + 5) != g.width || u16(p + 7) != g.height)
        return g.error = "the image does not fill the screen", g;
    if (u8(p + 9) & 0xC0) return g.error = "a local colour table or interlace", g;
    int min_size = u8(p + 10);
    p += 11;
    std::string data;
    while (p < bytes.size() && u8(p)) {
        data.append(bytes, p + 1, u8(p));
        p += u8(p) + 1;
    }
    if (u8(p + 1) != ';') return g.error = "no trailer", g;
    // LZW: codes of growing width, lowest bit first; a clear code restarts the table.
    const int clear = 1 << min_size, end = clear + 1;
    std::vector<std::vector<int>> table;
    auto reset = [&] {
        table.assign(clear + 2, {});
        for (int i = 0; i < clear; ++i) table[i] = {i};
    };
    reset();
    int width = min_size + 1;
    std::vector<int> previous;
    std::size_t bit = 0;
    while (bit + width <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code |= ((static_cast<std::uint8_t>(data[bit / 8]) >> (bit % 8)) & 1) << i;
        if (code == clear) {
            reset();
            width = min_size + 1;
            previous.clear();
            continue;
        }
        if (code == end) break;
        std::vector<int> entry;
        if (code < static_cast<int>(table.size()))
            entry = table[code];
        else if (code == static_cast<int>(table.size()) && !previous.empty())
            entry = previous, entry.push_back(previous[0]);
        else
            return g.error = "a bad LZW code", g;
        if (!previous.empty() && table.size() < 4096) {
            std::vector<int> grown = previous;
            grown.push_back(entry[0]);
            table.push_back(grown);
        }
        if (static_cast<int>(table.size()) == (1 << width) && width < 12) ++width;
        g.pixels.insert(g.pixels.end(), entry.begin(), entry.end());
        previous = entry;
    }
    if (g.pixels.size() < static_cast<std::size_t>(g.width) * g.height)
        return g.error = "too few pixels", g;
    g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
    return g;
}

Gif load(const std::string& name) {
    return read_gif(test::read_file(std::string(VEZIROZA_SOURCE_DIR) + "/assets/gifs/" + name));
}

int square_side(char size_letter) {
    return size_letter == 's' ? 30 : size_letter == 'm' ? 42 : 56;
}

bool is_corner(const char* name) {
    return std::strncmp(name, "corner", 6) == 0;
}

bool is_frame(const std::string& stem) {
    return stem == "upper" || stem == "lower" || stem == "left" || stem == "right";
}

} // namespace

TEST(GifImages, AllSixtyOneAreReadableWithTheirSizes) {
    for (const char* name : gif_image_names) {
        SCOPED_TRACE(name);
        Gif g = load(name);
        ASSERT_EQ(g.error, "");
        std::string stem = std::string(name).substr(0, std::strlen(name) - 4);
        if (is_corner(name)) {
            EXPECT_EQ(g.width, load("lefts.gif").width);
            EXPECT_EQ(g.height, load("uppers.gif").height);
            continue;
        }
        char size = stem.back();
        stem.pop_back();
        int side = square_side(size);
        if (stem == "upper" || stem == "lower") {
            EXPECT_EQ(g.width, side);
            EXPECT_EQ(g.height, load("corner1.gif").height);
        } else if (stem == "left" || stem == "right") {
            EXPECT_EQ(g.height, side);
            EXPECT_EQ(g.width, load("corner1.gif").width);
        } else {
            EXPECT_EQ(g.width, side);
            EXPECT_EQ(g.height, side);
        }
    }
}

TEST(GifImages, SquaresAreTransparentRoundTheirFigureWithNoHalo) {
    for (const char* name : gif_image_names) {
        std::string stem = std::string(name).substr(0, std::strlen(name) - 5);
        if (is_frame(stem) || is_corner(name)) continue;
        SCOPED_TRACE(name);
        Gif g = load(name);
        ASSERT_EQ(g.error, "");
        ASSERT_GE(g.transparent, 0) << "no transparent colour";
        int clear = 0, black = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                int i = g.at(x, y);
                if (i == g.transparent) {
                    ++clear;
                    continue;
                }
                black += g.is_black(i);
                // Only black may border the cell colour: anything else would show as a fringe.
                if (g.is_black(i)) continue;
                const int near[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& n : near) {
                    int nx = x + n[0], ny = y + n[1];
                    bool off = nx < 0 || ny < 0 || nx >= g.width || ny >= g.height;
                    ASSERT_FALSE(off || g.at(nx, ny) == g.transparent) << x << "," << y;
                }
            }
        EXPECT_EQ(g.at(0, 0), g.transparent);
        EXPECT_EQ(g.at(g.width - 1, g.height - 1), g.transparent);
        if (stem == "e") {
            EXPECT_EQ(clear, g.width * g.height);
        } else {
            EXPECT_GT(black, g.width * g.height / 40);
        }
    }
}

TEST(GifImages, FramePiecesAreSolidBlack) {
    for (const char* name : gif_image_names) {
        std::string stem = std::string(name).substr(0, std::strlen(name) - 5);
        if (!is_frame(stem) && !is_corner(name)) continue;
        SCOPED_TRACE(name);
        Gif g = load(name);
        ASSERT_EQ(g.error, "");
        for (int i : g.pixels) ASSERT_TRUE(i != g.transparent && g.is_black(i));
    }
}
