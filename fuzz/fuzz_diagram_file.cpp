// Any bytes read as a diagram file: the reader must give only sound values, the writers must
// cope with whatever it gave, and saving then reading again must give the same diagram with
// nothing left unread.
#include "core/board_geometry.h"
#include "core/render_options.h"
#include "core/theme.h"
#include "export/outputs.h"
#include "export/picture/picture.h"
#include "export/vector/vector_files.h"
#include "files/diagram_file.h"
#include "fuzz/support.h"

#include <cstdint>
#include <string>

namespace {

void require_sound(const Diagram& d) {
    fuzz::require(d.arrows.size() <= std::size_t(MAX_ARROWS), "at most 32 arrows");
    fuzz::require(d.highlights.size() <= 64, "at most one highlight a square");
    fuzz::require(d.flipped == 0 || d.flipped == 1, "flipped is 0 or 1");
    fuzz::require(d.show_coordinates == 0 || d.show_coordinates == 1, "show_coordinates is 0 or 1");
    fuzz::require(d.picture_size >= SMALL && d.picture_size <= LARGE, "a picture size");
    fuzz::require(d.theme_index >= 0 && d.theme_index < THEME_COUNT, "a theme of the table");
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            SquareCode code = code_at_view(d, c, r);
            fuzz::require(code >= 1 && code <= MAX_SQUARE_CODE, "square codes in 1..30");
            fuzz::require((code % 2 == 1) == is_light(c, r), "a code keeps its square's parity");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DiagramFileReading reading = read_diagram_text(text);
    fuzz::require(reading.settings_read >= 0 && reading.settings_read <= 4, "0 to 4 settings");
    const Diagram& opened = reading.diagram;
    require_sound(opened);

    // The pictures are slow under the sanitizers; what the file can steer in them is the arrows
    // (pieces and markers always sit on the board), so only diagrams with arrows are drawn, the
    // PNG at its smallest side.
    RenderOptions options = with_coordinates(RenderOptions{}, opened.show_coordinates);
    options.png_pixels = MIN_VECTOR_SIDE;
    for (const OutputFormat& format : OUTPUT_FORMATS) {
        const std::string extension = format.extension;
        const bool picture = extension != "zar" && extension != "htm";
        if (!picture || !opened.arrows.empty() || !opened.highlights.empty())
            fuzz::require(!format.bytes(opened, options).empty(), "some bytes");
    }

    const DiagramFileReading again =
        read_diagram_text(diagram_file_text(opened, opened.show_coordinates));
    fuzz::require(again.diagram == opened, "a saved diagram reads as it was");
    fuzz::require(again.settings_read == 4 && again.unread.empty(), "a saved file reads whole");
    return 0;
}
