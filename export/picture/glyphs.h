// The fourteen piece and marker glyphs of the picture, each drawn at its square's origin
// (the lower-left cell of the 72 x 72 square) together with its white border.
#pragma once

void glyph_white_king(int x0, int y0);
void glyph_white_queen(int x0, int y0);
void glyph_white_rook(int x0, int y0);
void glyph_white_bishop(int x0, int y0);
void glyph_white_knight(int x0, int y0);
void glyph_white_pawn(int x0, int y0);
void glyph_black_king(int x0, int y0);
void glyph_black_queen(int x0, int y0);
void glyph_black_rook(int x0, int y0);
void glyph_black_bishop(int x0, int y0);
void glyph_black_knight(int x0, int y0);
void glyph_black_pawn(int x0, int y0);
void glyph_dot(int x0, int y0);
void glyph_cross(int x0, int y0);
