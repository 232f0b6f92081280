// "prefs.txt" (where core/program_places.h says): picture size, coordinates mode and output folder.
#pragma once

#include <string>

constexpr const char PREFERENCES_FILE[] = "prefs.txt";
constexpr int MAX_FOLDER_FROM_FILE = 79;

// The folder of the last File/Save As..., "" until one is made; kept in the preferences.
extern std::string save_as_folder;

void load_preferences();
void save_preferences();
