// "prefs.txt" (where core/program_places.h says): picture size, coordinates mode and output folder.
#pragma once

constexpr const char PREFERENCES_FILE[] = "prefs.txt";
constexpr int MAX_FOLDER_FROM_FILE = 79;

void load_preferences();
void save_preferences();
