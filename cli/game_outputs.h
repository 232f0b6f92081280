// The outputs of a whole game for the renderer: the animated GIF and the web page viewer.
#pragma once

#include "core/render_options.h"
#include "export/game_frames.h"

#include <functional>
#include <string>

struct GameOutputRequest {
    std::string pgn;
    int game = 1;
    bool all_games = true; // the viewer: every game of the file unless --game chooses one
    // The first and the last position of the animation: a ply, or a move with its side; -1 and
    // 0 when not given (the game's start and its end).
    int first_ply = -1, first_move = 0;
    bool first_black = false;
    int last_ply = -1, last_move = 0;
    bool last_black = false;
    std::string gif, viewer; // the files, empty when not asked for
    GifSettings gif_settings;
    bool names = true;
    GameLook look;
};

// Writes the asked outputs, each whole or not at all; false when one could not be made, each
// cause given to report.
bool write_game_outputs(const GameOutputRequest& request,
                        const std::function<void(const std::string&)>& report);

// "1", "0.5", "2.25": seconds with at most two decimals, as hundredths; -1 when it is no such
// number or outside 0.01 .. 655.35.
int parse_delay(const std::string& text);
