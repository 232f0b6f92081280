// A game replayed into the positions it passes through, each with the move that led to it and
// what the game's comments say about it: what an animation or a game viewer shows frame by frame.
#pragma once

#include "core/chess.h"
#include "files/pgn.h"

#include <istream>
#include <string>
#include <vector>

struct GameStep {
    int ply = 0;                 // half-moves played, 0 = the game's start
    chess::Position position;    // after them
    int from = chess::NO_SQUARE; // the last move's squares; NO_SQUARE at the start
    int to = chess::NO_SQUARE;
    std::string san;                // the last move, empty at the start
    std::vector<PgnArrow> arrows;   // of the comments that stand with this position
    std::vector<PgnSquare> squares; // the same
};

// The steps from ply `first` to ply `last` (both clamped to the game's good moves; last -1 for
// the end), in order; never empty.
std::vector<GameStep> replay_game(const PgnGame& game, int first = 0, int last = -1);

// Reads game `number` (1 = the first) of a file with its movetext kept, passing over the games
// before it; false when the file holds fewer games.
bool read_pgn_game_with_movetext(std::istream& in, int number, PgnGame& game);

// The names of the players from the tags, "?" for a missing one.
std::string white_player(const PgnGame& game);
std::string black_player(const PgnGame& game);
// The year of the Date tag ("2024.05.01" gives "2024"), empty when it has none.
std::string game_year(const PgnGame& game);
