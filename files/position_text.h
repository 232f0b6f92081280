// A position pasted or typed as text: a FEN record (whole, or the placement alone) or a PGN
// game, whose last position is taken.
#pragma once

#include "core/chess.h"
#include "files/pgn.h"
#include "files/position_fen.h"

#include <string>
#include <vector>

struct TextPosition {
    bool ok = false;
    chess::Position position;
    bool side_given = false;      // a FEN with its second field, or a game
    std::vector<PgnArrow> arrows; // those of the game's last comment
    std::vector<PgnSquare> squares;
    std::string error; // why the text is no position, for the Attention box
};

TextPosition read_position_text(const std::string& text);
// Whether the text is read as a FEN (in any form below) rather than as PGN.
bool text_is_fen(const std::string& text);

// The FEN a pasted or typed text holds: the text after a "FEN:" label, or the path of a lichess
// analysis or editor address with "_" for the blanks ("https://lichess.org/analysis/8/8/8/8/8/
// 8/8/K1k5_w_-_-_0_1"); otherwise the text itself. `offset` is where it starts in the text.
struct FenInText {
    std::string fen;
    std::size_t offset = 0;
};
FenInText fen_in_text(const std::string& text);
// A position typed or pasted as a FEN in any of the forms above, or as an EPD line (its four
// fields and operations such as bm Qg7#;). Where it is wrong counts in the whole text.
PositionReading read_typed_position(const std::string& text);
