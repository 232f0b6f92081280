// The monochrome picture: composed in the canvas, written to picture_path as a 1-bit BMP.
#pragma once

void write_picture(int show_coordinates);
