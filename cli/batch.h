// The renderer's batch: every position of an EPD, FEN or PGN file into files of the chosen
// formats, on several processes at once, with the same files and names at any number of them.
#pragma once

#include "cli/batch_input.h"
#include "cli/build_diagram.h"
#include "cli/options.h"
#include "core/diagram.h"
#include "export/game_gif.h"
#include "export/sheet.h"

#include <string>
#include <vector>

struct OutputFormat;

struct BatchSettings {
    std::string input;                        // --batch FILE
    std::vector<const OutputFormat*> formats; // --formats, in the table's order
    std::string out_dir = ".";
    std::string name_pattern = "%04n";
    int jobs = 0; // 0: one per core
    bool keep = false;
    GameChoice choice;
    // The options of one diagram, applied to every position.
    DiagramOptions diagram;
    // The program's image set, copied beside web pages.
    std::string image_source;
    // --sheet FILE.pdf: the positions on the pages of one worksheet as well.
    std::string sheet;
    SheetLayout sheet_layout;
    // --formats gif: an animation of every game of a PGN file as well, named by the pattern
    // from the game's number and tags.
    bool game_gifs = false;
    GifSettings gif_settings;
    bool gif_names = true;
};

// What is wrong with a --name pattern; empty when it is good.
std::string check_name_pattern(const std::string& pattern);
// The file name of a position without its extension: the pattern's fields filled in, each
// value made safe as part of a file name; then, as a path inside the folder, empty components
// dropped and long ones cut to what a file system takes. Empty, with `refused` saying why, when
// a component of the filled-in name is "." or "..".
std::string name_of(const std::string& pattern, const BatchPosition& position,
                    std::string* refused = nullptr);
// Names for all positions, in order; a name met again gets "-2", "-3", ... so that no file is
// written twice. A refused name is empty, with the reason at its index in `refused`.
std::vector<std::string> unique_names(const std::string& pattern,
                                      const std::vector<BatchPosition>& positions,
                                      std::vector<std::string>* refused = nullptr);

// The diagram of a position: its pieces, side to move and the game's arrows that the editor
// draws, with what the options set and add; its error says when the options' marks do not fit.
BuiltDiagram diagram_of(const BatchPosition& position, const DiagramOptions& options);

// The entry of a position on a worksheet: its diagram, "12. White to move", the EPD comment or
// id or the game's players and year, and the solution.
SheetEntry sheet_entry_of(const BatchPosition& position, const Diagram& diagram);

// Runs the batch; messages and progress go to standard error. Returns the exit status: 0 all
// written, 1 a position or file failed, 2 animations asked of a file that holds no games, 130
// interrupted.
int run_batch(const BatchSettings& settings);
