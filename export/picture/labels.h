// The coordinate labels of the picture: bold letters a..h and digits 1..8 made of black runs.
// Each glyph takes the cell of its lower-left reference point and only adds black cells.
#pragma once

// The reference point of the glyph being drawn; label_run counts from it.
extern int label_origin_x;
extern int label_origin_y;

// A black run on row r of the glyph, columns a..b.
void label_run(int r, int a, int b);

void glyph_label_a(int x, int y);
void glyph_label_b(int x, int y);
void glyph_label_c(int x, int y);
void glyph_label_d(int x, int y);
void glyph_label_e(int x, int y);
void glyph_label_f(int x, int y);
void glyph_label_g(int x, int y);
void glyph_label_h(int x, int y);
void glyph_label_1(int x, int y);
void glyph_label_2(int x, int y);
void glyph_label_3(int x, int y);
void glyph_label_4(int x, int y);
void glyph_label_5(int x, int y);
void glyph_label_6(int x, int y);
void glyph_label_7(int x, int y);
void glyph_label_8(int x, int y);
