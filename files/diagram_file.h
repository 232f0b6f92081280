// The diagram text file (".zar"): written by every save, read back by File/Open.
#pragma once

#include <string>

// Writes the current diagram to diagram_path; show_coordinates becomes the "Coords:" line.
void write_diagram_file(int show_coordinates);
// Empties the board, then reads the diagram at path (its extension forced to ".zar").
void read_diagram_file(const std::string& path);
// The name read_diagram_file opens for a chosen path: the file-name part cut at its first "."
// and ".zar" appended.
std::string diagram_file_name(const std::string& path);
