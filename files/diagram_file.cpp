#include "files/diagram_file.h"

#include "core/about.h"
#include "core/board_geometry.h"
#include "core/diagram_state.h"
#include "core/output_file.h"
#include "core/window_link.h"
#include "export/save.h"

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

// Arrow coordinates far outside the board would overflow the flip formula; any value beyond
// this bound is already far off the view, so clamping changes nothing a user can see.
constexpr long ARROW_COORDINATE_LIMIT = 1000000;

std::string labelled(const char* label, const std::string& value) {
    std::string line = label;
    line.resize(VALUE_COLUMN, ' ');
    return line + value + EOL;
}

std::string list_line(const PieceList& list) {
    std::string items;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            int kind = kind_of(diagram.board[square_index(c, r)]);
            if (kind < list.first_kind || kind > list.last_kind) continue;
            char file = diagram.flipped ? char('h' - c) : char('a' + c);
            int rank = diagram.flipped ? 8 - r : r + 1;
            char item[8];
            std::snprintf(item, sizeof item, "%c%c%d ", KIND_LETTERS[kind], file, rank);
            items += item;
        }
    return items + EOL;
}

} // namespace

void write_diagram_file(int show_coordinates) {
    std::string text =
        std::string("Veziroza by ") + AUTHOR_CREDIT + " <" + AUTHOR_CONTACT + ">" + EOL;
    text += labelled("Flipped:", diagram.flipped ? "YES" : "NO");
    text += labelled("Coords:", show_coordinates ? "YES" : "NO");
    text += labelled("Size:", PICTURE_SIZE_WORDS[diagram.picture_size]);
    text += labelled("Colour theme:", std::to_string(diagram.theme_index));
    for (const PieceList& list : LISTS) text += std::string(list.heading) + EOL + list_line(list);
    text += labelled("Arrows:", std::to_string(diagram.arrow_count));
    for (int i = 0; i < diagram.arrow_count; ++i) {
        const Arrow& a = diagram.arrows[i];
        char line[64];
        std::snprintf(line, sizeof line, "%d %d %d %d", a.x1, a.y1, a.x2, a.y2);
        text += std::string(line) + EOL;
    }
    text += std::string("End of File") + EOL;

    if (!write_file_whole(diagram_path, text)) show_attention(couldnt_create_message(diagram_path));
}

std::string diagram_file_name(const std::string& path) {
    std::string::size_type name_start = path.rfind(separator[0]);
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    std::string::size_type dot = path.find('.', name_start);
    return path.substr(0, dot) + ".zar";
}

namespace {

// Reads one line whole, any length, with its line end; false at the end of the file.
bool read_line(std::FILE* f, std::string& line) {
    line.clear();
    int ch;
    while ((ch = std::fgetc(f)) != EOF) {
        line += char(ch);
        if (ch == '\n') break;
    }
    return !line.empty();
}

bool value_is(const std::string& line, const char* word) {
    return line.size() >= VALUE_COLUMN && line.compare(VALUE_COLUMN, 3, word, 3) == 0;
}

// A decimal integer as atoi reads it, clamped into [low, high] instead of overflowing.
long clamped_integer(const char* text, long low, long high) {
    return std::clamp(std::strtol(text, nullptr, 10), low, high);
}

void read_list(const std::string& line, const PieceList& list) {
    std::string::size_type n = line.size();
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    for (std::string::size_type p = 0; p + 2 < n; p += 4) {
        const char* kind_letter = std::strchr(KIND_LETTERS + 1, line[p]);
        if (line[p] == '\0' || !kind_letter) continue;
        int kind = int(kind_letter - KIND_LETTERS);
        if (kind < list.first_kind || kind > list.last_kind) continue;
        int c = line[p + 1] - 'a';
        int r = line[p + 2] - '1';
        if (!on_board(c, r)) continue;
        if (diagram.flipped) {
            c = 7 - c;
            r = 7 - r;
        }
        diagram.board[square_index(c, r)] = code_for(kind, c, r);
    }
}

// Splits the rest of the file into blank-separated words, as fscanf would see them.
std::vector<std::string> words_of_rest(std::FILE* f) {
    std::vector<std::string> words;
    std::string word;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            // Nothing past the last arrow is read; stop collecting once enough is seen.
            if (words.size() > 2 + 4 * MAX_ARROWS) break;
        } else if (word.size() < 64) {
            word += char(ch);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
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

void read_arrows(std::FILE* f) {
    std::vector<std::string> words = words_of_rest(f);
    // words[0] is the label "Arrows:", words[1] the count, then four numbers per arrow.
    long count = 0;
    if (words.size() < 2 || !whole_integer(words[1], count) || count <= 0) return;
    if (count > MAX_ARROWS) count = MAX_ARROWS;
    int stored = 0;
    for (int i = 0; i < count; ++i) {
        long v[4];
        bool complete = true;
        for (int k = 0; k < 4 && complete; ++k) {
            std::size_t w = 2 + 4 * std::size_t(i) + std::size_t(k);
            complete = w < words.size() && whole_integer(words[w], v[k]);
        }
        if (!complete) break;
        diagram.arrows[stored++] = {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
    }
    diagram.arrow_count = stored;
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
 *   End of File                             not read
 *
 * Squares are named as on the chessboard; the reader turns them into view positions for the
 * orientation just read. Nothing in the file is trusted: a missing line ends the reading with
 * what was read so far, items off the board or of another list are ignored, a theme outside
 * 0..7 reads as theme 0, and at most 32 complete arrow records are taken.
 */
void read_diagram_file(const std::string& path) {
    // 1. Start from an empty board with no arrows, also when the file then cannot be opened.
    empty_all_squares();
    diagram.arrow_count = 0;

    // 2. Force the extension.
    std::string name = diagram_file_name(path);

    // 3. Open.
    std::FILE* f = std::fopen(name.c_str(), "r");
    if (!f) {
        show_attention(name + " missing");
        return;
    }

    // 4. The settings, by position.
    std::string line;
    bool ok = read_line(f, line); // header
    if (ok && (ok = read_line(f, line))) diagram.flipped = value_is(line, "YES") ? 1 : 0;
    if (ok && (ok = read_line(f, line))) diagram.show_coordinates = value_is(line, "YES") ? 1 : 0;
    if (ok && (ok = read_line(f, line)))
        diagram.picture_size = value_is(line, "SMA")   ? SMALL
                               : value_is(line, "MED") ? MEDIUM
                                                       : LARGE;
    if (ok && (ok = read_line(f, line))) {
        long theme =
            line.size() > VALUE_COLUMN ? clamped_integer(line.c_str() + VALUE_COLUMN, -1, 99) : 0;
        diagram.theme_index = theme >= 0 && theme <= 7 ? int(theme) : 0;
        // 5. Show the new theme's colours at once.
        reload_piece_images();
    }

    // 6. The three lists, each a heading and one line of items.
    for (const PieceList& list : LISTS) {
        if (ok) ok = read_line(f, line);
        if (ok && (ok = read_line(f, line))) read_list(line, list);
    }

    // 7. The arrows.
    if (ok) read_arrows(f);

    // 8. Close and repaint.
    std::fclose(f);
    board_view_redraw();
}
