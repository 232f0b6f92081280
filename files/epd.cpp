/*
 * Turns one line of an EPD or FEN list into a record in two stages that share one forward-moving
 * cursor. Up to six leading words are joined into a FEN text and judged by read_position_fen; what
 * follows is read as operations, each closed by a ';'. The first error ends the reading and gives
 * a record with only its message and its place in the line.
 */
#include "files/epd.h"

#include "files/position_fen.h"

#include <cctype>
#include <vector>

namespace {

// The cast keeps a byte above 127 from reaching std::isspace as a negative number, which is
// undefined.
bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Empty text is no number, which matters because LineReader::word returns empty text at the line's
// end.
bool is_number(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

struct Word {
    std::string text;
    std::size_t at;
};

// Holds a reference to the line, so the line must outlive the reader.
class LineReader {
  public:
    explicit LineReader(const std::string& line) : line_(line) {}
    void skip_spaces() {
        while (pos_ < line_.size() && is_space(line_[pos_])) ++pos_;
    }
    // Moves the cursor over blanks before it answers, so trailing blanks count as the end.
    bool at_end() {
        skip_spaces();
        return pos_ >= line_.size();
    }
    std::size_t pos() const { return pos_; }
    char peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }
    void advance() { ++pos_; }
    // A word up to a space or, when stop_at_semicolon, a ';'.
    Word word(bool stop_at_semicolon) {
        skip_spaces();
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !is_space(line_[pos_]) &&
               !(stop_at_semicolon && line_[pos_] == ';'))
            ++pos_;
        return {line_.substr(start, pos_ - start), start};
    }
    void rewind(std::size_t to) { pos_ = to; }

  private:
    const std::string& line_;
    std::size_t pos_ = 0;
};

EpdRecord failure(std::size_t at, std::string error) {
    EpdRecord record;
    record.at = at;
    record.error = std::move(error);
    return record;
}

} // namespace

bool is_epd_blank_or_comment(const std::string& line) {
    for (char c : line) {
        if (c == '#') return true;
        if (!is_space(c)) return false;
    }
    return true;
}

EpdRecord read_epd_line(const std::string& line) {
    LineReader in(line);
    if (in.at_end()) return failure(0, "the line holds no position");

    // The position: the four fields of EPD (fewer only where the line ends, as a FEN list may
    // hold the placement alone), then the two counters of a FEN record if they follow.
    std::vector<Word> fields;
    while (fields.size() < 4 && !in.at_end()) fields.push_back(in.word(false));
    // The counters are taken only as a pair. In "... - - bm Qg7#;" the word "bm" is no number, so
    // the cursor goes back and "bm" is read again as an opcode.
    if (fields.size() == 4 && !in.at_end()) {
        const std::size_t before = in.pos();
        Word halfmoves = in.word(false), moves = in.word(false);
        if (is_number(halfmoves.text) && is_number(moves.text)) {
            fields.push_back(std::move(halfmoves));
            fields.push_back(std::move(moves));
        } else {
            in.rewind(before);
        }
    }
    std::string record_text;
    // The fields are joined by single spaces whatever the line had, so both starts are needed to
    // carry an error back to the line.
    std::vector<std::size_t> offsets; // where each field starts in record_text
    for (const Word& w : fields) {
        if (!record_text.empty()) record_text += ' ';
        offsets.push_back(record_text.size());
        record_text += w.text;
    }
    const PositionReading reading = read_position_fen(record_text);
    if (!reading.ok) {
        // Finds the last field starting at or before the error. With a 15-character placement and
        // two spaces after it, the second field starts at 16 in record_text but at 17 in the line,
        // so an error at 16 is reported at 17.
        std::size_t field = 0;
        while (field + 1 < fields.size() && offsets[field + 1] <= reading.at) ++field;
        return failure(fields[field].at + (reading.at - offsets[field]), reading.error);
    }

    EpdRecord record;
    record.position = reading.position;
    record.side_given = reading.side_given;

    // The operations: an opcode, its operands (words or quoted strings), a ';'.
    while (!in.at_end()) {
        const Word opcode = in.word(true);
        // Happens when a ';' stands where an opcode should, as in ";;", because word stops before
        // it.
        if (opcode.text.empty()) return failure(opcode.at, "an operation without its opcode");
        // A lone halfmove clock also ends here: without a second number it was rewound and is now
        // read as an opcode.
        if (!std::isalpha(static_cast<unsigned char>(opcode.text[0])))
            return failure(opcode.at, "'" + opcode.text + "' is neither a FEN field nor an opcode");
        std::string operands;
        for (;;) {
            in.skip_spaces();
            const char c = in.peek();
            if (c == '\0')
                return failure(line.size(), "operation " + opcode.text + " lacks its ';'");
            if (c == ';') {
                in.advance();
                break;
            }
            std::string operand;
            if (c == '"') {
                const std::size_t open = in.pos();
                in.advance();
                // Blanks and ';' inside quotes belong to the string; a backslash has no special
                // meaning.
                while (in.peek() != '"') {
                    if (in.peek() == '\0')
                        return failure(open, "a string without its closing quote");
                    operand += in.peek();
                    in.advance();
                }
                in.advance();
            } else {
                operand = in.word(true).text;
            }
            operands += (operands.empty() ? "" : " ") + operand;
        }
        // An opcode given twice keeps its last operands.
        if (opcode.text == "id")
            record.id = operands;
        else if (opcode.text == "c0")
            record.comment = operands;
        else if (opcode.text == "bm")
            record.best_moves = operands;
        else if (opcode.text == "pv")
            record.variation = operands;
    }
    record.ok = true;
    return record;
}
