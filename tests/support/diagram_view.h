// The document seen as the screen sees it, for tests that name squares by view position and
// arrows by their board-view pixels.
#pragma once

#include "core/board_geometry.h"
#include "core/diagram.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const ArrowPoints& a) {
    return out << "(" << a.x1 << ", " << a.y1 << ", " << a.x2 << ", " << a.y2 << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Arrow& a) {
    out << (is_square(a.from) ? square_name(a.from) : "--")
        << (is_square(a.to) ? square_name(a.to) : "--") << " colour " << static_cast<int>(a.colour);
    if (a.points) out << " at " << *a.points;
    return out;
}

namespace test {

// Puts the kind of a square code on view square (c, r) of the diagram's orientation.
inline void set_code(Diagram& d, int c, int r, SquareCode code) {
    d.squares[view_square(c, r, d.flipped)] = kind_of(code);
}
// Adds an arrow given by board-view pixels of the diagram's orientation.
inline void add_arrow(Diagram& d, const ArrowPoints& p) {
    d.arrows.push_back(arrow_of_view_points(p, d.flipped));
}
// The board-view pixels of arrow i.
inline ArrowPoints arrow_points(const Diagram& d, int i) {
    return arrow_view_points(d.arrows[static_cast<std::size_t>(i)], d.flipped);
}
inline int arrow_count(const Diagram& d) {
    return static_cast<int>(d.arrows.size());
}

} // namespace test
