// The editor's screen artwork: square and label images in XPM, pointer bitmaps in X bitmap layout.
#pragma once

constexpr int SQUARE_XPM_LINES = 40; // header, three colour lines, 36 rows
constexpr int LABEL_XPM_LINES = 19;  // header, two colour lines, 16 rows

// Index 0 is the empty square, 1..14 the PieceKinds. The square colour is on line 1 at character 4.
extern const char* const* const SQUARE_XPMS[15];
// 0..7 the digits "1" to "8", 8..15 the letters "a" to "h".
extern const char* const* const LABEL_XPMS[16];

// 24 x 24 pointer shapes, 72 bytes each, for the palette codes 1, 3, ..., 29: index (code - 1) / 2.
extern const unsigned char POINTER_BITS[15][72];
extern const unsigned char POINTER_MASK[72];
