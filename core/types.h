// The values a diagram is made of: square codes, piece kinds, arrows and the settings' enums.
#pragma once

#include <array>

using SquareCode = int;

enum PieceKind {
    WHITE_KING = 1,
    WHITE_QUEEN,
    WHITE_ROOK,
    WHITE_BISHOP,
    WHITE_KNIGHT,
    WHITE_PAWN,
    BLACK_KING,
    BLACK_QUEEN,
    BLACK_ROOK,
    BLACK_BISHOP,
    BLACK_KNIGHT,
    BLACK_PAWN,
    DOT,
    CROSS
};

constexpr SquareCode EMPTY_LIGHT = 1;
constexpr SquareCode EMPTY_DARK = 2;
constexpr SquareCode MIN_PIECE_CODE = 3; // codes 3..30 hold a kind, 1 and 2 an empty square
constexpr SquareCode MAX_SQUARE_CODE = 30;
constexpr int MAX_ARROWS = 32;
// Drawing with the mouse stops adding arrows here; a diagram file may fill all MAX_ARROWS.
constexpr int MAX_DRAWN_ARROWS = 31;
// The palette chooses light-square codes: odd, from EMPTY_LIGHT to the cross's 29.
constexpr SquareCode MAX_PALETTE_CODE = 2 * CROSS + 1;

enum PictureSize { SMALL = 0, MEDIUM = 1, LARGE = 2 };
// The words the diagram and preferences files use for the sizes, index = PictureSize.
constexpr const char* const PICTURE_SIZE_WORDS[3] = {"SMALL", "MEDIUM", "LARGE"};
enum CoordinatesMode { NO = 0, YES = 1, ASK = 2 };
enum EditMode { PIECES = 0, ARROW_START = 1, ARROW_END = 2 };
enum SaveFormat { BMP = 0, HTM = 1, BOTH = 2 };
// Whose move it is in the diagram; NO_SIDE shows nothing.
enum SideToMove { NO_SIDE = 0, WHITE_TO_MOVE = 1, BLACK_TO_MOVE = 2 };

// The board as seen on screen: index = view row + 8 * view column.
using Board = std::array<SquareCode, 64>;

// Start and end point in board-view pixels, y growing downwards.
struct Arrow {
    int x1, y1, x2, y2;
};
inline bool operator==(const Arrow& a, const Arrow& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline bool operator!=(const Arrow& a, const Arrow& b) {
    return !(a == b);
}

using ArrowList = std::array<Arrow, MAX_ARROWS>;
