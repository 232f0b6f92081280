#include "files/diagram_file.h"

#include "core/about.h"
#include "core/arrow_shape.h"
#include "core/board_geometry.h"
#include "core/input_file.h"
#include "core/output_file.h"
#include "core/theme.h"
#include "files/diagram_position.h"
#include "files/fen.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const EOL = "\r\n";
constexpr int VALUE_COLUMN = 20;
constexpr int SETTING_COUNT = DIAGRAM_FILE_SETTING_COUNT;
const char* const SETTING_LABELS[SETTING_COUNT] = {"Flipped:", "Coords:", "Size:", "Colour theme:"};

// The three lists of the file: heading, and the kinds each one holds.
struct PieceList {
    const char* heading;
    int first_kind, last_kind;
};
constexpr PieceList LISTS[3] = {
    {"White Pieces:", WHITE_KING, WHITE_PAWN},
    {"Black Pieces:", BLACK_KING, BLACK_PAWN},
    {"Dot and Cross:", DOT, CROSS},
};

// The optional line after the arrows, written only when a side to move is shown.
constexpr const char SIDE_LABEL[] = "Side to move:";
const char* const SIDE_WORDS[2] = {"White", "Black"}; // index = Side

// Arrow coordinates far outside the board would overflow the flip formula; any value beyond
// this bound is already far off the view, so clamping changes nothing a user can see.
constexpr long ARROW_COORDINATE_LIMIT = 1000000;

std::string labelled(const char* label, const std::string& value) {
    std::string line = label;
    line.resize(VALUE_COLUMN, ' ');
    return line + value + EOL;
}

// The optional lines after "End of File", which older readers pass over: the colours of the
// arrows above, the arrows the list above cannot hold, the highlighted squares and what a FEN
// brought beyond the placement and the side shown. Each is written only when it says something.
constexpr const char COLOURS_LABEL[] = "Arrow colours:";
constexpr const char MORE_ARROWS_LABEL[] = "More arrows:";
constexpr const char HIGHLIGHTS_LABEL[] = "Highlights:";
constexpr const char POSITION_LABEL[] = "Position:";

char colour_letter(MarkColour colour) {
    return colour == MarkColour::DEFAULT ? '-' : MARK_COLOUR_LETTERS[static_cast<int>(colour)];
}

// Whether today's arrow list holds the arrow: one with a file's own points, or one the
// editor can draw.
bool listed(const Arrow& a) {
    return a.points ||
           (is_square(a.from) && is_square(a.to) &&
            arrow_shape(file_of(a.to) - file_of(a.from), rank_of(a.to) - rank_of(a.from), 1).kind !=
                ArrowShape::NONE);
}

std::string list_line(const Diagram& d, const PieceList& list) {
    std::string items;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            int kind = kind_at_view(d, c, r);
            if (kind < list.first_kind || kind > list.last_kind) continue;
            char item[8];
            std::snprintf(item, sizeof item, "%c%c%d ", KIND_LETTERS[kind],
                          char('a' + chess_file(c, d.flipped)), chess_rank(r, d.flipped));
            items += item;
        }
    return items + EOL;
}

} // namespace

std::string diagram_file_text(const Diagram& d, int show_coordinates) {
    std::string text =
        std::string("Veziroza by ") + AUTHOR_CREDIT + " <" + AUTHOR_CONTACT + ">" + EOL;
    text += labelled("Flipped:", d.flipped ? "YES" : "NO");
    text += labelled("Coords:", show_coordinates ? "YES" : "NO");
    text += labelled("Size:", PICTURE_SIZE_WORDS[d.picture_size]);
    text += labelled("Colour theme:", std::to_string(d.theme_index));
    for (const PieceList& list : LISTS)
        text += std::string(list.heading) + EOL + list_line(d, list);
    std::string lines, colours, more;
    int count = 0;
    bool coloured = false;
    for (const Arrow& a : d.arrows) {
        if (count + 1 > MAX_ARROWS) break;
        std::string item(1, colour_letter(a.colour));
        if (!listed(a)) {
            if (!is_square(a.from) || !is_square(a.to)) continue;
            more += item + square_name(a.from) + square_name(a.to) + " ";
            continue;
        }
        const ArrowPoints p = arrow_view_points(a, d.flipped);
        char line[64];
        std::snprintf(line, sizeof line, "%d %d %d %d", p.x1, p.y1, p.x2, p.y2);
        lines += std::string(line) + EOL;
        colours += item + " ";
        coloured = coloured || a.colour != MarkColour::DEFAULT;
        ++count;
    }
    text += labelled("Arrows:", std::to_string(count)) + lines;
    if (d.side_to_move == WHITE || d.side_to_move == BLACK)
        text += labelled(SIDE_LABEL, SIDE_WORDS[d.side_to_move]);
    text += std::string("End of File") + EOL;
    if (coloured) text += labelled(COLOURS_LABEL, colours);
    if (!more.empty()) text += labelled(MORE_ARROWS_LABEL, more);
    if (!d.highlights.empty()) {
        std::string items;
        for (const Highlight& h : d.highlights)
            items += std::string(1, colour_letter(h.colour)) + square_name(h.square) + " ";
        text += labelled(HIGHLIGHTS_LABEL, items);
    }
    if (d.fen.known) {
        // The state as it is kept, whatever the board now allows.
        chess::Position state;
        state.side = d.fen.side == BLACK ? BLACK : WHITE;
        state.castling = d.fen.castling;
        state.en_passant = d.fen.en_passant;
        state.halfmove_clock = d.fen.halfmove_clock;
        state.fullmove_number = d.fen.fullmove_number;
        text += labelled(POSITION_LABEL, fen_fields(state));
    }
    return text;
}

bool write_diagram_file_to(const std::string& path, const Diagram& d, int show_coordinates) {
    return write_file_whole(path, diagram_file_text(d, show_coordinates));
}

std::string diagram_file_name(const std::string& path) {
    std::string::size_type name_start = path.rfind(separator[0]);
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    std::string::size_type dot = path.find('.', name_start);
    return path.substr(0, dot) + ".zar";
}

namespace {

// The text being read, front to back.
class TextReader {
  public:
    explicit TextReader(const std::string& text) : text_(text) {}
    // Reads one line whole, any length, with its line end; false at the end of the text.
    bool read_line(std::string& line) {
        line.clear();
        if (at_ >= text_.size()) return false;
        std::string::size_type end = text_.find('\n', at_);
        end = end == std::string::npos ? text_.size() : end + 1;
        line.assign(text_, at_, end - at_);
        at_ = end;
        return true;
    }
    std::string::size_type at() const { return at_; }
    // Splits the rest into blank-separated words, as fscanf would see them.
    std::vector<std::string> words_of_rest() {
        std::vector<std::string> words;
        std::string word;
        for (; at_ < text_.size(); ++at_) {
            char ch = text_[at_];
            if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f') {
                if (!word.empty()) words.push_back(word);
                word.clear();
                // Nothing past the last arrow is read; stop collecting once enough is seen.
                if (words.size() > 2 + 4 * MAX_ARROWS) break;
            } else if (word.size() < 64) {
                word += ch;
            }
        }
        if (!word.empty()) words.push_back(word);
        return words;
    }

  private:
    const std::string& text_;
    std::string::size_type at_ = 0;
};

bool value_is(const std::string& line, const char* word) {
    return line.size() >= VALUE_COLUMN && line.compare(VALUE_COLUMN, 3, word, 3) == 0;
}

// A decimal integer as atoi reads it, clamped into [low, high] instead of overflowing.
long clamped_integer(const char* text, long low, long high) {
    return std::clamp(std::strtol(text, nullptr, 10), low, high);
}

// Puts the list's items on the board; returns how many items it could not place.
int read_list(const std::string& line, const PieceList& list, Diagram& d) {
    int skipped = 0;
    std::string::size_type n = line.size();
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    for (std::string::size_type p = 0; p + 2 < n; p += 4) {
        const char* kind_letter = std::strchr(KIND_LETTERS + 1, line[p]);
        int kind = line[p] == '\0' || !kind_letter ? 0 : int(kind_letter - KIND_LETTERS);
        int file = line[p + 1] - 'a';
        int rank = line[p + 2] - '0';
        if (kind < list.first_kind || kind > list.last_kind || !on_board(file, rank - 1)) {
            ++skipped;
            continue;
        }
        d.squares[square_at(file, rank)] = kind;
    }
    return skipped;
}

bool whole_integer(const std::string& word, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str()) return false;
    if (errno == ERANGE) value = value < 0 ? -ARROW_COORDINATE_LIMIT : ARROW_COORDINATE_LIMIT;
    value = std::clamp(value, -ARROW_COORDINATE_LIMIT, ARROW_COORDINATE_LIMIT);
    return true;
}

void read_arrows(TextReader& in, DiagramFileReading& reading) {
    std::vector<std::string> words = in.words_of_rest();
    // words[0] is the label "Arrows:", words[1] the count, then four numbers per arrow.
    long count = 0;
    if (words.size() < 2 || !whole_integer(words[1], count)) {
        reading.unread.push_back("no arrow count");
        return;
    }
    if (count <= 0) return;
    if (count > MAX_ARROWS) {
        reading.unread.push_back("only the first " + std::to_string(MAX_ARROWS) + " of " +
                                 std::to_string(count) + " arrows");
        count = MAX_ARROWS;
    }
    Diagram& d = reading.diagram;
    for (int i = 0; i < count; ++i) {
        long v[4];
        bool complete = true;
        for (int k = 0; k < 4 && complete; ++k) {
            std::size_t w = 2 + 4 * std::size_t(i) + std::size_t(k);
            complete = w < words.size() && whole_integer(words[w], v[k]);
        }
        if (!complete) {
            reading.unread.push_back("arrow " + std::to_string(i + 1) + " of " +
                                     std::to_string(count) + " is incomplete; it and any after it");
            break;
        }
        d.arrows.push_back(
            arrow_of_view_points({int(v[0]), int(v[1]), int(v[2]), int(v[3])}, d.flipped));
    }
}

// The value of the first line after `from` that begins with the label, up to its line end;
// false when there is none.
bool labelled_value(const std::string& text, std::string::size_type from, const char* label,
                    std::string& value) {
    for (std::string::size_type at = text.find(label, from); at != std::string::npos;
         at = text.find(label, at + 1)) {
        if ((at > 0 && text[at - 1] != '\n') || at + VALUE_COLUMN > text.size()) continue;
        const std::string::size_type end = text.find_first_of("\r\n", at + VALUE_COLUMN);
        value = text.substr(at + VALUE_COLUMN,
                            end == std::string::npos ? std::string::npos : end - at - VALUE_COLUMN);
        return true;
    }
    return false;
}

// The side to move from its line after the arrows; NO_SIDE when the file has none.
Side read_side_to_move(const std::string& text, std::string::size_type from) {
    std::string value;
    for (std::string::size_type at = from; labelled_value(text, at, SIDE_LABEL, value);) {
        for (int side = WHITE; side <= BLACK; ++side)
            if (value.compare(0, 5, SIDE_WORDS[side]) == 0) return static_cast<Side>(side);
        at = text.find(SIDE_LABEL, at) + 1;
    }
    return NO_SIDE;
}

// Blank-separated items of a value.
std::vector<std::string> items_of(const std::string& value) {
    std::vector<std::string> items;
    std::string::size_type at = 0;
    while ((at = value.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::string::size_type end = value.find_first_of(" \t", at);
        items.push_back(value.substr(at, end == std::string::npos ? end : end - at));
        at = end;
    }
    return items;
}

int square_of_name(const std::string& text, std::string::size_type at) {
    if (text.size() < at + 2) return NO_SQUARE;
    const int file = text[at] - 'a', rank = text[at + 1] - '0';
    return on_board(file, rank - 1) ? square_at(file, rank) : NO_SQUARE;
}

// The optional lines after "End of File"; what cannot be read is noted and left out.
void read_marks(const std::string& text, std::string::size_type from, DiagramFileReading& reading) {
    Diagram& d = reading.diagram;
    std::string value;
    if (labelled_value(text, from, COLOURS_LABEL, value)) {
        const std::vector<std::string> items = items_of(value);
        for (std::size_t i = 0; i < items.size() && i < d.arrows.size(); ++i)
            d.arrows[i].colour = mark_colour_of_letter(items[i][0]);
    }
    int unread = 0;
    if (labelled_value(text, from, MORE_ARROWS_LABEL, value))
        for (const std::string& item : items_of(value)) {
            Arrow a;
            a.colour = mark_colour_of_letter(item[0]);
            a.from = item.size() == 5 ? square_of_name(item, 1) : NO_SQUARE;
            a.to = item.size() == 5 ? square_of_name(item, 3) : NO_SQUARE;
            if (!is_square(a.from) || !is_square(a.to) || a.from == a.to ||
                d.arrows.size() >= std::size_t(MAX_ARROWS))
                ++unread;
            else
                d.arrows.push_back(a);
        }
    if (labelled_value(text, from, HIGHLIGHTS_LABEL, value))
        for (const std::string& item : items_of(value)) {
            const MarkColour colour = mark_colour_of_letter(item[0]);
            const int square = item.size() == 3 ? square_of_name(item, 1) : NO_SQUARE;
            if (!is_square(square) || colour == MarkColour::DEFAULT)
                ++unread;
            else if (highlight_at(d, square) != colour)
                d = toggled_highlight(d, square, colour);
        }
    if (unread) reading.unread.push_back(std::to_string(unread) + " marks after End of File");
    if (labelled_value(text, from, POSITION_LABEL, value)) {
        const FenReading fen = read_fen("8/8/8/8/8/8/8/8 " + value);
        if (!fen.ok || fen.side == NO_SIDE) {
            reading.unread.push_back("the position line");
            return;
        }
        static constexpr const char CASTLING_LETTERS[] = "KQkq";
        d.fen.known = true;
        d.fen.side = fen.side;
        d.fen.castling = 0;
        for (char c : fen.castling)
            if (const char* letter = c ? std::strchr(CASTLING_LETTERS, c) : nullptr)
                d.fen.castling |= 1 << (letter - CASTLING_LETTERS);
        d.fen.en_passant =
            fen.en_passant.size() == 2 ? square_of_name(fen.en_passant, 0) : NO_SQUARE;
        d.fen.halfmove_clock = fen.halfmove_clock;
        d.fen.fullmove_number = fen.fullmove_number;
    }
}

std::string ends_before(const char* label) {
    return std::string("the file ends before the ") + label + " line";
}

} // namespace

/* The diagram file, line by line ("\r\n" line ends; a lone "\n" reads the same):
 *
 *   Veziroza by R.Dozudi <address>          header, not read
 *   Flipped:            YES|NO              values start at column 20
 *   Coords:             YES|NO
 *   Size:               SMALL|MEDIUM|LARGE  only the first three letters count
 *   Colour theme:       0..7
 *   White Pieces:                           heading, not read
 *   Ke1 Qd1 ...                             items of four characters: kind, file, rank, blank
 *   Black Pieces:
 *   ke8 ...
 *   Dot and Cross:
 *   De5 Cc4 ...
 *   Arrows:             N                   then N lines "x1 y1 x2 y2" in board-view pixels
 *   Side to move:       White|Black         only when a side is shown; older readers skip it
 *   End of File                             not read
 *   Arrow colours:      G - R               optional, as below: a letter for each arrow above
 *   More arrows:        Gb1e5               arrows of no line, diagonal or knight jump
 *   Highlights:         Gd4 Rf7             highlighted squares
 *   Position:           b Qkq e3 5 40       the rest of the FEN the position came from
 *
 * Squares are named as on the chessboard. Arrow points are board-view pixels of the
 * orientation just read; the reader takes the squares the picture reads them as. Nothing in the
 * file is trusted: a missing line ends the reading with what was read so far, items off the board
 * or of another list are ignored, a theme outside 0..7 reads as theme 0, and at most 32 complete
 * arrow records are taken.
 */
DiagramFileReading read_diagram_text(const std::string& text) {
    DiagramFileReading reading;
    Diagram& d = reading.diagram;
    TextReader in(text);
    std::string line;

    // The settings, by position.
    if (!in.read_line(line)) {
        reading.unread.push_back("the file is empty");
        return reading;
    }
    for (int n = 0; n < SETTING_COUNT; ++n) {
        if (!in.read_line(line)) {
            reading.unread.push_back(ends_before(SETTING_LABELS[n]));
            return reading;
        }
        switch (n) {
        case 0:
            reading.is_diagram_file =
                line.compare(0, std::strlen(SETTING_LABELS[0]), SETTING_LABELS[0]) == 0;
            d.flipped = value_is(line, "YES") ? 1 : 0;
            break;
        case 1:
            d.show_coordinates = value_is(line, "YES") ? 1 : 0;
            break;
        case 2:
            d.picture_size = value_is(line, "SMA") ? SMALL : value_is(line, "MED") ? MEDIUM : LARGE;
            break;
        case 3: {
            long theme = line.size() > VALUE_COLUMN
                             ? clamped_integer(line.c_str() + VALUE_COLUMN, -1, 99)
                             : 0;
            d.theme_index = theme >= 0 && theme < THEME_COUNT ? int(theme) : 0;
            if (theme != d.theme_index)
                reading.unread.push_back("a colour theme outside 0 to " +
                                         std::to_string(THEME_COUNT - 1));
            break;
        }
        }
        reading.settings_read = n + 1;
    }

    // The three lists, each a heading and one line of items.
    for (const PieceList& list : LISTS) {
        if (!in.read_line(line) || !in.read_line(line)) {
            reading.unread.push_back(ends_before(list.heading));
            return reading;
        }
        if (int skipped = read_list(line, list, d))
            reading.unread.push_back(std::to_string(skipped) + " items under " + list.heading);
    }

    // The arrows, and the side to move after them.
    const std::string::size_type arrows_at = in.at();
    read_arrows(in, reading);
    d.side_to_move = read_side_to_move(text, arrows_at);
    read_marks(text, arrows_at, reading);
    return reading;
}

void apply_diagram_reading(const DiagramFileReading& reading, Diagram& d) {
    const Diagram& r = reading.diagram;
    d.squares = r.squares;
    d.arrows = r.arrows;
    d.highlights = r.highlights;
    d.side_to_move = r.side_to_move;
    d.fen = r.fen;
    if (reading.settings_read >= 1) d.flipped = r.flipped;
    if (reading.settings_read >= 2) d.show_coordinates = r.show_coordinates;
    if (reading.settings_read >= 3) d.picture_size = r.picture_size;
    if (reading.settings_read >= 4) d.theme_index = r.theme_index;
}

DiagramFileOpening open_diagram_file(const std::string& name) {
    DiagramFileOpening opening;
    // Opened without blocking, so that a pipe or a device cannot make it wait for ever.
    InputFile f(name, DIAGRAM_FILE_LIMIT);
    std::string text;
    if (f.is_open()) {
        text.reserve(4096);
        for (int ch; (ch = f.get()) >= 0;) text += char(ch);
    }
    opening.cause = f.cause();
    switch (f.problem()) {
    case InputProblem::NONE:
        opening.reading = read_diagram_text(text);
        opening.outcome = DiagramFileOpening::READ;
        // Empty, binary, UTF-16 or with CR alone for line ends: no line 2 that holds the label.
        if (!opening.reading.is_diagram_file) {
            opening.outcome = DiagramFileOpening::NOT_A_FILE;
            opening.message = name + " is not a diagram file";
            opening.cause = std::string("not a diagram file (line 2 does not begin with \"") +
                            SETTING_LABELS[0] + "\")";
        }
        break;
    case InputProblem::CANNOT_OPEN:
        opening.outcome = DiagramFileOpening::MISSING;
        opening.message = name + " missing";
        break;
    case InputProblem::NOT_REGULAR:
        opening.outcome = DiagramFileOpening::NOT_A_FILE;
        opening.message =
            name + (f.cause() == "a folder, not a file" ? " is a folder, not a diagram file"
                                                        : " is not a diagram file");
        break;
    case InputProblem::TOO_LARGE:
    case InputProblem::READ_ERROR:
        opening.outcome = DiagramFileOpening::NOT_A_FILE;
        opening.message = name + " is not a diagram file: " + f.cause();
        break;
    }
    return opening;
}
