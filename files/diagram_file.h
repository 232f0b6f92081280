// The diagram text file (".zar"): written by every save, read back by File/Open.
#pragma once

#include "core/diagram.h"

#include <cstddef>
#include <string>
#include <vector>

// A valid diagram file is under 3 KB; a larger file than this is not read at all.
constexpr std::size_t DIAGRAM_FILE_LIMIT = 1024 * 1024;

// The text of the diagram file; show_coordinates becomes the "Coords:" line.
std::string diagram_file_text(const Diagram& diagram, int show_coordinates);
// Writes that text to path whole or not at all; false when the file could not be written.
bool write_diagram_file_to(const std::string& path, const Diagram& diagram, int show_coordinates);

// What a diagram file's text gives. A file that ends early gives the settings up to where it
// ends; the board and arrows are always what was read (an empty board and none when none).
constexpr int DIAGRAM_FILE_SETTING_COUNT = 4;
struct DiagramFileReading {
    Diagram diagram;
    int settings_read = 0; // 0..4: the Flipped, Coords, Size and Colour theme lines, in order
    bool is_diagram_file = false;    // line 2 begins with the label "Flipped:"
    std::vector<std::string> unread; // what the file held that could not be read, one note each
};
DiagramFileReading read_diagram_text(const std::string& text);
// Puts the reading into the diagram: board and arrows, and the settings the file had.
void apply_diagram_reading(const DiagramFileReading& reading, Diagram& diagram);

// Opening the diagram file at exactly this name: only a regular file of at most
// DIAGRAM_FILE_LIMIT bytes whose line 2 holds the orientation label is READ.
struct DiagramFileOpening {
    enum Outcome { READ, MISSING, NOT_A_FILE } outcome = MISSING;
    std::string message; // for MISSING and NOT_A_FILE, naming the file
    std::string cause;   // why it could not be read, in words: "Permission denied", ...
    DiagramFileReading reading;
};
DiagramFileOpening open_diagram_file(const std::string& name);

// The name File/Open opens for a chosen path: the file-name part cut at its first "."
// and ".zar" appended.
std::string diagram_file_name(const std::string& path);
