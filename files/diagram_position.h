// The one place where a chess position becomes a diagram and a diagram a chess position.
#pragma once

#include "core/chess.h"
#include "core/diagram.h"
#include "files/pgn.h"

#include <string>
#include <vector>

// The pieces (markers are no pieces), the side a FEN of the diagram names, and what a FEN
// brought in: castling rights while the kings and rooks still stand for them (as they stand
// when no FEN came), its en passant square while the pawn stands beside it, its counters.
chess::Position position_of_diagram(const Diagram& diagram);

// Replaces the pieces, markers, arrows and highlights of the diagram by the position, the
// arrows of its comment (at most one fewer than the list holds, as with the mouse) and its
// squares; the side shown is `shown` (NO_SIDE: none), and the position's side, castling, en
// passant square and counters are kept for its FEN. Orientation, theme and the rest stay.
void put_position_on_diagram(Diagram& diagram, const chess::Position& position, Side shown,
                             const std::vector<PgnArrow>& arrows = {},
                             const std::vector<PgnSquare>& squares = {});

// The full FEN of the diagram, as Copy FEN puts it on the clipboard and --fen-out prints it.
std::string diagram_fen(const Diagram& diagram);
// The fields after the placement ("b Qkq e3 5 40"), of the diagram or of a position.
std::string fen_fields(const Diagram& diagram);
std::string fen_fields(const chess::Position& position);

// A one-game PGN of the diagram: its FEN as the start, no moves, and its arrows and
// highlights in a "%cal"/"%csl" comment.
std::string diagram_pgn(const Diagram& diagram);
