// Any bytes as the renderer's --fen: the reader either says what is wrong at a place inside the
// text, or gives a position that prints back as a FEN that reads the same, in both orientations.
#include "files/fen.h"
#include "fuzz/support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const FenReading reading = read_fen(text);
    if (!reading.ok) {
        fuzz::require(!reading.error.empty(), "a failure says what is wrong");
        fuzz::require(reading.at <= text.size(), "a failure points into the text or just past it");
        return 0;
    }
    for (int kind : reading.kinds)
        fuzz::require(kind >= 0 && kind <= BLACK_PAWN, "only pieces are read");
    const std::string printed = fen_placement(reading.kinds);
    const FenReading again = read_fen(printed);
    fuzz::require(again.ok && again.kinds == reading.kinds, "a printed FEN reads the same");
    return 0;
}
