// The movetext of random legal games, for the benchmarks that need a large PGN file.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// A random legal game from the seed (which it advances), 40 to 119 half-moves, with the NAGs,
// comments (one with an arrow) and variations of an annotated database, a line break every
// twelve half-moves; no result.
std::string random_movetext(std::uint32_t& seed);

} // namespace bench
