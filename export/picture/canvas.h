// The picture raster: 630 x 630 cells, one byte each, cell (x, y) at index y + 630 * x, with x from
// the left and y from the bottom; 0 is white, anything else black. No operation checks bounds:
// callers keep every touched cell inside 0..629.
//
// Beside it the bit canvas, the picture as the file holds it: row y is CANVAS_ROW_BYTES bytes,
// cell x is bit x + 7 of the row counted from the most significant bit of its first byte, and a
// set bit is white. A file row is thus bytes 1 .. stride of a canvas row, with nothing to pack.
// The drawers write (set_cell) whichever of the two canvas_target names: the byte canvas holds any
// value (the tests mark cells a drawer leaves alone), the bit canvas only white and black, and it
// is eight times smaller, so a picture touches fewer fresh pages than it writes bytes of its file.
// While a glyph is recorded, the bit canvas's writes also set their bits in canvas_touched.
#pragma once

#include <cstdint>
#include <vector>

constexpr int CANVAS_SIDE = 630;
constexpr int CANVAS_ROW_BYTES = 84;

extern std::uint8_t canvas[CANVAS_SIDE * CANVAS_SIDE];
extern std::uint8_t canvas_bits[CANVAS_SIDE * CANVAS_ROW_BYTES];
extern std::uint8_t canvas_touched[CANVAS_SIDE * CANVAS_ROW_BYTES];

enum class CanvasTarget { BYTES, BITS, RECORDING };
extern CanvasTarget canvas_target;

// Draws into the bit canvas while it lives, then into the byte canvas again.
class DrawingBits {
  public:
    DrawingBits() { canvas_target = CanvasTarget::BITS; }
    ~DrawingBits() { canvas_target = CanvasTarget::BYTES; }
    DrawingBits(const DrawingBits&) = delete;
    DrawingBits& operator=(const DrawingBits&) = delete;
};

inline std::uint8_t* canvas_bit_row(int y) {
    return canvas_bits + CANVAS_ROW_BYTES * y;
}
inline std::uint8_t* canvas_touched_row(int y) {
    return canvas_touched + CANVAS_ROW_BYTES * y;
}
constexpr int canvas_bit_index(int x) {
    return x + 7;
}

inline std::uint8_t& canvas_cell(int x, int y) {
    return canvas[y + CANVAS_SIDE * x];
}
// Writes cell (x, y) of the canvas drawn into; in the bit canvas every value but 0 is black.
inline void set_cell(int x, int y, std::uint8_t value) {
    if (canvas_target == CanvasTarget::BYTES) {
        canvas_cell(x, y) = value;
        return;
    }
    const int i = canvas_bit_index(x);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (i & 7));
    std::uint8_t& byte = canvas_bit_row(y)[i >> 3];
    byte = value ? static_cast<std::uint8_t>(byte & ~bit) : static_cast<std::uint8_t>(byte | bit);
    if (canvas_target == CanvasTarget::RECORDING) canvas_touched_row(y)[i >> 3] |= bit;
}
// The cells of column x of the byte canvas from row y up, one byte each.
inline std::uint8_t* canvas_column(int x, int y) {
    return &canvas[y + CANVAS_SIDE * x];
}
// Sets the cells x_from .. x_to of row y of the bit canvas white or black.
void canvas_bits_fill(int y, int x_from, int x_to, bool white);

// Cells of the bit canvas recorded row by row, from row dy_from above an origin row; each row's
// `count` bytes begin `first` bytes after the origin's byte, and a cell becomes
// (cell & keep) | white.
struct BitRecordRow {
    std::int8_t first;
    std::uint8_t count;
};
inline bool operator==(BitRecordRow a, BitRecordRow b) {
    return a.first == b.first && a.count == b.count;
}
constexpr int BIT_RECORD_SPARE = 16; // the masks are read sixteen bytes at a time
struct BitRecord {
    int dy_from = 0;
    std::vector<BitRecordRow> rows;
    // Per row its keep bytes, then its white bytes; BIT_RECORD_SPARE bytes at the end.
    std::vector<std::uint8_t> masks = std::vector<std::uint8_t>(BIT_RECORD_SPARE);
    bool operator==(const BitRecord& o) const {
        return dy_from == o.dy_from && rows == o.rows && masks == o.masks;
    }
};
// The cells written since canvas_touched was cleared, drawn with canvas_target RECORDING, as
// they are now, from byte origin_byte of row y0; empty rows at either end are left out.
BitRecord record_touched_cells(int origin_byte, int y0);
// Lays `count` rows from row y, their masks one after another from `masks`, which has
// BIT_RECORD_SPARE bytes to read past the last row's.
void lay_bit_rows(const BitRecordRow* rows, int count, const std::uint8_t* masks, int origin_byte,
                  int y);
inline void lay_bit_record(const BitRecord& record, int origin_byte, int y0) {
    lay_bit_rows(record.rows.data(), static_cast<int>(record.rows.size()), record.masks.data(),
                 origin_byte, y0 + record.dy_from);
}

// Origin (lower-left cell) and centre of the 72-cell square in view column c, view row r.
constexpr int square_origin_x(int c) {
    return 9 + 72 * c;
}
constexpr int square_origin_y(int r) {
    return 9 + 72 * r;
}
constexpr int picture_centre_x(int c) {
    return 45 + 72 * c;
}
constexpr int picture_centre_y(int r) {
    return 45 + 72 * r;
}

void canvas_hline(int y, int x_from, int x_to, std::uint8_t value);
void canvas_vline(int x, int y_from, int y_to, std::uint8_t value);
void canvas_fill_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value);
void canvas_dotted_hline(int y, int x_from, int x_to);
void canvas_dotted_vline(int x, int y_from, int y_to);
void canvas_stipple_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value);
void canvas_checker_rect(int x_from, int y_from, int x_to, int y_to, std::uint8_t value);
void canvas_diagonal(int x_from, int x_to, int y_min, int y_max, int offset);
void canvas_hatch_square(int x0, int y0);
void canvas_outlined_hline(int y, int x_from, int x_to, int x_cell);
void canvas_line(int x1, int y1, int x2, int y2, std::uint8_t value);
void canvas_disc(int cx, int cy, int radius, std::uint8_t value);
void line_coefficients(int x1, int y1, int x2, int y2, float& slope, float& intercept);
