/*
 * Turns the parsed options and a source's content into one diagram together with the settings for
 * its writers. The orientation is set first, the callback then places the content, and the options
 * are laid over it, so a given option wins over the source. A negative theme, side, size or
 * coordinates value means that the option was not given. The caller has to look at error before
 * using the diagram.
 */
#include "cli/build_diagram.h"

#include "core/board_geometry.h"
#include "core/diagram.h"

BuiltDiagram build_diagram(const DiagramOptions& o, const std::function<void(Diagram&)>& place) {
    BuiltDiagram built;
    // Theme 0, medium size and no coordinates unless the source or the options say otherwise.
    Diagram& d = built.diagram;
    d.flipped = o.flip ? 1 : 0;
    place(d);
    if (o.theme >= 0) d.theme_index = o.theme;
    if (o.side >= 0) {
        // --side: the side shown, and the side a FEN of the diagram names; "none" leaves it out.
        d.side_to_move = static_cast<Side>(o.side);
        // A FEN has to name a side to move, so "none" is recorded there as White while the diagram
        // itself shows no side.
        if (d.fen.known) d.fen.side = d.side_to_move == NO_SIDE ? WHITE : d.side_to_move;
    }
    if (o.size >= 0) d.picture_size = static_cast<PictureSize>(o.size);
    built.show_coordinates = o.coordinates >= 0 ? o.coordinates : (d.show_coordinates ? 1 : 0);
    built.options.show_coordinates = built.show_coordinates;
    built.options.style = o.style;
    built.options.png_pixels = o.png_pixels;
    built.options.vector_points = o.vector_points;

    // A marker replaces whatever the source put on that square.
    for (const Marker& m : o.markers) d.squares[square_at(m.square.file, m.square.rank)] = m.kind;
    // The source's arrows and those of the options share one limit, tested before any is added. On
    // failure the diagram is returned without the options' arrows and highlights.
    if (d.arrows.size() + o.arrows.size() > static_cast<std::size_t>(MAX_ARROWS)) {
        built.error = "too many arrows: " + std::to_string(d.arrows.size()) +
                      " in the diagram and " + std::to_string(o.arrows.size()) +
                      " from the options; at most " + std::to_string(MAX_ARROWS);
        return built;
    }
    for (const ArrowSquares& a : o.arrows)
        d.arrows.push_back({square_at(a.from.file, a.from.rank), square_at(a.to.file, a.to.rank),
                            a.colour, std::nullopt});
    for (const HighlightSquare& h : o.highlights) {
        const int square = square_at(h.square.file, h.square.rank);
        // The toggle is called only when the square does not have this colour yet, so a highlight
        // that is repeated or already in the source stays on.
        if (highlight_at(d, square) != h.colour) d = toggled_highlight(d, square, h.colour);
    }
    return built;
}
