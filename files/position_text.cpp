/*
 * Sorts typed or pasted text into a FEN, an EPD line or a PGN game and turns it into one position.
 * fen_in_text first takes off a label or an address and remembers how far into the text the record
 * starts; the choice between FEN and PGN is made on what is left. Once a text is taken for a FEN
 * the PGN reader is not tried, so the error speaks of the FEN alone. Error places are 0-based
 * until the message for the user is built.
 */
#include "files/position_text.h"

#include "files/epd.h"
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

// Only the text is lowered, so `word` must be given in lower case; the length is tested before
// each character is read.
bool starts_with_word(const std::string& text, std::size_t at, const char* word) {
    for (std::size_t i = 0; word[i]; ++i)
        if (at + i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// The longer analysis path stands before the one it begins with; the other way round, "standard/"
// would be left at the front of the FEN.
constexpr const char* LICHESS_PATHS[] = {"lichess.org/analysis/standard/", "lichess.org/analysis/",
                                         "lichess.org/editor/"};

} // namespace

FenInText fen_in_text(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    if (starts_with_word(text, start, "fen:")) {
        start += 4;
        while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
            ++start;
        return {text.substr(start), start};
    }
    for (const char* path : LICHESS_PATHS) {
        const std::size_t at = text.find(path);
        if (at == std::string::npos) continue;
        // Only an address that is the whole text, the scheme before it at most.
        const std::string before = text.substr(start, at - start);
        if (!before.empty() && before != "https://" && before != "http://" &&
            before != "https://www." && before != "www.")
            continue;
        const std::size_t from = at + std::string(path).size();
        std::size_t end = text.find_first_of("?# \t\r\n", from);
        if (end == std::string::npos) end = text.size();
        std::string fen = text.substr(from, end - from);
        // One character replaces one, so a place in the FEN still maps to the text by adding the
        // offset.
        for (char& ch : fen)
            if (ch == '_') ch = ' ';
        return {fen, from};
    }
    return {text, 0};
}

bool text_is_fen(const std::string& text) {
    return looks_like_fen(fen_in_text(text).fen);
}

PositionReading read_typed_position(const std::string& text) {
    const FenInText found = fen_in_text(text);
    PositionReading reading = read_position_fen(found.fen);
    if (!reading.ok) {
        // An EPD line: its four fields, then operations the FEN reader does not know.
        std::string line = found.fen;
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        // Trailing blanks are gone by now, so a single line pasted with its line end still counts
        // as one line. If this fails too, the FEN reader's error stands.
        const EpdRecord epd =
            line.find('\n') == std::string::npos ? read_epd_line(line) : EpdRecord{};
        if (epd.ok) {
            reading = PositionReading{};
            reading.ok = true;
            reading.position = epd.position;
            reading.side_given = epd.side_given;
            return reading;
        }
    }
    // The reader counted from the start of found.fen; the label or address before it is added
    // back.
    reading.at += found.offset;
    return reading;
}

TextPosition read_position_text(const std::string& text) {
    TextPosition result;
    if (looks_like_fen(fen_in_text(text).fen)) {
        const PositionReading reading = read_typed_position(text);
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
    // Text without tags and without moves is no game, even when the PGN reader accepts it.
    if (!read_pgn_text(text, game) || (game.tags.empty() && game.plies() == 0)) {
        result.error = game.error.empty()
                           ? "The text is neither a FEN nor a PGN game."
                           : "The text is neither a FEN nor a PGN game (" + game.error + ").";
        return result;
    }
    // A game that breaks off with an error is refused, so a position from its middle does not pass
    // for the last one.
    if (!game.error.empty()) {
        result.error = "Not a whole PGN game: " + game.error;
        return result;
    }
    result.ok = true;
    result.position = game.shown_position(game.plies());
    result.side_given = true;
    result.arrows = game.arrows_at(game.plies());
    result.squares = game.squares_at(game.plies());
    return result;
}
