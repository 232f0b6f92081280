// A worksheet page as the three PDF readers people print with draw it: poppler (pdftoppm),
// Ghostscript and MuPDF, at 150, 300 and 600 dpi, against each other and against the single PDF
// of the same diagram drawn the same way.
#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "export/sheet.h"
#include "export/vector/vector_files.h"
#include "tests/support/test_support.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace {

constexpr double A4_WIDTH = 595.276, A4_HEIGHT = 841.89;
// The diagram of a one-by-one A4 sheet: the page less its 15 mm margins across.
constexpr int SHEET_DIAGRAM_SIDE = 510;

// Share of a binary PGM's area the ink covers, in percent (grey levels count in part); -1 when
// the bytes are no PGM.
double ink_percent(const std::string& pgm) {
    // Header: "P5", width, height, largest value, each after white space or a # comment line.
    std::size_t at = 2;
    long fields[3];
    for (long& field : fields) {
        while (at < pgm.size() &&
               (std::isspace(static_cast<unsigned char>(pgm[at])) || pgm[at] == '#'))
            at = pgm[at] == '#' ? pgm.find('\n', at) : at + 1;
        if (at >= pgm.size()) return -1;
        field = std::strtol(pgm.c_str() + at, nullptr, 10);
        at = pgm.find_first_not_of("0123456789", at);
    }
    const std::size_t pixels = static_cast<std::size_t>(fields[0] * fields[1]);
    if (pgm.compare(0, 2, "P5") != 0 || fields[2] != 255 || pgm.size() < at + 1 + pixels) return -1;
    double ink = 0;
    for (std::size_t i = at + 1; i < at + 1 + pixels; ++i)
        ink += 255 - static_cast<unsigned char>(pgm[i]);
    return 100 * ink / 255 / static_cast<double>(pixels);
}

struct Reader {
    const char* name;
    const char* command; // %1: the PDF, %2: the PGM, %3: the resolution
};
const Reader READERS[] = {
    {"poppler", "pdftoppm -r %3 -f 1 -l 1 -gray -singlefile %1 %2.stem && mv %2.stem.pgm %2"},
    {"ghostscript", "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pgmraw -dTextAlphaBits=4 "
                    "-dGraphicsAlphaBits=4 -r%3 -dFirstPage=1 -dLastPage=1 -sOutputFile=%2 %1"},
    {"mupdf", "mutool draw -q -r %3 -c gray -o %2 %1 1"},
};

std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// The first page's ink through a reader, in percent of the page.
double page_ink(const Reader& reader, const std::string& pdf, int dpi, const std::string& pgm) {
    std::string command = replaced(reader.command, "%1", "'" + pdf + "'");
    command = replaced(command, "%2", "'" + pgm + "'");
    command = replaced(command, "%3", std::to_string(dpi));
    EXPECT_EQ(vt::run(command + " 2>/dev/null"), 0) << command;
    const double ink = ink_percent(test::read_file(pgm));
    EXPECT_GE(ink, 0) << command;
    return ink;
}

// A board with every figure on both square colours.
Diagram every_figure() {
    Diagram d = vt::empty_diagram();
    int square = 0;
    for (int kind = WHITE_KING; kind <= CROSS; ++kind)
        for (int twice = 0; twice < 2; ++twice, ++square) {
            // Neighbours in a row: one light square and one dark.
            const int c = square % 8, r = square / 8;
            test::set_code(d, c, r, code_for(kind, c, r));
        }
    return d;
}

TEST(SheetReaders, PageInkAgreesAcrossReadersAndWithTheSinglePdf) {
    test::TempDir dir;
    const Diagram d = every_figure();
    SheetEntry entry;
    entry.diagram = d;
    SheetLayout layout;
    layout.columns = layout.rows = 1;
    const std::string sheet = dir.file("sheet.pdf"), single = dir.file("single.pdf");
    test::write_file(sheet, sheet_pdf_bytes({entry}, layout));
    test::write_file(single, pdf_bytes(d, VectorStyle::PRINT, SHEET_DIAGRAM_SIDE));
    // The single page's ink over the sheet's page.
    const double area = SHEET_DIAGRAM_SIDE * SHEET_DIAGRAM_SIDE / (A4_WIDTH * A4_HEIGHT);
    for (int dpi : {150, 300, 600}) {
        double ink[3];
        for (int i = 0; i < 3; ++i) {
            const Reader& r = READERS[i];
            ink[i] = page_ink(r, sheet, dpi, dir.file("sheet.pgm"));
            const double expected = area * page_ink(r, single, dpi, dir.file("single.pgm"));
            // Ghostscript draws a font's glyphs without anti-aliasing, which below 600 dpi
            // thickens the thin hatching of the glyphs; the other two draw them as paths.
            const double within = i == 1 && dpi < 600 ? 1.5 : 0.25;
            EXPECT_NEAR(ink[i], expected, within) << r.name << " at " << dpi << " dpi";
        }
        EXPECT_NEAR(ink[0], ink[2], 0.5) << "poppler and MuPDF at " << dpi << " dpi";
    }
}

} // namespace
