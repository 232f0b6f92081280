// An animated GIF of a game: one frame per position, the players' names and the result in bars
// above and below the board, encoded with giflib. Small: one global palette made from the
// board's colours, and every frame after the first holds only the rectangle that changed, its
// unchanged pixels transparent. The same game and settings always give the same bytes.
#pragma once

#include "core/diagram.h"
#include "core/render_options.h"

#include <string>
#include <vector>

constexpr int DEFAULT_GIF_PIXELS = 480;
constexpr int MAX_GIF_PIXELS = 2000;
constexpr int DEFAULT_GIF_DELAY = 100; // hundredths of a second per move
constexpr int MAX_GIF_DELAY = 65535;   // the most a GIF frame can ask
// The first frame stays this many delays, the last one this many, so a viewer sees where the
// game starts and how it ends before it loops.
constexpr int GIF_FIRST_HOLD = 2;
constexpr int GIF_LAST_HOLD = 4;

// A bar above or below the board: a player's name at the left, the score at the right.
struct GifBar {
    std::string name;
    std::string score; // "1", "0", "1/2" or empty
};

struct GameAnimation {
    std::vector<Diagram> frames; // in order; each drawn as the PNG of that diagram is
    bool bars = true;            // the two name bars; without them a frame is the board alone
    GifBar top, bottom;
};

struct GifSettings {
    VectorStyle style = VectorStyle::COLOUR;
    int board_pixels = DEFAULT_GIF_PIXELS; // the board's side, as the PNG's
    int delay = DEFAULT_GIF_DELAY;
    // Each frame after the first holds only what changed; false stores every frame whole (to
    // measure what that saves).
    bool changed_rectangles = true;
};

// The height of each bar for a board of that side, 0 without bars.
int gif_bar_height(int board_pixels);

// The GIF's bytes; empty when there are no frames, a side outside MIN_VECTOR_SIDE ..
// MAX_GIF_PIXELS, or the drawing or the encoder fails.
std::string game_gif_bytes(const GameAnimation& animation, const GifSettings& settings);
