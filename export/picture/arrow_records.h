// The picture's arrows in the bit canvas, laid from records of their drawers. Every square's
// centre falls on the same bit of its byte (45 + 72c is bit 52 + 72c, and 72 is nine bytes), so
// one record serves every arrow of a shape whose cells move with it; knight arrows round their
// edges in absolute coordinates, and the few variants of each jump get records of their own.
// The records are made once, by the drawers, and kept in assets/arrow_bits.inc
// (tools/print_arrow_bits writes it; a test holds every arrow on the board to its drawers).
#pragma once

#include "export/picture/canvas.h"

#include <cstdint>

// The record of the arrow between two view squares as its drawers make it now: drawn once in
// the bit canvas where it stands, while the canvas notes the cells written, from the byte and
// row of its start centre; an arrow that draws nothing has no rows.
BitRecord record_bit_arrow(int from_column, int from_row, int to_column, int to_row);

// The kept form, as assets/arrow_bits.inc holds it: the records' rows one after another, and
// their masks in one array.
struct KeptArrowRecord {
    std::int16_t dy_from;
    std::uint16_t rows;
    std::uint32_t row_at, mask_at;
};

// Lays the kept record of the arrow into the bit canvas; false when there is none (squares off
// the board, or no arrow between them), where the drawers draw nothing either.
bool lay_bit_arrow(int from_column, int from_row, int to_column, int to_row);
