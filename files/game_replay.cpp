/*
 * Plays a game's moves from its start position and copies out one step for each ply in the wanted
 * range. It also reads a numbered game from a stream and takes display text from its tags.
 */
#include "files/game_replay.h"

#include "files/san.h"

#include <algorithm>
#include <cctype>

std::vector<GameStep> replay_game(const PgnGame& game, int first, int last) {
    const int plies = game.plies();
    // The order of the clamps gives 0 <= first <= last <= plies, so at least one step comes out.
    // With 40 plies, first 50 and last -1, both become 40.
    if (last < 0 || last > plies) last = plies;
    if (first < 0) first = 0;
    if (first > last) first = last;
    std::vector<GameStep> steps;
    steps.reserve(static_cast<std::size_t>(last - first + 1));
    // One step is carried through the loop and copied when kept, so plies before `first` must
    // still be played.
    GameStep step;
    step.position = game.start;
    std::size_t arrow = 0, square = 0;
    for (int ply = 0; ply <= last; ++ply) {
        if (ply > 0) {
            const chess::Move move = game.moves[static_cast<std::size_t>(ply - 1)];
            // The SAN must be written before the position advances, as it describes the move from
            // the position it is played in.
            if (ply >= first) step.san = write_san(step.position, move);
            step.position = chess::after(step.position, move);
            step.from = move.from;
            step.to = move.to;
        }
        step.ply = ply;
        if (ply >= first) {
            // The marks stand in the order of the plies: each is looked at once.
            step.arrows.clear();
            step.squares.clear();
            while (arrow < game.arrows.size() && game.arrows[arrow].ply < ply) ++arrow;
            // The cursors only move forward, which relies on the marks being sorted by ply.
            for (; arrow < game.arrows.size() && game.arrows[arrow].ply == ply; ++arrow)
                step.arrows.push_back(game.arrows[arrow]);
            while (square < game.squares.size() && game.squares[square].ply < ply) ++square;
            // A square marked again takes its last colour, as PgnGame::squares_at gives it.
            for (; square < game.squares.size() && game.squares[square].ply == ply; ++square) {
                const PgnSquare& s = game.squares[square];
                auto same = std::find_if(step.squares.begin(), step.squares.end(),
                                         [&](const PgnSquare& e) { return e.square == s.square; });
                if (same != step.squares.end())
                    same->colour = s.colour;
                else
                    step.squares.push_back(s);
            }
            steps.push_back(step);
        }
    }
    return steps;
}

// A number below 1 returns false without reading. Otherwise `game` is overwritten by each game
// passed over, so after false it is not the one asked for.
bool read_pgn_game_with_movetext(std::istream& in, int number, PgnGame& game) {
    PgnReader reader(in);
    reader.keep_movetext(true);
    for (int n = 1; n < number; ++n)
        if (!reader.next(game, false)) return false;
    return number >= 1 && reader.next(game);
}

namespace {

// A tag that is present but empty also gives "?".
std::string player(const PgnGame& game, const char* tag) {
    const std::string name = game.tag(tag);
    return name.empty() ? "?" : name;
}

} // namespace

std::string white_player(const PgnGame& game) {
    return player(game, "White");
}
std::string black_player(const PgnGame& game) {
    return player(game, "Black");
}

std::string game_year(const PgnGame& game) {
    const std::string date = game.tag("Date");
    if (date.size() < 4) return "";
    for (int i = 0; i < 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(date[static_cast<std::size_t>(i)]))) return "";
    return date.substr(0, 4);
}
