// The one diagram the program works on, and the board commands behind the main window's buttons.
#pragma once

#include "core/diagram.h"

#include <string>

// The editor's diagram: the document plus the editing and saving settings around it.
struct DiagramState : Diagram {
    int coordinates_mode = NO;
    SquareCode selected_code = 3;
    int edit_mode = PIECES;
    int save_format = BOTH;
    std::string output_folder = "ChessPositions";
    std::string diagram_name = "diagram001";
};

extern DiagramState diagram;

// Fills the board with the opening array; arrows stay, no repaint.
void set_start_position();
void reset_to_start_position();
void clear_board();
void set_typical_position();
// Shows the board from the other side; the pieces and marks stay on their squares.
void flip_board();

// Every square empty; nothing else changes.
void empty_all_squares();
