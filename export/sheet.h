// A printable worksheet: diagrams laid out in a grid on A4 or Letter pages, each with its caption
// below, page numbers at the foot, and optional pages of solutions after them; one PDF, drawn with
// the vector drawing of a diagram, so every piece figure is held in the file once however many
// diagrams show it.
#pragma once

#include "core/diagram.h"
#include "export/vector/vector_drawing.h"

#include <string>
#include <vector>

enum class Paper { A4, LETTER };

struct SheetEntry {
    Diagram diagram;
    std::string heading; // the first caption line, such as "12. White to move"
    std::string caption; // the author's caption, such as "Mate in two"; may be empty
    // Where the position comes from, such as "Carlsen – Anand" or an EPD id, on a line of its
    // own; may be empty. source_tail, such as ", 2023", follows it and stays when the source is
    // too wide and is cut.
    std::string source, source_tail;
    std::string number;   // the entry's number on the solution pages, such as "12."
    std::string solution; // may be empty
};

struct SheetLayout {
    Paper paper = Paper::A4;
    int columns = 2, rows = 3;
    bool solutions = false;
    VectorStyle style = VectorStyle::PRINT;
    int show_coordinates = 0;
};

// The largest grid a page takes: diagrams smaller than this are no use on paper.
constexpr int MAX_SHEET_COLUMNS = 6;
constexpr int MAX_SHEET_ROWS = 8;

// The PDF; empty when cairo could not make it. Two calls with the same entries give the same
// bytes (no time stamp). Text that is not UTF-8 is read as Latin-1, as old game files hold it.
// When it is empty, *error (when given) says why: a grid it cannot lay out, or cairo's reason.
std::string sheet_pdf_bytes(const std::vector<SheetEntry>& entries, const SheetLayout& layout,
                            std::string* error = nullptr);
