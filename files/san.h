// Standard algebraic notation: a move as a game file writes it, read against the position it
// is played in, and written back.
#pragma once

#include "core/chess.h"

#include <string>
#include <string_view>

struct SanReading {
    bool ok = false;
    chess::Move move;
    std::string error; // why the text is no legal move here, when not ok
};

// Reads "Nbd7", "exd6", "e8=Q", "e8Q", "O-O", "0-0-0", "Qh4xe1+" and the like: checks,
// mates, "!?"-style suffixes and redundant disambiguation are accepted; which piece moves is
// decided among the legal moves only, so a pinned piece does not make a move ambiguous.
SanReading read_san(const chess::Position& position, std::string_view text);

// The shortest SAN of a legal move, with "+" or "#".
std::string write_san(const chess::Position& position, chess::Move move);
