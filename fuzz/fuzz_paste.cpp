// Any bytes as pasted text: either a reason to show, or a position that writes as a FEN
// reading back the same.
#include "files/position_fen.h"
#include "files/position_text.h"
#include "fuzz/support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TextPosition pasted = read_position_text(text);
    if (!pasted.ok) {
        fuzz::require(!pasted.error.empty(), "a failure says why");
        return 0;
    }
    const PositionReading again = read_position_fen(write_position_fen(pasted.position));
    fuzz::require(again.ok, "the position writes as a FEN that reads");
    fuzz::require(again.position.squares == pasted.position.squares &&
                      again.position.side == pasted.position.side &&
                      again.position.castling == pasted.position.castling,
                  "the FEN reads back the same position");
    for (const PgnArrow& arrow : pasted.arrows)
        fuzz::require(arrow.from >= 0 && arrow.from < 64 && arrow.to >= 0 && arrow.to < 64,
                      "arrows join squares");
    return 0;
}
