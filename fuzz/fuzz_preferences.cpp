// Any bytes as "prefs.txt": the reader must keep every setting sound, and what it read must
// come back the same after saving.
#include "core/diagram_state.h"
#include "core/export_settings.h"
#include "files/preferences.h"
#include "fuzz/support.h"

#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file lives in the working directory.
    static const bool in_scratch = chdir(fuzz::scratch_folder().c_str()) == 0;
    fuzz::require(in_scratch, "the scratch folder is the working directory");
    fuzz::write_bytes(PREFERENCES_FILE, data, size);

    diagram = DiagramState{};
    export_settings = ExportSettings{};
    load_preferences();
    const ExportSettings exported = export_settings;
    fuzz::require(exported.format >= 0 && exported.format < EXPORT_FORMAT_COUNT,
                  "an export format");
    fuzz::require(exported.png_pixels >= MIN_VECTOR_SIDE && exported.png_pixels <= MAX_PNG_PIXELS,
                  "a PNG side");
    fuzz::require(exported.vector_points >= MIN_VECTOR_SIDE &&
                      exported.vector_points <= MAX_VECTOR_POINTS,
                  "an SVG and PDF side");
    fuzz::require(exported.show_coordinates == 0 || exported.show_coordinates == 1,
                  "export coordinates on or off");
    fuzz::require(diagram.picture_size >= SMALL && diagram.picture_size <= LARGE, "a picture size");
    fuzz::require(diagram.coordinates_mode >= NO && diagram.coordinates_mode <= ASK,
                  "a coordinates mode");
    const std::string folder = diagram.output_folder;
    fuzz::require(!folder.empty() && folder.size() <= MAX_FOLDER_FROM_FILE,
                  "a folder name of 1 to 79 characters");
    // Blanks may stand inside a folder name, as the user typed it; the line's own ends may not.
    for (char c : folder)
        fuzz::require(c != '\t' && c != '\n' && c != '\r' && c != '\0',
                      "the folder name is one line");
    fuzz::require(folder.front() != ' ' && folder.front() != '\t', "no blank before the folder");
    const int picture_size = diagram.picture_size, coordinates_mode = diagram.coordinates_mode;

    save_preferences();
    // Values the saved file does not hold, so that every setting must come from it.
    diagram.picture_size = static_cast<PictureSize>((picture_size + 1) % 3);
    diagram.coordinates_mode = -1;
    diagram.output_folder = "not read";
    export_settings = ExportSettings{};
    load_preferences();
    fuzz::require(export_settings == exported, "the saved export choices read back");
    fuzz::require(diagram.picture_size == picture_size, "the saved picture size reads back");
    fuzz::require(diagram.coordinates_mode == coordinates_mode,
                  "the saved coordinates mode reads back");
    fuzz::require(diagram.output_folder == folder, "the saved folder reads back");
    return 0;
}
