// A diagram's pieces as a chess position, and a chess position put on a diagram.
#pragma once

#include "core/chess.h"
#include "core/diagram.h"
#include "files/pgn.h"

#include <vector>

// The pieces (markers are no pieces), the side to move (White when none is shown), castling
// as the kings and rooks stand, no en passant square, "0 1".
chess::Position position_of_diagram(const Diagram& diagram);

// Replaces the pieces, markers and arrows of the diagram by the position and the arrows that
// the editor can draw (lines, diagonals, knight jumps; at most one fewer than the list holds,
// as with the mouse); orientation, theme and the rest stay.
void put_position_on_diagram(Diagram& diagram, const chess::Position& position, SideToMove side,
                             const std::vector<PgnArrow>& arrows = {});

// The full FEN of the diagram, as Copy FEN puts it on the clipboard.
std::string diagram_fen(const Diagram& diagram);
