#include "export/picture/arrow_records.h"

#include "core/board_geometry.h"
#include "export/picture/arrows.h"
#include "export/picture/canvas.h"

#include <cstring>

namespace {

#include "assets/arrow_bits.inc"

constexpr int RECORD_COUNT = sizeof ARROW_RECORDS / sizeof ARROW_RECORDS[0];
static_assert(RECORD_COUNT < 256, "a record's number fits the table's byte");

int centre_byte(int column) {
    return canvas_bit_index(picture_centre_x(column)) >> 3;
}
static_assert((canvas_bit_index(picture_centre_x(1)) - canvas_bit_index(picture_centre_x(0))) % 8 ==
                  0,
              "every centre falls on the same bit of its byte");

// Bytes [0, count) of a row; the masks are read eight bytes at a time, the bytes past a short
// tail masked out (the array ends in eight spare bytes).
void lay_row(std::uint8_t* cells, const std::uint8_t* keep, const std::uint8_t* white, int count) {
    for (int j = 0; j < count; j += 8) {
        std::uint64_t word, k, w;
        std::memcpy(&word, cells + j, 8);
        std::memcpy(&k, keep + j, 8);
        std::memcpy(&w, white + j, 8);
        if (count - j < 8) {
            // The first count - j bytes of a little-endian word are its low ones.
            const std::uint64_t inside = ~std::uint64_t{0} >> (64 - 8 * (count - j));
            k |= ~inside;
            w &= inside;
        }
        word = (word & k) | w;
        std::memcpy(cells + j, &word, 8);
    }
}

} // namespace

ArrowBitRecord record_bit_arrow(int from_column, int from_row, int to_column, int to_row) {
    ArrowBitRecord record;
    if (!on_board(from_column, from_row)) return record;
    std::memset(canvas_touched, 0, sizeof canvas_touched);
    const CanvasTarget target = canvas_target;
    canvas_target = CanvasTarget::RECORDING;
    draw_picture_arrow_by_drawers(from_column, from_row, to_column, to_row);
    canvas_target = target;
    const int origin = centre_byte(from_column), y0 = picture_centre_y(from_row);
    int last_row = -1;
    for (int y = 0; y < CANVAS_SIDE; ++y) {
        const std::uint8_t* touched = canvas_touched_row(y);
        int first = -1, last = -1;
        for (int b = 0; b < CANVAS_ROW_BYTES; ++b)
            if (touched[b]) {
                if (first < 0) first = b;
                last = b;
            }
        if (first < 0 && record.rows.empty()) continue;
        if (record.rows.empty()) record.dy_from = y - y0;
        ArrowBitRow row;
        if (first >= 0) {
            row.first = first - origin;
            for (int b = first; b <= last; ++b) {
                row.keep.push_back(static_cast<std::uint8_t>(~touched[b]));
                row.white.push_back(static_cast<std::uint8_t>(touched[b] & canvas_bit_row(y)[b]));
            }
            last_row = static_cast<int>(record.rows.size());
        }
        record.rows.push_back(row);
    }
    record.rows.resize(static_cast<std::size_t>(last_row + 1));
    return record;
}

bool lay_bit_arrow(int from_column, int from_row, int to_column, int to_row) {
    if (!on_board(from_column, from_row) || !on_board(to_column, to_row)) return false;
    const int number =
        ARROW_RECORD_OF[square_index(from_column, from_row)][square_index(to_column, to_row)];
    if (number == 0) return false;
    const KeptArrowRecord& record = ARROW_RECORDS[number - 1];
    const int origin = centre_byte(from_column);
    const int y = picture_centre_y(from_row) + record.dy_from;
    const std::uint8_t* masks = ARROW_MASKS + record.mask_at;
    for (int r = 0; r < record.rows; ++r) {
        const KeptArrowRow& row = ARROW_ROWS[record.row_at + r];
        lay_row(canvas_bit_row(y + r) + origin + row.first, masks, masks + row.count, row.count);
        masks += 2 * row.count;
    }
    return true;
}
