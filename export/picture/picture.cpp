#include "export/picture/picture.h"

#include "core/board_geometry.h"
#include "core/output_file.h"
#include "export/picture/arrows.h"
#include "export/picture/canvas.h"
#include "export/picture/glyph_tiles.h"
#include "export/picture/labels.h"

#include <atomic>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Pixels per metre recorded in the file, index = PictureSize.
constexpr std::uint32_t resolution_of_size[] = {11811, 5905, 3937};

// A coordinate label: the glyph and the cell its origin goes to.
struct LabelSlot {
    void (*glyph)(int, int);
    int x, y;
};

// Letters under the board, left to right, then digits beside it, bottom to top. The f and the g
// sit lower than the other letters, the narrow 1 further right than the other digits.
const LabelSlot labels_unflipped[16] = {
    {glyph_label_a, 62, 7},   {glyph_label_b, 134, 7},  {glyph_label_c, 206, 7},
    {glyph_label_d, 278, 7},  {glyph_label_e, 350, 7},  {glyph_label_f, 422, 3},
    {glyph_label_g, 494, 1},  {glyph_label_h, 566, 7},  {glyph_label_1, 20, 60},
    {glyph_label_2, 15, 132}, {glyph_label_3, 15, 204}, {glyph_label_4, 15, 276},
    {glyph_label_5, 15, 348}, {glyph_label_6, 15, 420}, {glyph_label_7, 15, 492},
    {glyph_label_8, 15, 564},
};
const LabelSlot labels_flipped[16] = {
    {glyph_label_h, 62, 7},   {glyph_label_g, 134, 1},  {glyph_label_f, 206, 3},
    {glyph_label_e, 278, 7},  {glyph_label_d, 350, 7},  {glyph_label_c, 422, 7},
    {glyph_label_b, 494, 7},  {glyph_label_a, 566, 7},  {glyph_label_8, 15, 60},
    {glyph_label_7, 15, 132}, {glyph_label_6, 15, 204}, {glyph_label_5, 15, 276},
    {glyph_label_4, 15, 348}, {glyph_label_3, 15, 420}, {glyph_label_2, 15, 492},
    {glyph_label_1, 20, 564},
};

// Three cells wide on every side, as four black rectangles: the bit canvas fills them a row at a
// time.
void draw_frame() {
    canvas_fill_rect(6, 6, 587, 8, 1);
    canvas_fill_rect(6, 585, 587, 587, 1);
    canvas_fill_rect(6, 9, 8, 584, 1);
    canvas_fill_rect(585, 9, 587, 584, 1);
}

void hatch_dark_squares() {
    // a1 of the unflipped board is dark; the colour goes by view position only.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if ((c - r) % 2 == 0) canvas_hatch_square(square_origin_x(c), square_origin_y(r));
}

// The cleared, framed and hatched board is the same in every picture, and its columns are of
// sixteen kinds: the margin, the frame's sides, and a column of squares by the parity of its
// square column and its place in the seven-cell period of the hatching. Each kind is recorded
// once from the drawing above and copied whole into each picture.
constexpr int EMPTY_COLUMN_KINDS = 16;
constexpr int EMPTY_COLUMN_HEIGHT = PICTURE_MAX_SIDE + 1; // rows 0 .. 624

int empty_column_kind(int x) {
    if (x < 6 || x > 587) return 0;
    if (x <= 8 || x >= 585) return 1;
    return 2 + 7 * ((x - 9) / 72 % 2) + (x - 9) % 72 % 7;
}

struct EmptyBoard {
    std::uint8_t columns[EMPTY_COLUMN_KINDS][EMPTY_COLUMN_HEIGHT];
};

const EmptyBoard& empty_board_columns() {
    static const EmptyBoard board = [] {
        clear_picture(PICTURE_MAX_SIDE);
        draw_frame();
        hatch_dark_squares();
        EmptyBoard b;
        for (int x = 0; x <= PICTURE_MAX_SIDE; ++x)
            std::memcpy(b.columns[empty_column_kind(x)], canvas_column(x, 0), EMPTY_COLUMN_HEIGHT);
        return b;
    }();
    return board;
}

// clear_picture, draw_frame and hatch_dark_squares in one pass.
void lay_empty_board(int side) {
    const EmptyBoard& board = empty_board_columns();
    for (int x = 0; x <= side; ++x)
        std::memcpy(canvas_column(x, 0), board.columns[empty_column_kind(x)],
                    static_cast<std::size_t>(side + 1));
}

// The same for the bit canvas: the rows of the cleared, framed and hatched board, recorded once.
void lay_empty_bit_board(int side) {
    constexpr std::size_t ROWS = PICTURE_MAX_SIDE + 1;
    static const std::vector<std::uint8_t> board = [] {
        clear_picture(PICTURE_MAX_SIDE);
        draw_frame();
        hatch_dark_squares();
        return std::vector<std::uint8_t>(canvas_bits, canvas_bits + ROWS * CANVAS_ROW_BYTES);
    }();
    std::memcpy(canvas_bits, board.data(), static_cast<std::size_t>(side + 1) * CANVAS_ROW_BYTES);
}

// Every glyph stays inside its square, so the order is free: a row of squares at a time, whose
// glyphs share the bit canvas's rows.
void draw_pieces(const Diagram& d) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int kind = kind_at_view(d, c, r);
            if (kind >= WHITE_KING && kind <= CROSS)
                draw_glyph(kind, square_origin_x(c), square_origin_y(r));
        }
}

// A picture of one ink holds no colour: every arrow is drawn as the picture's arrow, and the
// highlights are left out.
void draw_arrows(const Diagram& d) {
    int count = 0;
    for (const Arrow& a : d.arrows) {
        if (count++ == MAX_ARROWS) break;
        if (!is_square(a.from) || !is_square(a.to)) continue;
        draw_picture_arrow(
            view_column(file_of(a.from), d.flipped), view_row(rank_of(a.from), d.flipped),
            view_column(file_of(a.to), d.flipped), view_row(rank_of(a.to), d.flipped));
    }
}

// Moves the board 30 cells right and up, leaving white bands at the left and bottom for the
// labels. Going from the rightmost column leftwards makes the copy safe in place.
void shift_for_coordinates() {
    for (int x = 621; x >= 30; --x) {
        std::memset(canvas_column(x, 0), 0, 30);
        std::memmove(canvas_column(x, 30), canvas_column(x - 30, 0), 592);
    }
    for (int x = 0; x <= 29; ++x) std::memset(canvas_column(x, 0), 0, 623);
}

// The coordinates' shift moves cells 30 .. 621, bits 37 .. 628: part of byte 4, bytes 5 .. 77,
// part of byte 78.
constexpr int FIRST_SHIFTED_BYTE = canvas_bit_index(30) >> 3;
constexpr int LAST_SHIFTED_BYTE = canvas_bit_index(621) >> 3;

// Bytes first .. last - 1 of a row of the bit canvas from the row `from`, 30 cells to their
// left: each from the bytes 4 and 3 before it, the first's low six bits and the second's high two.
#if defined(__SSE2__)
void shift_whole_bytes(const std::uint8_t* from, std::uint8_t* to, int first, int last) {
    // Sixteen at a time, the last sixteen overlapping the ones before where the count is short;
    // 16-bit lanes shift, and the bits that cross from one byte of a lane to the other are masked.
    static_assert(LAST_SHIFTED_BYTE - FIRST_SHIFTED_BYTE >= 16, "at least one whole block");
    const __m128i high_bits = _mm_set1_epi8(static_cast<char>(0xfc));
    const __m128i low_bits = _mm_set1_epi8(0x03);
    auto block = [&](int j) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j - 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j - 3));
        const __m128i bytes = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(a, 2), high_bits),
                                           _mm_and_si128(_mm_srli_epi16(b, 6), low_bits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), bytes);
    };
    int j = first;
    for (; j + 16 <= last; j += 16) block(j);
    if (j < last) block(last - 16);
}
#else
void shift_whole_bytes(const std::uint8_t* from, std::uint8_t* to, int first, int last) {
    for (int j = first; j < last; ++j)
        to[j] = static_cast<std::uint8_t>(from[j - 4] << 2 | from[j - 3] >> 6);
}
#endif

// The same in the bit canvas: cells 30 .. 621 of rows 30 .. 621 from 30 cells left and down,
// the rows from the top down so that each is read before it is written.
void shift_bits_for_coordinates() {
    constexpr int SHIFT = 30;
    constexpr int FIRST = FIRST_SHIFTED_BYTE, LAST = LAST_SHIFTED_BYTE;
    constexpr auto HEAD = static_cast<std::uint8_t>(0xff >> (canvas_bit_index(30) & 7));
    constexpr auto TAIL = static_cast<std::uint8_t>(0xff << (7 - (canvas_bit_index(621) & 7)));
    static_assert(SHIFT % 8 == 6, "each byte comes from two bytes 4 and 3 to its left");
    for (int y = 621; y >= SHIFT; --y) {
        const std::uint8_t* from = canvas_bit_row(y - SHIFT);
        std::uint8_t* to = canvas_bit_row(y);
        auto moved = [from](int j) {
            return static_cast<std::uint8_t>(from[j - 4] << 2 | from[j - 3] >> 6);
        };
        to[FIRST] = static_cast<std::uint8_t>((to[FIRST] & ~HEAD) | (moved(FIRST) & HEAD));
        to[LAST] = static_cast<std::uint8_t>((to[LAST] & ~TAIL) | (moved(LAST) & TAIL));
        shift_whole_bytes(from, to, FIRST + 1, LAST);
    }
}

// The white bands the shift leaves: rows 0 .. 29 whole (their cells past 621 are white already,
// as the picture was cleared by whole rows), and cells 0 .. 29 of the rows above, bits 7 .. 36.
void clear_label_bands() {
    std::memset(canvas_bits, 0xff, std::size_t{30} * CANVAS_ROW_BYTES);
    static_assert(canvas_bit_index(0) == 7 && canvas_bit_index(29) == 36, "bands by bytes");
    for (int y = 30; y <= 622; ++y) {
        std::uint8_t* row = canvas_bit_row(y);
        row[0] |= 0x01;
        std::memset(row + 1, 0xff, 3);
        row[4] |= 0xf8;
    }
}

void draw_labels(int flipped) {
    for (const LabelSlot& slot : flipped ? labels_flipped : labels_unflipped)
        slot.glyph(slot.x, slot.y);
}

// The bands with their labels are the same in every picture of an orientation: recorded once
// each, by their drawers (the bands as cell runs, so that the record notes them), and laid over
// the shifted board from a process's second picture on. Recording draws in the canvas, so it is
// done before a picture is begun.
const BitRecord& label_bands(int flipped) {
    static BitRecord records[2];
    static std::once_flag made[2];
    const int view = flipped ? 1 : 0;
    std::call_once(made[view], [view] {
        std::memset(canvas_touched, 0, sizeof canvas_touched);
        const CanvasTarget target = canvas_target;
        canvas_target = CanvasTarget::RECORDING;
        for (int y = 0; y < 30; ++y) canvas_bits_fill(y, 30, 621, true);
        for (int y = 0; y <= 622; ++y) canvas_bits_fill(y, 0, 29, true);
        draw_labels(view);
        canvas_target = target;
        records[view] = record_touched_cells(0, 0);
    });
    return records[view];
}

} // namespace

int picture_side(int show_coordinates) {
    return show_coordinates == 1 ? 624 : 592;
}

// Row 0 and column 0 are cleared as well: nothing draws there, and the coordinate shift copies
// from them.
void clear_picture(int side) {
    if (canvas_target != CanvasTarget::BYTES) {
        // Whole rows: the cells right of the picture never reach its file.
        std::memset(canvas_bits, 0xff, static_cast<std::size_t>(side + 1) * CANVAS_ROW_BYTES);
        return;
    }
    for (int x = 0; x <= side; ++x) std::memset(canvas_column(x, 0), 0, side + 1);
}

void compose_picture(const Diagram& d, int show_coordinates, BoardDrawing drawing) {
    const int side = picture_side(show_coordinates);
    const bool bits = canvas_target != CanvasTarget::BYTES;
    if (bits) {
        // The glyphs are laid from their kept records; the empty board is drawn directly in a
        // single picture, copied from its record in the later ones.
        if (drawing == BoardDrawing::FROM_RECORDS) {
            if (show_coordinates == 1) label_bands(d.flipped);
            lay_empty_bit_board(side);
        } else {
            clear_picture(side);
            draw_frame();
            hatch_dark_squares();
        }
    } else if (drawing == BoardDrawing::FROM_RECORDS) {
        // Both records draw in the canvas, so they are made before the picture is begun.
        record_glyphs_of_board(d.squares);
        empty_board_columns();
        lay_empty_board(side);
    } else {
        clear_picture(side);
        draw_frame();
        hatch_dark_squares();
    }
    draw_pieces(d);
    draw_arrows(d);
    if (show_coordinates == 1) {
        if (!bits) {
            shift_for_coordinates();
            draw_labels(d.flipped);
        } else if (drawing == BoardDrawing::FROM_RECORDS) {
            shift_bits_for_coordinates();
            lay_bit_record(label_bands(d.flipped), 0, 0);
        } else {
            shift_bits_for_coordinates();
            clear_label_bands();
            draw_labels(d.flipped);
        }
    }
}

// Recording the glyphs and the empty board costs more than drawing them once: they pay from a
// process's second picture on (a batch), and the first is drawn directly.
void compose_picture(const Diagram& d, int show_coordinates) {
    static std::atomic<int> composed{0};
    compose_picture(d, show_coordinates,
                    composed.fetch_add(1) == 0 ? BoardDrawing::DIRECT : BoardDrawing::FROM_RECORDS);
}

std::uint32_t picture_resolution(PictureSize size) {
    return resolution_of_size[size];
}

std::string picture_bytes(const Diagram& d, int show_coordinates) {
    const int side = picture_side(show_coordinates);
    {
        DrawingBits bits;
        compose_picture(d, show_coordinates);
    }
    std::string bytes(picture_file_size(side), '\0');
    const std::size_t size = encode_bmp_from_bits(side, picture_resolution(d.picture_size),
                                                  reinterpret_cast<std::uint8_t*>(&bytes[0]));
    bytes.resize(size);
    return bytes;
}

bool write_picture_to(const std::string& path, const Diagram& d, int show_coordinates) {
    return write_file_whole(path, picture_bytes(d, show_coordinates));
}
