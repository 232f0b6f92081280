/*
 * Makes arrow records and replays them. record_bit_arrow runs the drawers while the canvas notes
 * touched cells; lay_bit_arrow finds a kept record by its two squares and lays its rows. Both
 * measure from the start centre's byte and row, so a record can be laid at another start.
 */
#include "export/picture/arrow_records.h"

#include "core/board_geometry.h"
#include "export/picture/arrows.h"
#include "export/picture/canvas.h"

#include <cstring>

namespace {

#include "assets/arrow_bits.inc"

constexpr int RECORD_COUNT = sizeof ARROW_RECORDS / sizeof ARROW_RECORDS[0];
static_assert(RECORD_COUNT < 256, "a record's number fits the table's byte");

// Bit 52 + 72c gives byte 6 for column 0 and byte 15 for column 1.
int centre_byte(int column) {
    return canvas_bit_index(picture_centre_x(column)) >> 3;
}
static_assert((canvas_bit_index(picture_centre_x(1)) - canvas_bit_index(picture_centre_x(0))) % 8 ==
                  0,
              "every centre falls on the same bit of its byte");

} // namespace

BitRecord record_bit_arrow(int from_column, int from_row, int to_column, int to_row) {
    if (!on_board(from_column, from_row)) return {};
    // Marks left from an earlier arrow would otherwise join this record.
    std::memset(canvas_touched, 0, sizeof canvas_touched);
    const CanvasTarget target = canvas_target;
    canvas_target = CanvasTarget::RECORDING;
    draw_picture_arrow_by_drawers(from_column, from_row, to_column, to_row);
    canvas_target = target;
    return record_touched_cells(centre_byte(from_column), picture_centre_y(from_row));
}

bool lay_bit_arrow(int from_column, int from_row, int to_column, int to_row) {
    if (!on_board(from_column, from_row) || !on_board(to_column, to_row)) return false;
    const int number =
        ARROW_RECORD_OF[square_index(from_column, from_row)][square_index(to_column, to_row)];
    // Zero means no arrow, so records count from 1.
    if (number == 0) return false;
    const KeptArrowRecord& record = ARROW_RECORDS[number - 1];
    lay_bit_rows(ARROW_ROWS + record.row_at, record.rows, ARROW_MASKS + record.mask_at,
                 centre_byte(from_column), picture_centre_y(from_row) + record.dy_from);
    return true;
}
