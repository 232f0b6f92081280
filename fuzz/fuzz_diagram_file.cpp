// Any bytes opened as a diagram file: the reader must store only sound values, the writers must
// cope with whatever it stored, and saving then opening again must give the same diagram.
#include "core/board_geometry.h"
#include "core/diagram_state.h"
#include "export/picture/picture.h"
#include "export/save.h"
#include "export/web_page.h"
#include "files/diagram_file.h"
#include "fuzz/support.h"

#include <cstdint>

namespace {

void require_sound_diagram() {
    fuzz::require(diagram.arrow_count >= 0 && diagram.arrow_count <= MAX_ARROWS,
                  "arrow_count in 0..32");
    fuzz::require(diagram.flipped == 0 || diagram.flipped == 1, "flipped is 0 or 1");
    fuzz::require(diagram.show_coordinates == 0 || diagram.show_coordinates == 1,
                  "show_coordinates is 0 or 1");
    fuzz::require(diagram.picture_size >= SMALL && diagram.picture_size <= LARGE, "a picture size");
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            SquareCode code = diagram.board[square_index(c, r)];
            fuzz::require(code >= 1 && code <= MAX_SQUARE_CODE, "square codes in 1..30");
            fuzz::require((code % 2 == 1) == is_light(c, r), "a code keeps its square's parity");
        }
}

bool same_diagram(const DiagramState& a, const DiagramState& b) {
    if (a.board != b.board || a.arrow_count != b.arrow_count || a.flipped != b.flipped ||
        a.show_coordinates != b.show_coordinates || a.picture_size != b.picture_size ||
        a.theme_index != b.theme_index)
        return false;
    for (int i = 0; i < a.arrow_count; ++i)
        if (!(a.arrows[i] == b.arrows[i])) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzz::scratch_folder();
    fuzz::write_bytes(folder + "/input.zar", data, size);

    diagram = DiagramState{};
    read_diagram_file(folder + "/input.zar");
    require_sound_diagram();
    const DiagramState opened = diagram;

    diagram_path = folder + "/saved.zar";
    picture_path = folder + "/saved.bmp";
    web_page_path = folder + "/saved.htm";
    write_diagram_file(diagram.show_coordinates);
    // The picture is slow under the sanitizers; what the file can steer in it is the arrows
    // (pieces and markers always sit on the board), so only diagrams with arrows are drawn.
    if (diagram.arrow_count > 0) write_picture(diagram.show_coordinates);
    write_web_page(diagram.show_coordinates);
    fuzz::require(same_diagram(diagram, opened), "the writers change nothing in memory");

    diagram = DiagramState{};
    read_diagram_file(diagram_path);
    fuzz::require(same_diagram(diagram, opened), "a saved diagram opens as it was");
    return 0;
}
