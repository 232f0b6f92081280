// Where the program reads its data (the image set "gifs" and the help text "readme.txt") and
// keeps the user's files (the preferences and the outputs).
//
// A portable program folder, one the user can write to with the image set beside the
// executable, holds everything, as a folder carried on a stick does: the editor works in it,
// keeps prefs.txt there and saves into the output folder beside it. An installed program reads
// its data from ../share/veziroza beside its bin/ folder and keeps the preferences in
// $XDG_CONFIG_HOME/veziroza/prefs.txt and the outputs in the home folder.
#pragma once

#include <string>

struct ProgramPlaces {
    bool installed = false;
    std::string data_folder; // "" means the working directory
    std::string preferences_file = "prefs.txt";
    std::string output_base = ".."; // where a relative output folder lies
};

// Portable when the folder is writable and holds the image set itself or no installed data
// folder is beside it; installed otherwise, with the data from the installed data folder when
// there is one (else from the program's own read-only folder). Every folder is absolute but
// when program_folder is relative.
ProgramPlaces choose_places(const std::string& program_folder, bool writable, bool images_beside,
                            bool installed_data, const std::string& home,
                            const std::string& config_home);
// The same, with the facts taken from the file system and the environment.
ProgramPlaces places_for(const std::string& program_folder);

// The folder of the running executable ("" when it cannot be told and argv0 names no folder).
std::string executable_folder(const char* argv0);
// $HOME, else the user's entry in the password database.
std::string home_folder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string config_home(const std::string& home);

// The working directory ("" when it cannot be told), and a path as seen from a folder: a
// relative one below it, an absolute one (or any, from "") as it is.
std::string current_folder();
std::string path_from(const std::string& folder, const std::string& path);

// A file of the places' data folder: "gifs" stays "gifs" in a portable folder.
std::string data_path(const ProgramPlaces& places, const std::string& name);
// An output folder of the preferences: an absolute one as it is, a relative one in
// places.output_base ("../ChessPositions" in a portable folder).
std::string output_folder_of(const ProgramPlaces& places, const std::string& folder);
// Makes a folder and the folders above it that are missing, private to the user (0700) as the
// configuration folders are; false when it is not a folder afterwards.
bool make_private_folders(const std::string& path);
