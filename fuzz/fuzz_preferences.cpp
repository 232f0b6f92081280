// Any bytes as "prefs.txt": the reader must keep every setting sound, and what it read must
// come back the same after writing.
#include "core/board_geometry.h"
#include "files/preferences.h"
#include "fuzz/support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The editor's values before its file is read: coordinates NO, as the state starts.
    Preferences base;
    base.coordinates_mode = NO;
    const Preferences read = read_preferences_text(text, base);
    const ExportSettings& exported = read.export_choices;
    fuzz::require(exported.format >= 0 && exported.format < EXPORT_FORMAT_COUNT,
                  "an export format");
    fuzz::require(exported.png_pixels >= MIN_VECTOR_SIDE && exported.png_pixels <= MAX_PNG_PIXELS,
                  "a PNG side");
    fuzz::require(exported.vector_points >= MIN_VECTOR_SIDE &&
                      exported.vector_points <= MAX_VECTOR_POINTS,
                  "an SVG and PDF side");
    fuzz::require(exported.show_coordinates == 0 || exported.show_coordinates == 1,
                  "export coordinates on or off");
    fuzz::require(read.picture_size >= SMALL && read.picture_size <= LARGE, "a picture size");
    fuzz::require(read.board_size >= 0 && read.board_size < BOARD_SIZE_COUNT, "a board size");
    fuzz::require(read.coordinates_mode >= NO && read.coordinates_mode <= ASK,
                  "a coordinates mode");
    const std::string& folder = read.output_folder;
    fuzz::require(!folder.empty() && folder.size() <= MAX_FOLDER_FROM_FILE,
                  "a folder name of 1 to 79 characters");
    // Blanks may stand inside a folder name, as the user typed it; the line's own ends may not.
    for (char c : folder)
        fuzz::require(c != '\t' && c != '\n' && c != '\r' && c != '\0',
                      "the folder name is one line");
    fuzz::require(folder.front() != ' ' && folder.front() != '\t', "no blank before the folder");

    // Values the written text does not hold, so that every setting must come from it.
    Preferences other;
    other.picture_size = static_cast<PictureSize>((read.picture_size + 1) % 3);
    other.coordinates_mode = -1;
    other.output_folder = "not read";
    other.save_as_folder = "/not read";
    other.board_size = (read.board_size + 1) % BOARD_SIZE_COUNT;
    const Preferences again = read_preferences_text(preferences_text(read), other);
    fuzz::require(again.export_choices == exported, "the written export choices read back");
    fuzz::require(again == read, "the written preferences read back");
    return 0;
}
