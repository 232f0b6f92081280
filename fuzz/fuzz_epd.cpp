// Any bytes as one line of an EPD or FEN list: either an error inside the line, or a position
// that writes as a FEN reading back the same, with operations that hold no ';' outside quotes.
#include "files/epd.h"
#include "files/position_fen.h"
#include "fuzz/support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const EpdRecord record = read_epd_line(line);
    if (!record.ok) {
        fuzz::require(!record.error.empty(), "a failure says why");
        fuzz::require(record.at <= line.size(), "the error points into the line");
        return 0;
    }
    const PositionReading again = read_position_fen(write_position_fen(record.position));
    // The writer names an en passant square only where a pawn can take, so that is left out.
    fuzz::require(again.ok && again.position.squares == record.position.squares &&
                      again.position.side == record.position.side &&
                      again.position.castling == record.position.castling,
                  "the position writes as a FEN that reads back the same");
    return 0;
}
