// A position pasted or typed as text: a FEN record (whole, or the placement alone) or a PGN
// game, whose last position is taken.
#pragma once

#include "core/chess.h"
#include "files/pgn.h"

#include <string>
#include <vector>

struct TextPosition {
    bool ok = false;
    chess::Position position;
    bool side_given = false;      // a FEN with its second field, or a game
    std::vector<PgnArrow> arrows; // those of the game's last comment
    std::string error;            // why the text is no position, for the Attention box
};

TextPosition read_position_text(const std::string& text);
