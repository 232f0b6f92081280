// The file work of a save that takes no editor state: the image set a web page refers to, the
// check of a typed name, the folders. What fails is returned, never shown: the editor and the
// renderer say it in their own way.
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

// What a save could not do, gathered so that it shows as one message.
struct SaveFailures {
    std::string first;
    int count = 0;
    bool all_images = true;
    // Takes a failure's message ("" is no failure); `image` says it was an image of the set.
    void note(const std::string& failure, bool image);
    // The first failure's message and how many more failed ("ERROR: File gifs/bbm.gif not found
    // (and 60 more images)"); "" when nothing failed.
    std::string message() const;
};

// Fills the image set of a folder (made with the folders above it if missing) from the
// program's set: the whole set while its marker "bbl.gif" is missing there, the marker last,
// else only the images that are missing. The editor's messages keep their texts; the renderer's
// name the cause of each failure, and a missing program set is one failure, unless the folder
// holds a whole set already, which needs nothing from the program.
enum class Messages { EDITOR, CAUSES };
void fill_image_set(const std::string& from_folder, const std::string& to_folder, Messages messages,
                    SaveFailures& failures);
// The same with failures of its own: none when every image needed is there.
SaveFailures fill_image_set(const std::string& from_folder, const std::string& to_folder,
                            Messages messages = Messages::EDITOR);
// Whether every image of the set is in the folder.
bool image_set_is_whole(const std::string& folder);
// Copies one file; returns what went wrong as its message, "" when the copy was made.
std::string copy_file(const std::string& source, const std::string& destination,
                      Messages messages = Messages::EDITOR);
bool file_exists(const std::string& path);
// The save's folders, made with those above them; a failure is not reported, as a real problem
// shows when the first file in the folder cannot be created.
void make_folder(const std::string& path);

// Why the name typed for a save cannot be used ("" when it can): a "/" would put the files
// into another folder than the output folder. Only the part before the first "." counts.
std::string save_name_problem(const std::string& entry_text);
// Whether any of the formats needs the image set beside it.
bool needs_image_set(const std::vector<const OutputFormat*>& formats);
