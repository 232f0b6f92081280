// The editor's process-wide state: the one diagram it works on with the settings around it,
// File/Export's choices, the places of the program's files and the paths of the last save. The
// old entry points that work on that state live here too, and only here: the library's readers
// and writers take values and return results, and these show what the user must see.
#pragma once

#include "core/diagram.h"
#include "core/program_places.h"
#include "export/outputs.h"
#include "files/preferences.h"

#include <cstdint>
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
// The choices of File/Export, kept in the preferences file.
extern ExportSettings export_settings;
// The places in force: the portable ones, relative to the working directory, until start-up
// decides otherwise.
extern ProgramPlaces places;
// The size of the board view, an index into BOARD_SCALES (0 is today's); kept in the
// preferences.
extern int board_size;
// The folder of the last File/Save As..., "" until one is made; kept in the preferences.
extern std::string save_as_folder;
// Edit/Right Button Marks: the right button toggles highlights and arrows; kept in the
// preferences.
extern bool right_button_marks;
// Where each save writes its three files; built by the save.
extern std::string diagram_path, picture_path, web_page_path;
// The one of them a save writes the format to; nullptr for a format no save writes.
std::string* save_path(const OutputFormat& format);

// ---- Board commands: the document's pure commands applied to the diagram, then a repaint ----
// Fills the board with the opening array; arrows stay, no repaint.
void set_start_position();
void reset_to_start_position();
void clear_board();
void set_typical_position();
// Shows the board from the other side; the pieces and marks stay on their squares.
void flip_board();
// Every square empty; nothing else changes.
void empty_all_squares();

// ---- The preferences ----
// The preferences as the editor holds them, and the editor's state set from them.
Preferences current_preferences();
void apply_preferences(const Preferences& preferences);
// Reads places.preferences_file into the state. Without the file, the defaults are set and
// written; a file that cannot be read keeps its bytes, the defaults are used and it is said.
void load_preferences();
// Writes the state to places.preferences_file, saying so when it cannot.
void save_preferences();

// ---- The files of a save, from the current diagram, each saying so when it cannot ----
// Writes the diagram file to diagram_path; show_coordinates becomes the "Coords:" line.
void write_diagram_file(int show_coordinates);
// Writes the picture to picture_path.
void write_picture(int show_coordinates);
// Writes the web page to web_page_path.
void write_web_page(int show_coordinates);
// Draws the current diagram's picture into the canvas.
void compose_picture(int show_coordinates);
// Pixels per metre recorded for the current picture_size.
std::uint32_t picture_resolution();
// The 62 bytes in front of the rows, with the resolution of the current picture_size.
void fill_picture_header(std::uint8_t header[], int side);
// Reads the diagram at path (its extension forced to ".zar") into the current diagram and
// repaints. A file that cannot be opened or read, or is not a diagram file, changes nothing
// and says so.
void read_diagram_file(const std::string& path);

// ---- Places ----
// A file of the data folder in force: "gifs" stays "gifs" in a portable folder.
std::string data_path(const std::string& name);
// The output folder of the preferences: an absolute one as it is, a relative one in
// places.output_base ("../ChessPositions" in a portable folder).
std::string output_folder_of(const std::string& folder);
