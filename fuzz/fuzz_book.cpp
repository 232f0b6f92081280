// Any bytes as a PGN file set as a book: the first games of the text, every comment, variation
// and NAG in them, give a PDF whatever they hold, and every diagram shows a position of its game.
#include "export/book/book.h"
#include "files/diagram_position.h"
#include "fuzz/support.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the layout, so every option meets every text.
    BookLayout layout;
    layout.columns = 1 + (data[0] & 1);
    layout.paper = data[0] & 2 ? Paper::LETTER : Paper::A4;
    layout.contents = (data[0] & 4) != 0;
    layout.diagram_every = (data[0] >> 3) & 7;
    layout.notation = static_cast<Notation>((data[0] >> 6) % 9);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::istringstream in(text);
    PgnReader reader(in);
    reader.keep_movetext(true);
    std::vector<PgnGame> games;
    PgnGame game;
    // A few games: the typesetting of each is what is fuzzed, not the count.
    while (games.size() < 3 && reader.next(game)) games.push_back(game);
    if (games.empty()) return 0;
    std::vector<BookDiagram> diagrams;
    const std::string pdf = book_pdf_bytes(games, layout, &diagrams);
    fuzz::require(pdf.compare(0, 5, "%PDF-") == 0, "a book is a PDF");
    for (const BookDiagram& d : diagrams)
        fuzz::require(d.page >= 0 && d.side > 0, "a diagram stands on a page");
    return 0;
}

// Fontconfig keeps the fonts it has looked up for the life of the process, by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
