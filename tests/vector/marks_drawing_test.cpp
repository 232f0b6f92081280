// Coloured arrows and highlighted squares as the vector drawing shows them: colours read back
// from the PNG (libpng through cairo's reader), highlights confined to their square under the
// piece, and the worksheet drawing them as the single files do (pdftoppm).
#include "core/board_geometry.h"
#include "export/sheet.h"
#include "export/vector/vector_files.h"
#include "files/diagram_position.h"
#include "files/pgn.h"
#include "tests/support/test_support.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

struct Channels {
    int r, g, b;
};
Channels channels(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
            static_cast<int>(argb & 255)};
}

// What a reader calls the colour of a pixel of the colour style.
std::string hue_name(Channels c) {
    if (std::max({c.r, c.g, c.b}) < 70) return "black";
    if (c.b > c.r && c.b > c.g) return "blue";
    if (c.g > c.r && c.g > c.b) return "green";
    return c.g > c.b + 60 ? "yellow" : "red";
}

// At 592 pixels a layout unit is one pixel, so the shaft (10 wide) is ten pixels.
constexpr int SIDE = 592;

// %cal colours come back from the picture along each arrow's shaft, on light and dark squares;
// in print the four colours and today's arrow are told apart by the share of black, grey and
// white pixels along the shaft: solid black, mid grey, hollow and hatched.
TEST(VectorMarks, ArrowColoursReadBackFromTheShaft) {
    PgnGame game;
    ASSERT_TRUE(read_pgn_text("{[%cal Ga2a7,Rc2c7,Yf2f7,Bh2h7]} *", game));
    Diagram d = vt::empty_diagram(0);
    put_position_on_diagram(d, chess::Position{}, NO_SIDE, game.arrows_at(0), {});
    Arrow plain;
    plain.from = square_at(3, 2);
    plain.to = square_at(3, 7);
    d.arrows.push_back(plain); // d2-d7 in today's colour
    ASSERT_EQ(d.arrows.size(), 5u);
    const vt::Pixels colour = vt::decode_png(png_bytes(d, VectorStyle::COLOUR, SIDE));
    const vt::Pixels print = vt::decode_png(png_bytes(d, VectorStyle::PRINT, SIDE));
    ASSERT_EQ(colour.width, SIDE);
    ASSERT_EQ(print.width, SIDE);
    const VectorLayout l = vector_layout(false);

    struct Expect {
        int column;
        const char* hue;
        // Print: least share of black, grey and white pixels along the shaft, in percent.
        int black, grey, white;
        bool hatched;
    };
    const Expect expects[] = {
        {0, "green", 90, 0, 0, false},  {2, "red", 0, 90, 0, false},
        {5, "yellow", 0, 0, 90, false}, {7, "blue", 0, 0, 0, true},
        {3, "black", 90, 0, 0, false},
    };
    for (const Expect& e : expects) {
        const int x = static_cast<int>(layout_centre_x(l, e.column));
        // Ranks 3 to 6, a square of each colour at least, away from the start and the head.
        for (bool light : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "column " << e.column << (light ? " light" : " dark"));
            int black = 0, grey = 0, white = 0, pixels = 0;
            for (int r = 2; r <= 5; ++r) {
                if (is_light(e.column, r) != light) continue;
                const int top = static_cast<int>(l.y_edges[7 - r]) + 2;
                const int bottom = static_cast<int>(l.y_edges[8 - r]) - 2;
                EXPECT_EQ(hue_name(channels(colour.at(x, (top + bottom) / 2))), e.hue);
                for (int y = top; y < bottom; ++y) {
                    const int v = print.grey(x, y);
                    (v < 64 ? black : v > 191 ? white : grey)++;
                    ++pixels;
                }
            }
            ASSERT_GT(pixels, 0);
            EXPECT_GE(100 * black, e.black * pixels);
            EXPECT_GE(100 * grey, e.grey * pixels);
            EXPECT_GE(100 * white, e.white * pixels);
            if (e.hatched) {
                EXPECT_GT(100 * black, 10 * pixels) << "stripes";
                EXPECT_GT(100 * white, 20 * pixels) << "and the white between them";
            }
        }
    }
}

// A highlight changes only its own square and lies under the piece: for each colour, under a
// white and a black king, on a light and a dark square, in both styles, every pixel of the
// figure's own ink stays as it was and nothing outside the square changes.
TEST(VectorMarks, HighlightsChangeOnlyTheirSquareAndLeaveThePiece) {
    const int light_square = square_at(4, 4), dark_square = square_at(3, 4); // e4, d4
    for (VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT}) {
        for (int colour = 1; colour < MARK_COLOUR_COUNT; ++colour) {
            int corner[2] = {0, 0}; // the grey of a corner of the light and the dark square
            for (int kind : {WHITE_KING, BLACK_KING})
                for (int square : {light_square, dark_square})
                    for (bool flipped : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << VECTOR_STYLE_WORDS[static_cast<int>(style)] << " "
                                     << MARK_COLOUR_LETTERS[colour] << " kind " << kind << " on "
                                     << square_name(square) << (flipped ? " flipped" : ""));
                        Diagram empty = vt::empty_diagram(0);
                        empty.flipped = flipped;
                        Diagram piece = empty;
                        piece.squares[square] = kind;
                        Diagram marked = piece;
                        marked.highlights = {{square, static_cast<MarkColour>(colour)}};
                        const vt::Pixels e = vt::decode_png(png_bytes(empty, style, SIDE));
                        const vt::Pixels p = vt::decode_png(png_bytes(piece, style, SIDE));
                        const vt::Pixels m = vt::decode_png(png_bytes(marked, style, SIDE));
                        const VectorLayout l = vector_layout(false);
                        const int c = view_column(file_of(square), flipped);
                        const int r = view_row(rank_of(square), flipped);
                        const int x0 = static_cast<int>(l.x_edges[c]);
                        const int x1 = static_cast<int>(l.x_edges[c + 1]);
                        const int y0 = static_cast<int>(l.y_edges[7 - r]);
                        const int y1 = static_cast<int>(l.y_edges[8 - r]);
                        int changed_inside = 0, changed_outside = 0, ink = 0, ink_kept = 0;
                        for (int y = 0; y < SIDE; ++y)
                            for (int x = 0; x < SIDE; ++x) {
                                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                                if (p.at(x, y) != m.at(x, y))
                                    (inside ? changed_inside : changed_outside)++;
                                // The figure's ink: what the piece put down in full black or
                                // white where the square was far from it.
                                const std::uint32_t v = p.at(x, y);
                                if (std::abs(p.grey(x, y) - e.grey(x, y)) < 64 ||
                                    (v != 0xFF000000u && v != 0xFFFFFFFFu))
                                    continue;
                                ++ink;
                                // A hair at the halo's edge lets the square in.
                                const Channels was = channels(v), is = channels(m.at(x, y));
                                ink_kept += std::abs(was.r - is.r) <= 2 &&
                                            std::abs(was.g - is.g) <= 2 &&
                                            std::abs(was.b - is.b) <= 2;
                            }
                        EXPECT_EQ(changed_outside, 0);
                        EXPECT_GT(changed_inside, (x1 - x0) * (y1 - y0) / 10);
                        EXPECT_GT(ink, 500);
                        EXPECT_EQ(ink_kept, ink);
                        if (!flipped && kind == WHITE_KING)
                            corner[square == light_square] = m.grey(x0 + 8, y0 + 8);
                    }
            // In colour the square's own colour shows through the highlight.
            if (style == VectorStyle::COLOUR) {
                EXPECT_GT(corner[1] - corner[0], 25)
                    << MARK_COLOUR_LETTERS[colour] << ": light and dark squares apart";
            }
        }
    }
}

// The worksheet draws the marks as the single PDF does: the ink they add to its page, rasterised
// by poppler, is the ink they add to a PDF of the diagram alone, by area.
TEST(VectorMarks, TheWorksheetDrawsThemAsTheSinglePdf) {
    test::TempDir dir;
    const Diagram marked = vt::marks_diagram();
    Diagram plain = marked;
    plain.arrows.clear();
    plain.highlights.clear();
    // The diagram of a one-by-one A4 sheet: the page less its 15 mm margins across.
    constexpr int SHEET_DIAGRAM_SIDE = 510;
    auto differing = [&](const std::string& a_pdf, const std::string& b_pdf) {
        const std::string a = dir.file("a.pdf"), b = dir.file("b.pdf");
        test::write_file(a, a_pdf);
        test::write_file(b, b_pdf);
        for (const std::string& f : {a, b})
            EXPECT_EQ(vt::run("pdftoppm -r 72 -f 1 -l 1 -png -singlefile '" + f + "' '" + f +
                              "' 2>/dev/null"),
                      0);
        const vt::Pixels pa = vt::decode_png(test::read_file(a + ".png"));
        const vt::Pixels pb = vt::decode_png(test::read_file(b + ".png"));
        EXPECT_GT(pa.width, 0);
        EXPECT_EQ(pa.argb.size(), pb.argb.size());
        int count = 0;
        for (std::size_t i = 0; i < pa.argb.size() && i < pb.argb.size(); ++i)
            count += pa.argb[i] != pb.argb[i];
        return count;
    };
    for (VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT}) {
        SCOPED_TRACE(VECTOR_STYLE_WORDS[static_cast<int>(style)]);
        SheetLayout layout;
        layout.columns = layout.rows = 1;
        layout.style = style;
        SheetEntry with, without;
        with.diagram = marked;
        without.diagram = plain;
        const int on_sheet =
            differing(sheet_pdf_bytes({with}, layout), sheet_pdf_bytes({without}, layout));
        const int alone = differing(pdf_bytes(marked, style, SHEET_DIAGRAM_SIDE),
                                    pdf_bytes(plain, style, SHEET_DIAGRAM_SIDE));
        EXPECT_GT(alone, 20000);
        EXPECT_NEAR(on_sheet, alone, alone / 10);
    }
}

} // namespace
