// File/Save and File/Save As... without their windows: the output folder and paths of the
// editor's diagram, the image set, the writers, and one message for what failed.
#pragma once

#include "export/save.h"

#include <string>

// The output folder: "../" + output_folder in a portable folder, see core/program_places.h.
std::string output_folder_path();
// Builds the three output paths from output_folder and diagram_name.
void build_output_paths();

// Makes the output's image folder and fills in the program's image set there; what fails is
// held for report_save_failures.
void prepare_image_folder();
// Shows what the save could not do so far as one message, the first failure's with how many
// more failed ("ERROR: File gifs/bbm.gif not found (and 60 more images)"), and forgets it.
// Writing the outputs calls it; a save whose questions are cancelled calls it then.
void report_save_failures();

// What "Okay" in "Diagram Save" still has to ask once its file work is done.
struct SaveQuestions {
    bool ask_coordinates = false; // coordinates mode is ASK: show the check button
    bool ask_overwrite = false;   // the diagram file exists already
    bool any() const { return ask_coordinates || ask_overwrite; }
};

// Runs "Okay" of "Diagram Save" up to the questions: cuts the name, makes the folder (and its
// missing parents), builds the paths. When nothing is left to ask, the outputs are written at
// once with coordinates_mode as the flag. A name that is empty before its first ".", or one
// with a "/", saves nothing and says so. The image set is copied with the outputs.
SaveQuestions prepare_save(const std::string& entry_text);

// Copies the image set when a web page is wanted, then writes the diagram file, then the
// picture and/or web page as save_format says.
void write_outputs();
// The same writers with an explicit coordinates flag.
void write_outputs_with(int show_coordinates);
// Save As: the diagram file and the outputs of save_format as folder/name.zar, .bmp, .htm,
// the folder and its parents made when missing, the image set beside a web page. Failures are
// shown as one message; returns whether everything was written.
bool save_diagram_in(const std::string& folder, const std::string& name, int show_coordinates);
