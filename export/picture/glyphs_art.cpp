// Stand-ins for the glyphs drawn from the piece artwork; they draw nothing until it exists.
#include "export/picture/glyphs.h"

void glyph_white_king(int, int) {}
void glyph_white_queen(int, int) {}
void glyph_white_rook(int, int) {}
void glyph_white_bishop(int, int) {}
void glyph_white_knight(int, int) {}
void glyph_white_pawn(int, int) {}
void glyph_black_king(int, int) {}
void glyph_black_queen(int, int) {}
void glyph_black_bishop(int, int) {}
void glyph_black_knight(int, int) {}
void glyph_black_pawn(int, int) {}
