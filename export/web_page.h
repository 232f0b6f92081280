// The colour web page: the board as a table of GIF images in the theme's colours. The page
// refers to the image set in a "gifs" folder beside it.
#pragma once

#include "core/diagram.h"

#include <string>

// The page's text.
std::string web_page_text(const Diagram& diagram, int show_coordinates);
// Writes it to path whole or not at all; false when the file could not be written.
bool write_web_page_to(const std::string& path, const Diagram& diagram, int show_coordinates);
