// The file half of File/Save: output folder, output paths, the web page's image set, the writers.
#pragma once

#include "assets/image_names.h"
#include "core/output_file.h"
#include "export/outputs.h"
#include "export/picture/picture.h"
#include "export/web_page.h"
#include "files/diagram_file.h"

#include <string>
#include <vector>

// gif_image_names and GIF_IMAGE_COUNT come with the generated artwork.

// Built by each save, read by the three writers: picture_path, web_page_path, diagram_path.

// The output folder: "../" + output_folder in a portable folder, see core/program_places.h.
std::string output_folder_path();
// Builds the three output paths from output_folder and diagram_name.
void build_output_paths();

// Makes the output's image folder and fills in the program's image set there; what fails is
// held for report_save_failures.
void prepare_image_folder();
// Fills the image set of a folder (made with the folders above it if missing) from the
// program's set: the whole set while its marker "bbl.gif" is missing there, the marker last,
// else only the images that are missing. The failures make one message, the first with the
// count of the others; returns whether every image needed is there. The editor's messages keep
// their texts; the renderer's name the cause of each failure, and a missing program set is one
// message, unless the folder holds a whole set already, which needs nothing from the program.
enum class Messages { EDITOR, CAUSES };
bool fill_image_set(const std::string& from_folder, const std::string& to_folder,
                    Messages messages = Messages::EDITOR);
// Shows what the save could not do so far as one message, the first failure's with how many
// more failed ("ERROR: File gifs/bbm.gif not found (and 60 more images)"), and forgets it.
// Writing the outputs calls it; a save whose questions are cancelled calls it then.
void report_save_failures();
// Whether every image of the set is in the folder.
bool image_set_is_whole(const std::string& folder);
// Copies one file; reports a missing source or a destination it cannot write, and returns
// whether the copy was made.
bool copy_file(const std::string& source, const std::string& destination);
bool file_exists(const std::string& path);
// The save's folders, made with those above them; a failure is not reported, as a real problem
// shows when the first file in the folder cannot be created.
void make_folder(const std::string& path);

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
// Why the name typed for a save cannot be used ("" when it can): a "/" would put the files
// into another folder than the output folder. Only the part before the first "." counts.
std::string save_name_problem(const std::string& entry_text);
// Whether any of the formats needs the image set beside it.
bool needs_image_set(const std::vector<const OutputFormat*>& formats);

// Copies the image set when a web page is wanted, then writes the diagram file, then the
// picture and/or web page as save_format says.
void write_outputs();
// The same writers with an explicit coordinates flag.
void write_outputs_with(int show_coordinates);
// Save As: the diagram file and the outputs of save_format as folder/name.zar, .bmp, .htm,
// the folder and its parents made when missing, the image set beside a web page. Failures are
// shown as one message; returns whether everything was written.
bool save_diagram_in(const std::string& folder, const std::string& name, int show_coordinates);
