// The values a diagram is made of: chess squares, piece kinds, sides, mark colours and the
// settings' enums.
#pragma once

// Square codes are the screen's, the picture's and the web page's way of naming a kind on a
// square of a given colour; the document itself holds kinds by chess square.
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
    // The two marks take a whole square, as a piece does.
    DOT,
    CROSS
};
constexpr int NO_KIND = 0; // an empty square

constexpr SquareCode EMPTY_LIGHT = 1;
constexpr SquareCode EMPTY_DARK = 2;
constexpr SquareCode MIN_PIECE_CODE = 3; // codes 3..30 hold a kind, 1 and 2 an empty square
constexpr SquareCode MAX_SQUARE_CODE = 30;
constexpr int MAX_ARROWS = 32;
// Drawing with the mouse stops adding arrows here; a diagram file may fill all MAX_ARROWS.
constexpr int MAX_DRAWN_ARROWS = 31;
// The palette chooses light-square codes: odd, from EMPTY_LIGHT to the cross's 29.
constexpr SquareCode MAX_PALETTE_CODE = 2 * CROSS + 1;

// Chess square index = file + 8 * (rank - 1), file 0 = a: a1 = 0, h1 = 7, a8 = 56.
constexpr int square_at(int file, int rank) {
    return file + 8 * (rank - 1);
}
constexpr int file_of(int square) {
    return square % 8;
}
constexpr int rank_of(int square) {
    return square / 8 + 1;
}
constexpr int NO_SQUARE = -1;
constexpr bool is_square(int square) {
    return square >= 0 && square < 64;
}

// Whose move it is, for the rules and the document alike; a document may know none.
enum Side { WHITE = 0, BLACK = 1, NO_SIDE = 2 };

// The colours of marks: the four of PGN's "%cal" and "%csl" comments, and the arrow of the
// monochrome picture, which stays the arrows' default.
enum class MarkColour { DEFAULT = 0, GREEN, RED, YELLOW, BLUE };
constexpr int MARK_COLOUR_COUNT = 5;
// The letters of the comments and of the renderer, index = MarkColour; none for the default.
constexpr const char MARK_COLOUR_LETTERS[MARK_COLOUR_COUNT + 1] = " GRYB";

enum PictureSize { SMALL = 0, MEDIUM = 1, LARGE = 2 };
constexpr int PICTURE_SIZE_COUNT = 3;
// The words the diagram and preferences files use for the sizes, index = PictureSize.
constexpr const char* const PICTURE_SIZE_WORDS[PICTURE_SIZE_COUNT] = {"SMALL", "MEDIUM", "LARGE"};
enum CoordinatesMode { NO = 0, YES = 1, ASK = 2 };
enum EditMode { PIECES = 0, ARROW_START = 1, ARROW_END = 2 };
enum SaveFormat { BMP = 0, HTM = 1, BOTH = 2 };
