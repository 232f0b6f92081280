// Text from outside (a PGN tag, a comment) made safe for drawing and for a web page.
#pragma once

#include <string>

// Valid UTF-8: a byte that starts no valid sequence is read as Latin-1, control characters
// become spaces.
std::string printable_text(const std::string& text);
