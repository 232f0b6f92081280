// Annotated games set as book pages: a header per game, the moves in figurine (or localised)
// notation with the main line in bold, comments and variations in the text, and diagrams where
// the author marked them; laid out by Pango in one or two columns, one PDF.
#pragma once

#include "export/sheet.h"
#include "files/pgn.h"

#include <string>
#include <vector>

// How piece letters are written: figurines drawn from the diagrams' own outlines, or the
// letters of a language.
enum class Notation { FIGURINE, EN, DE, FR, ES, IT, NL, RU, TR };

// The word of each notation, as the renderer's option takes it; one table, used both ways.
const char* notation_word(Notation notation);
bool notation_from_word(const std::string& word, Notation* notation);

struct BookLayout {
    Paper paper = Paper::A4;
    int columns = 2;          // 1 or 2
    double diagram_width = 0; // 0: the default; up to 1: a share of the column; more: points
    int diagram_every = 0;    // also a diagram after every that many plies; 0: only at marks
    bool contents = false;    // a table of the games at the front
    Notation notation = Notation::FIGURINE;
};

// The piece letters of a SAN move ("Nxe5", "e8=Q+") put in the notation: the text of the move
// and, for each piece letter, where it stands and which piece it is (a white PieceKind), so a
// figurine can be drawn there. Letters other than piece letters are left as they are.
struct NotatedMove {
    std::string text;
    struct Piece {
        std::size_t at, length; // bytes of text holding the piece's letter
        int kind;
    };
    std::vector<Piece> pieces;
};
NotatedMove notate_move(const std::string& san, Notation notation);

// The words of a comment with soft hyphens (U+00AD) where the hyphenation patterns of the
// notation's language allow a break (English for figurines), so a line may break there with a
// hyphen; the words as they are when Debian's patterns for the language are not installed.
std::string hyphenated(const std::string& words, Notation notation);

// The symbol a NAG stands for ("$14" gives "⩲", "!?" stays "!?"); empty for one no reader knows.
std::string nag_symbol(const std::string& nag);

// How many of a paragraph's `rest` lines still to place go in the column, when `fit` of them
// have room there: never one line alone at either end of a column when the paragraph has more
// (no orphan, no widow), unless the column is empty and so no other has more room.
int book_lines_in_column(int fit, int rest, bool column_empty);

// A diagram as the pages show it: its page (0 = the first), its square in points from the
// page's top left, and what it shows.
struct BookDiagram {
    int page;
    double x, y, side;
    Diagram diagram;
};

// Far more diagrams than a book holds: every one is a drawing kept until the pages are drawn.
constexpr std::size_t MAX_BOOK_DIAGRAMS = 10000;

// The PDF; empty when cairo could not make it or the games call for more than
// MAX_BOOK_DIAGRAMS diagrams (then `why`, when given, says so). The games need their movetext
// kept (PgnReader::keep_movetext). Two calls with the same games give the same bytes.
// `diagrams`, when given, gets every diagram in the order of the pages.
std::string book_pdf_bytes(const std::vector<PgnGame>& games, const BookLayout& layout,
                           std::vector<BookDiagram>* diagrams = nullptr,
                           std::string* why = nullptr);
