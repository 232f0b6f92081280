#include "core/diagram.h"

bool operator==(const Diagram& a, const Diagram& b) {
    if (a.board != b.board || a.arrow_count != b.arrow_count || a.flipped != b.flipped ||
        a.theme_index != b.theme_index || a.picture_size != b.picture_size ||
        a.show_coordinates != b.show_coordinates)
        return false;
    for (int i = 0; i < a.arrow_count && i < MAX_ARROWS; ++i)
        if (a.arrows[i] != b.arrows[i]) return false;
    return true;
}
