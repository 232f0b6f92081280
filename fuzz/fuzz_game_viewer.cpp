// Any bytes as a PGN file for the game viewer: the movetext kept reads the same main line as
// without it, its main-line moves count up to the game's plies, and the page built from the
// games is valid UTF-8 with no markup of the file's own and nothing loaded from outside.
#include "export/game_viewer.h"
#include "files/pgn.h"
#include "files/printable_text.h"
#include "fuzz/support.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text), plain_in(text);
    PgnReader reader(in), plain(plain_in);
    reader.keep_movetext(true);
    PgnGame game, without;
    GameViewer viewer{GameLook{}};
    int games = 0;
    while (reader.next(game) && games < 20) {
        ++games;
        fuzz::require(plain.next(without), "the same games with and without the movetext");
        fuzz::require(without.moves == game.moves && without.error == game.error,
                      "the movetext changes nothing of the game");
        int main_moves = 0;
        for (const MovetextItem& item : game.movetext) {
            fuzz::require(item.depth >= 0, "depths count up from the main line");
            if (item.kind == MovetextItem::MOVE && item.depth == 0 && item.ply > 0)
                fuzz::require(item.ply == ++main_moves, "main-line moves in order");
        }
        fuzz::require(main_moves == game.plies(), "every good main-line move is kept");
        viewer.add(game);
    }
    const std::string page = viewer.page();
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);)
        fuzz::require(printable_text(line) == line, "the page is UTF-8 without control characters");
    for (const char* outside : {"http:", "https:", "src="})
        fuzz::require(page.find(outside) == std::string::npos ||
                          text.find(outside) != std::string::npos,
                      "the page links nowhere of its own");
    fuzz::require(page.find("<script", page.find("<script") + 1) == std::string::npos,
                  "the file's text makes no script element");
    return 0;
}
