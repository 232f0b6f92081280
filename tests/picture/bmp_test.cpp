// The encoder packs the whole picture in the canvas's own order; it must give the bytes of the
// row-by-row packing for any canvas contents, at both sides.
#include "export/picture/bmp.h"
#include "export/picture/canvas.h"
#include "tests/picture/picture_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> rows_one_by_one(int side) {
    const int stride = picture_stride(side);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride * side));
    std::uint8_t row[PICTURE_MAX_STRIDE];
    for (int y = 1; y <= side; ++y) {
        pack_picture_row(y, side, row);
        std::copy(row, row + stride, rows.begin() + (y - 1) * stride);
    }
    return rows;
}

TEST(Bmp, WholePicturePackingMatchesRowPacking) {
    std::mt19937 random(12);
    // Noise of any byte values (every non-zero one is black), sparse black, and all black.
    for (int fill = 0; fill < 3; ++fill) {
        for (std::uint8_t& cell : canvas)
            cell = fill == 0   ? static_cast<std::uint8_t>(random())
                   : fill == 1 ? (random() % 97 == 0 ? 1 : 0)
                               : 255;
        for (int side : {592, 624}) {
            const auto expected = rows_one_by_one(side);
            std::vector<std::uint8_t> rows(expected.size() + 1, 0xAA);
            pack_picture_rows(side, rows.data());
            ASSERT_EQ(rows.back(), 0xAA) << "wrote past the rows";
            rows.pop_back();
            ASSERT_EQ(rows, expected) << "fill " << fill << ", side " << side;
        }
    }
}

TEST(Bmp, FileIsHeaderThenRows) {
    test::clear_canvas();
    canvas_cell(1, 1) = 1; // the bottom-left pixel black
    std::vector<std::uint8_t> file(PICTURE_MAX_FILE_SIZE);
    ASSERT_EQ(encode_bmp(592, 3937, file.data()), 45054u);
    std::uint8_t header[PICTURE_HEADER_SIZE];
    fill_bmp_header(header, 592, 3937);
    EXPECT_TRUE(std::equal(header, header + PICTURE_HEADER_SIZE, file.begin()));
    EXPECT_EQ(file[PICTURE_HEADER_SIZE], 0x7F);
    EXPECT_EQ(file[PICTURE_HEADER_SIZE + 1], 0xFF);
    EXPECT_EQ(file[PICTURE_HEADER_SIZE + 76], 0xFF);
}

} // namespace
