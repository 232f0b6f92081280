// The positions of a batch: every line of an EPD or FEN list, or the chosen positions of every
// game of a PGN file, in the order of the file, with what names, captions and solutions need.
#pragma once

#include "core/chess.h"
#include "files/pgn.h"

#include <string>
#include <vector>

struct BatchPosition {
    int number = 0; // 1, 2, ... in the order of the file; a bad line or game takes its number too
    int line = 0;   // of an EPD or FEN list; 0 for a game
    int game = 0;   // of a PGN file; 0 for a list
    chess::Position position;
    bool side_known = false;
    std::vector<PgnArrow> arrows; // a game's arrows at the position
    std::vector<PgnSquare> squares;
    std::string id;       // EPD id
    std::string comment;  // EPD c0
    std::string solution; // EPD pv or bm, numbered, or the game's moves after the position
    std::string caption;  // the text of a game's diagram mark comment, "{[#] ...}"
    std::string white, black, round, date; // the game's tags
    int ply = -1;                          // of a game: the half-moves played before it
};

struct BatchInputError {
    int number = 0;    // the position's sequence number
    std::string where; // "line 12" or "game 3"
    std::string reason;
};

// Which position of a game, when the game has no diagram marks or a choice is given.
struct GameChoice {
    int ply = -1; // after this many half-moves; -1: not given
    int move = 0; // after this move of White (move_side 'w') or of Black ('b'); 0: not given
    char move_side = 'w';
    bool given() const { return ply >= 0 || move > 0; }
};

// The longest line a list may hold, and the most of a game's moves kept as a solution.
constexpr std::size_t MAX_LIST_LINE = 64 * 1024;
constexpr std::size_t MAX_SOLUTION = 4096;

struct BatchInput {
    bool opened = false;
    std::string problem; // why the file could not be read to its end, as TextInput says
    bool is_pgn = false;
    std::vector<BatchPosition> positions;
    std::vector<BatchInputError> errors;
    std::size_t parts = 0; // the parts a game file was read in at once; 0: in one piece
};

// The least of a game file's bytes worth a reader of its own.
constexpr std::size_t PART_BYTES = 64 * 1024;

// A PGN file by its extension ".pgn" or a first line starting with '['; any other file is a
// list of positions. A large game file is read in parts on up to `readers` threads at once, each
// part from a header's start on; the positions, errors and their order are those of one reading.
BatchInput read_batch_input(const std::string& path, const GameChoice& choice, int readers = 1,
                            std::size_t part_bytes = PART_BYTES);
// The same from the text of a list or a game file.
BatchInput read_batch_text(const std::string& text, bool is_pgn, const GameChoice& choice);
