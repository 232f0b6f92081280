// One line of an EPD or FEN list, as puzzle collections keep their positions: the four position
// fields of EPD (or the six of a FEN record, or the placement alone), then EPD operations such as
// id "Puzzle 12"; c0 "Mate in two"; bm Qg7#; pv Qg7+ Kxg7 Nf5+;
#pragma once

#include "core/chess.h"

#include <string>

struct EpdRecord {
    bool ok = false;
    chess::Position position;
    bool side_given = false;
    // The operations a book needs; every other operation is read and passed over.
    std::string id;         // id: the position's name
    std::string comment;    // c0: its caption
    std::string best_moves; // bm: the solution's moves as written, separated by spaces
    std::string variation;  // pv: the line of play as written
    std::string error;      // what is wrong, when not ok
    std::size_t at = 0;     // 0-based character of the line where it is wrong
};

// Reads one line (without its line end).
EpdRecord read_epd_line(const std::string& line);

// Whether a line of a list holds no position: blank, or a comment starting with '#'.
bool is_epd_blank_or_comment(const std::string& line);
