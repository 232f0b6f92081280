#include "cli/build_diagram.h"

#include "core/board_geometry.h"
#include "core/export_settings.h"

namespace {

int view_x(ChessSquare s, int flipped) {
    return square_centre_x(view_column(s.file, flipped));
}
int view_y(ChessSquare s, int flipped) {
    return square_centre_y(view_row(s.rank, flipped));
}

} // namespace

BuiltDiagram build_diagram(const DiagramOptions& o, const std::function<void(Diagram&)>& place) {
    BuiltDiagram built;
    // Theme 0, medium size and no coordinates unless the source or the options say otherwise.
    Diagram& d = built.diagram;
    d.flipped = o.flip ? 1 : 0;
    place(d);
    if (o.theme >= 0) d.theme_index = o.theme;
    if (o.side >= 0) d.side_to_move = static_cast<SideToMove>(o.side);
    if (o.size >= 0) d.picture_size = static_cast<PictureSize>(o.size);
    built.show_coordinates = o.coordinates >= 0 ? o.coordinates : (d.show_coordinates ? 1 : 0);

    for (const Marker& m : o.markers) {
        int c = view_column(m.square.file, d.flipped);
        int r = view_row(m.square.rank, d.flipped);
        d.board[square_index(c, r)] = code_for(m.kind, c, r);
    }
    if (d.arrow_count + o.arrows.size() > static_cast<std::size_t>(MAX_ARROWS)) {
        built.error = "too many arrows: " + std::to_string(d.arrow_count) + " in the diagram and " +
                      std::to_string(o.arrows.size()) + " from the options; at most " +
                      std::to_string(MAX_ARROWS);
        return built;
    }
    for (const ArrowSquares& a : o.arrows)
        d.arrows[d.arrow_count++] = {view_x(a.from, d.flipped), view_y(a.from, d.flipped),
                                     view_x(a.to, d.flipped), view_y(a.to, d.flipped)};
    return built;
}

void use_picture_options(const DiagramOptions& o) {
    export_settings.png_pixels = o.png_pixels;
    export_settings.vector_points = o.vector_points;
    export_settings.style = o.style;
}
