// The diagrams of a replayed game, as its animation and its viewer show them.
#pragma once

#include "core/diagram.h"
#include "export/game_gif.h"
#include "files/game_replay.h"

#include <string>
#include <vector>

// What every position of a game is shown with.
struct GameLook {
    int flipped = 0;
    int theme_index = 0;
    int show_coordinates = 0;
    int side = -1; // a Side shown for every position; -1: each position's own side
};

// The last move's squares are highlighted in this colour, as game sites do.
constexpr MarkColour LAST_MOVE_COLOUR = MarkColour::YELLOW;

// The diagram of one step: its position, the arrows and squares of its comments, the last
// move's two squares highlighted, and the look.
Diagram step_diagram(const GameStep& step, const GameLook& look);

// Each side's share of the result ("1", "0", "1/2" as "½"), empty for an unfinished game.
std::string white_score(const PgnGame& game);
std::string black_score(const PgnGame& game);
// A player's name with the rating the tags give, such as "Kasparov, Garry (2851)".
std::string player_line(const PgnGame& game, bool white);

// The frames of the steps with the bars: the White player on White's side of the board.
GameAnimation game_animation(const PgnGame& game, const std::vector<GameStep>& steps,
                             const GameLook& look, bool bars);

// The GIF of a game from ply `first` to ply `last` (-1: its end), as the renderer and the batch
// write it; empty when it cannot be made (see game_gif_bytes).
std::string game_gif_of(const PgnGame& game, int first, int last, const GameLook& look, bool bars,
                        const GifSettings& settings);
