// "prefs.txt": picture size, coordinates mode and output folder, then File/Export's choices and
// the folder of the last Save As. The preferences are a value: a pure reader from text and a
// writer to text; the editor keeps the values in force and decides where the file lies.
#pragma once

#include "core/render_options.h"
#include "core/types.h"

#include <string>

constexpr const char PREFERENCES_FILE[] = "prefs.txt";
constexpr int MAX_FOLDER_FROM_FILE = 79;

// The formats File/Export offers, index = ExportSettings::format: the extension (its row of
// the outputs table), the word this file keeps for it, and what the export window calls it.
struct ExportFormat {
    const char* extension;
    const char* word;
    const char* label;
};
constexpr ExportFormat EXPORT_FORMATS[] = {
    {"png", "PNG", "PNG (colour picture for screens and the web)"},
    {"svg", "SVG", "SVG (vector drawing)"},
    {"pdf", "PDF", "PDF (vector page for print)"},
};
constexpr int EXPORT_FORMAT_COUNT = sizeof EXPORT_FORMATS / sizeof EXPORT_FORMATS[0];
// The format's index of an extension; -1 when File/Export offers none for it.
int export_format_of(const std::string& extension);

// The choices of File/Export (format, size, style, coordinates).
struct ExportSettings {
    int format = 0;
    int png_pixels = DEFAULT_PNG_PIXELS;
    int vector_points = DEFAULT_VECTOR_POINTS;
    VectorStyle style = VectorStyle::COLOUR;
    int show_coordinates = 0;
};
inline bool operator==(const ExportSettings& a, const ExportSettings& b) {
    return a.format == b.format && a.png_pixels == b.png_pixels &&
           a.vector_points == b.vector_points && a.style == b.style &&
           a.show_coordinates == b.show_coordinates;
}

// What the writers are handed for these choices.
inline RenderOptions render_options(const ExportSettings& e) {
    RenderOptions o;
    o.show_coordinates = e.show_coordinates;
    o.style = e.style;
    o.png_pixels = e.png_pixels;
    o.vector_points = e.vector_points;
    return o;
}

struct Preferences {
    PictureSize picture_size = MEDIUM;
    int coordinates_mode = ASK;
    std::string output_folder = "ChessPositions";
    ExportSettings export_choices;
    std::string save_as_folder;      // "" until a Save As is made
    bool right_button_marks = false; // Edit/Right Button Marks
    int board_size = 0;              // the editor's board, an index into BOARD_SCALES; 0 is today's
};
bool operator==(const Preferences& a, const Preferences& b);

// The preferences a text gives, starting from `base`: a setting the text does not say keeps
// its value in base, but for the Save As folder, right button marks and the board size, which
// only the text gives.
Preferences read_preferences_text(const std::string& text, Preferences base);
// The file's text: the three lines, then the export lines once the choices differ from their
// defaults, then the Save As folder once there is one, then a line for right button marks
// when they are on.
std::string preferences_text(const Preferences& preferences);

// Reading the file at path. When it cannot be read, the preferences are base with the three
// defaults of the first lines (ASK, MEDIUM, "ChessPositions"); `missing` tells a file that is
// not there, which the caller writes with the defaults, from one that may still hold the
// user's settings and must not be overwritten.
struct PreferencesReading {
    bool ok = false;
    Preferences preferences;
    std::string error; // "Cannot read <path>: <cause>", when not ok and not missing
    bool missing = false;
};
PreferencesReading read_preferences_file(const std::string& path, const Preferences& base);
