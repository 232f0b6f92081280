// Board geometry shared by the state, the files, the screen and the picture.
#pragma once

#include "core/types.h"

constexpr int square_index(int c, int r) {
    return r + 8 * c;
}
constexpr bool on_board(int c, int r) {
    return c >= 0 && c <= 7 && r >= 0 && r <= 7;
}
// a1 is dark in both orientations: a square is light when column + row is odd.
constexpr bool is_light(int c, int r) {
    return (c + r) % 2 != 0;
}
constexpr SquareCode empty_code(int c, int r) {
    return is_light(c, r) ? EMPTY_LIGHT : EMPTY_DARK;
}

// Code of a kind on the square (c, r): 2k + 1 on a light square, 2k + 2 on a dark one.
constexpr SquareCode code_for(int kind, int c, int r) {
    return 2 * kind + (is_light(c, r) ? 1 : 2);
}
// Kind 1..14 of a code 3..30, 0 for empty squares and anything else.
constexpr int kind_of(SquareCode code) {
    return code >= 3 && code <= 30 ? (code - 1) / 2 : 0;
}

// One letter per kind, index = PieceKind; index 0 is a blank for the empty square.
constexpr const char KIND_LETTERS[] = " KQRBNPkqrbnpDC";

// Screen centre of a square in board-view pixels.
constexpr int square_centre_x(int c) {
    return 38 + 37 * c;
}
constexpr int square_centre_y(int r) {
    return 22 + 37 * (7 - r);
}
// Inverse of the centre formulas, as the picture uses it (integer division).
constexpr int view_column_of_x(int x) {
    return (x - 20) / 37;
}
constexpr int view_row_of_y(int y) {
    return 7 - y / 37;
}

// A flip maps a square centre to the centre of the opposite square.
constexpr int FLIP_SUM_X = 335;
constexpr int FLIP_SUM_Y = 303;

// View position of a chess square (file 0..7 = a..h, rank 1..8) in the given orientation.
constexpr int view_column(int file, int flipped) {
    return flipped ? 7 - file : file;
}
constexpr int view_row(int rank, int flipped) {
    return flipped ? 8 - rank : rank - 1;
}
