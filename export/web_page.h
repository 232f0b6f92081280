// The colour web page: the board as a table of GIF images in the theme's colours.
#pragma once

void write_web_page(int show_coordinates);
