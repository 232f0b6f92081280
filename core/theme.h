// The eight colour themes: dark and light square colours in one string, 14 characters a theme.
#pragma once

#include <string>

constexpr int THEME_COUNT = 8;
constexpr const char THEME_COLOURS[] = "#977151#E7D0A7"
                                       "#658080#DFDFDF"
                                       "#C0C0C0#FFFFFF"
                                       "#97C9FF#DEFEFD"
                                       "#8BC9A0#EBFEB1"
                                       "#DBA79D#F4E1DF"
                                       "#FFC993#FFE1C4"
                                       "#BEBE7E#DBDBB7";
static_assert(sizeof(THEME_COLOURS) == 113, "sixteen colours of seven characters");

// A theme index outside 0..7 is taken as theme 0 so no caller reads past the table.
constexpr int valid_theme(int t) {
    return t >= 0 && t < THEME_COUNT ? t : 0;
}
inline std::string dark_colour(int t) {
    return std::string(THEME_COLOURS + 14 * valid_theme(t), 7);
}
inline std::string light_colour(int t) {
    return std::string(THEME_COLOURS + 14 * valid_theme(t) + 7, 7);
}
