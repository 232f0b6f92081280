// Any bytes as a PGN file: every game read holds only legal moves that print back as SAN
// reading the same, keeps its tags short, and the games are the same with and without moves and
// when read after passing over the games before them.
#include "core/chess.h"
#include "files/pgn.h"
#include "files/san.h"
#include "fuzz/support.h"

#include <cstdint>
#include <sstream>
#include <string>

// Three readings run side by side: the full one leads, a tags-only listing advances one game for
// each of its games, and a fresh stream looks up the same game by its number. The count in games
// serves as the expected number and as the lookup's argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text), tags_in(text);
    PgnReader reader(in), tags_reader(tags_in);
    PgnGame game, listed;
    int games = 0;
    while (reader.next(game)) {
        ++games;
        fuzz::require(tags_reader.next(listed, false), "the listing finds the same games");
        // The lookup starts from the top of the text each time, so for the third game it has to
        // pass over two others first.
        std::istringstream again_in(text);
        PgnGame again;
        fuzz::require(read_pgn_game(again_in, games, again) && again.tags == game.tags &&
                          again.moves == game.moves && again.result == game.result,
                      "a game read after passing over those before it is the same");
        fuzz::require(listed.tags == game.tags && listed.result == game.result,
                      "the listing reads the same tags");
        fuzz::require(game.number == games, "games are numbered from 1");
        for (const auto& tag : game.tags)
            fuzz::require(tag.first.size() <= 64 && tag.second.size() <= 255, "tags stay short");
        // The replay begins at the game's own start, which need not be the usual opening position.
        // Both the legality check and the SAN need the position before the move, so it advances
        // only at the end of each round.
        chess::Position position = game.start;
        for (const chess::Move& move : game.moves) {
            chess::MoveList legal;
            chess::legal_moves(position, legal);
            bool found = false;
            for (const chess::Move& m : legal) found |= m == move;
            fuzz::require(found, "every move kept is legal");
            const SanReading again = read_san(position, write_san(position, move));
            fuzz::require(again.ok && again.move == move, "a written SAN reads the same move");
            position = chess::after(position, move);
        }
        // Ply 0 stands before the first move and plies() after the last, so a game of 40 plies
        // allows 0 to 40.
        for (int ply : game.diagram_plies)
            fuzz::require(ply >= 0 && ply <= game.plies(), "diagram marks stand at a ply");
        for (const PgnArrow& arrow : game.arrows)
            fuzz::require(arrow.ply >= 0 && arrow.ply <= game.plies() && arrow.from >= 0 &&
                              arrow.from < 64 && arrow.to >= 0 && arrow.to < 64,
                          "arrows stand at a ply, between squares");
    }
    // The loop ends when the full reader does, so a surplus game in the listing shows only here.
    fuzz::require(!tags_reader.next(listed, false), "the listing finds no more games");
    return 0;
}
