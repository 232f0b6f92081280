#include "files/position_text.h"

#include "files/position_fen.h"

#include <cctype>

namespace {

// A FEN's first word holds the "/" between ranks; a PGN's starts with "[", a move number or
// a move, and only a result holds a "/".
bool looks_like_fen(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string word = text.substr(start, end - start);
    return word.find('/') != std::string::npos && word != "1/2-1/2" && word[0] != '[';
}

} // namespace

TextPosition read_position_text(const std::string& text) {
    TextPosition result;
    if (looks_like_fen(text)) {
        const PositionReading reading = read_position_fen(text);
        if (!reading.ok) {
            result.error = "Not a FEN: " + reading.error + " (at character " +
                           std::to_string(reading.at + 1) + ")";
            return result;
        }
        result.ok = true;
        result.position = reading.position;
        result.side_given = reading.side_given;
        return result;
    }
    PgnGame game;
    if (!read_pgn_text(text, game) || (game.tags.empty() && game.plies() == 0)) {
        result.error = game.error.empty()
                           ? "The text is neither a FEN nor a PGN game."
                           : "The text is neither a FEN nor a PGN game (" + game.error + ").";
        return result;
    }
    if (!game.error.empty()) {
        result.error = "Not a whole PGN game: " + game.error;
        return result;
    }
    result.ok = true;
    result.position = game.position_after(game.plies());
    result.side_given = true;
    result.arrows = game.arrows_at(game.plies());
    return result;
}
