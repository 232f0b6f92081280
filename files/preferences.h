// "prefs.txt" in the working directory: picture size, coordinates mode and output folder.
#pragma once

constexpr const char PREFERENCES_FILE[] = "prefs.txt";
constexpr int MAX_FOLDER_FROM_FILE = 79;

void load_preferences();
void save_preferences();
