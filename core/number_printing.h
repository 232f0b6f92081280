// Faster printing of decimal numbers for the whole process. Cairo writes every coordinate of an
// SVG or PDF through snprintf("%f"), and glibc's conversion of a double to decimal digits is
// most of an SVG's time. glibc lets a program take over a conversion: this one takes the plain
// "%f" and "%.Nf" of a double and writes them with std::to_chars, correctly rounded as glibc
// rounds, so every byte printed stays the same; anything else (a width, a flag, a long double,
// infinities and NaNs, a decimal point other than '.') is left to glibc.
//
// It changes how printf works in the whole process, so the library never installs it itself: a
// program calls it once at its start, before it starts threads or prints anything.
#pragma once

// Installs the conversion; false when glibc refused it (printing then stays glibc's own).
// Calling it again does nothing more.
bool install_fast_number_printing();
