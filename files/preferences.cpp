#include "files/preferences.h"

#include "core/board_geometry.h"
#include "core/input_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each line is a value word and a note naming the setting, for a person who edits the file; a
// note that lists the values lists the words of the setting's table.
std::string note_listing(const char* start, const std::vector<std::string>& words) {
    std::string note = start;
    for (std::size_t i = 0; i < words.size(); ++i) note += (i ? ", " : "") + words[i];
    return note;
}
// The style words are the renderer's, in capitals as the file's other words are.
std::string in_capitals(std::string word) {
    for (char& ch : word)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return word;
}
template <typename Words> std::vector<std::string> words_of(const Words& table) {
    return std::vector<std::string>(std::begin(table), std::end(table));
}

const std::vector<std::string> SIZE_WORDS = words_of(PICTURE_SIZE_WORDS);
const std::string SIZE_NOTE = note_listing("<==Pic size   :", SIZE_WORDS);
// Index = CoordinatesMode; the note lists them in the order the file always has.
const std::vector<std::string> COORDINATES_WORDS = {"NO", "YES", "ASK"};
const std::string COORDINATES_NOTE = "<==COORDINATES    :YES, NO, ASK";
const char* const NOTE_START = "<==";

// The choices of File/Export, in lines after the three above. Each line is known by its note,
// so the order does not matter and a line of another kind is passed over.
const std::vector<std::string> EXPORT_FORMAT_WORDS = [] {
    std::vector<std::string> words;
    for (const ExportFormat& format : EXPORT_FORMATS) words.push_back(format.word);
    return words;
}();
const std::vector<std::string> EXPORT_STYLE_WORDS = [] {
    std::vector<std::string> words;
    for (const char* word : VECTOR_STYLE_WORDS) words.push_back(in_capitals(word));
    return words;
}();
const std::string EXPORT_FORMAT_NOTE = note_listing("<==EXPORT FORMAT :", EXPORT_FORMAT_WORDS);
const char* const EXPORT_PIXELS_NOTE = "<==EXPORT PNG PIXELS";
const char* const EXPORT_POINTS_NOTE = "<==EXPORT SVG/PDF POINTS";
const std::string EXPORT_STYLE_NOTE = note_listing("<==EXPORT STYLE :", EXPORT_STYLE_WORDS);
const char* const EXPORT_COORDINATES_NOTE = "<==EXPORT COORDINATES :YES, NO";
const std::vector<std::string> YES_NO_WORDS = {"NO", "YES"};
// The editor's board size, by index into BOARD_SCALES; written only for a larger board.
const std::vector<std::string> BOARD_SIZE_WORDS = {"1X", "1.5X", "2X"};
const std::string BOARD_SIZE_NOTE = note_listing("<==BOARD SIZE :", BOARD_SIZE_WORDS);
// The folder of the last Save As, a whole path, blanks and all, before its note.
const char* const SAVE_AS_FOLDER_NOTE = " <==SAVE AS FOLDER";
const char* const RIGHT_BUTTON_MARKS_NOTE = "<==RIGHT BUTTON MARKS :YES, NO";
constexpr std::size_t MAX_SAVE_AS_FOLDER = 4096;

// The file holds three short lines; anything near this size is not a preferences file.
constexpr std::size_t PREFERENCES_LIMIT = 64 * 1024;
// What is kept of a line after the three: more than any export line holds.
constexpr std::size_t EXPORT_LINE_KEEP = MAX_SAVE_AS_FOLDER + 100;

// The text read byte by byte, as the file was.
class TextReader {
  public:
    explicit TextReader(const std::string& text) : text_(text) {}
    int get() { return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : -1; }
    // The next line without its "\n", of which the first `keep` bytes are kept; false when
    // nothing was left to read.
    bool read_line(std::string& line, std::size_t keep) {
        line.clear();
        bool any = false;
        for (int ch; (ch = get()) >= 0;) {
            any = true;
            if (ch == '\n') break;
            if (line.size() < keep) line += static_cast<char>(ch);
        }
        return any;
    }

  private:
    const std::string& text_;
    std::size_t next_ = 0;
};

// Reads one line whole and returns its first blank-separated word ("" when it has none), cut
// where no setting could use more.
bool first_word_of_line(TextReader& f, std::string& word) {
    word.clear();
    bool any = false, in_word = false, word_done = false;
    int ch;
    while ((ch = f.get()) >= 0) {
        any = true;
        if (ch == '\n') break;
        bool blank =
            ch == '\0' || ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
        if (blank) {
            if (in_word) word_done = true;
        } else if (!word_done && word.size() <= MAX_FOLDER_FROM_FILE) {
            in_word = true;
            word += char(ch);
        }
    }
    return any;
}

const char* const FOLDER_NOTE = " <==FOLDER";
// What is kept of the folder line: a folder name longer than this is cut anyway.
constexpr std::size_t FOLDER_LINE_KEEP = 400;

// The output folder of the third line: the text before its note, blanks inside included, as
// the writer put it there; a line without the note, or with bytes no folder name holds, gives
// its first word. "" leaves the folder as it was.
std::string folder_of_line(std::string line) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t note = line.find(FOLDER_NOTE);
    std::string folder = note == std::string::npos ? "" : line.substr(0, note);
    const std::size_t start = folder.find_first_not_of(" \t");
    folder = start == std::string::npos ? "" : folder.substr(start);
    bool plain = !folder.empty();
    for (char ch : folder)
        if (static_cast<unsigned char>(ch) < 0x20) plain = false;
    if (!plain) {
        const std::size_t from = line.find_first_not_of(" \t\v\f");
        folder = from == std::string::npos ? "" : line.substr(from);
        folder = folder.substr(0, folder.find_first_of(std::string(" \t\v\f\r\0", 6)));
        if (folder.compare(0, 3, NOTE_START) == 0) folder.clear();
    }
    return folder.substr(0, MAX_FOLDER_FROM_FILE);
}

int index_of(const std::string& word, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (word == words[i]) return static_cast<int>(i);
    return -1;
}

// A whole number from low to high, or -1.
int side_of(const std::string& word, int low, int high) {
    if (word.empty() || word.size() > 6) return -1;
    for (char ch : word)
        if (ch < '0' || ch > '9') return -1;
    const int n = std::atoi(word.c_str());
    return n >= low && n <= high ? n : -1;
}

// The first word of a line and its note: the text from "<==" to the line's end, without it.
void split_line(const std::string& line, std::string& word, std::string& note) {
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t end = start == std::string::npos ? start : line.find_first_of(" \t", start);
    word = start == std::string::npos ? "" : line.substr(start, end - start);
    const std::size_t at = line.find(NOTE_START);
    note = at == std::string::npos ? "" : line.substr(at);
    while (!note.empty() && (note.back() == '\r' || note.back() == ' ')) note.pop_back();
}

// Takes the export lines that follow the three settings; a word that is not one of the line's
// values leaves its choice as it was.
void read_export_lines(const std::vector<std::string>& lines, Preferences& p) {
    for (std::string line : lines) {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t note_at = line.rfind(SAVE_AS_FOLDER_NOTE);
        if (note_at != std::string::npos &&
            note_at + std::strlen(SAVE_AS_FOLDER_NOTE) == line.size()) {
            const std::string folder = line.substr(0, note_at);
            bool plain = !folder.empty() && folder[0] == '/' && folder.size() <= MAX_SAVE_AS_FOLDER;
            for (char ch : folder)
                if (static_cast<unsigned char>(ch) < 0x20) plain = false;
            if (plain) p.save_as_folder = folder;
            continue;
        }
        std::string word, note;
        split_line(line, word, note);
        ExportSettings& e = p.export_choices;
        int v = -1;
        if (note == EXPORT_FORMAT_NOTE && (v = index_of(word, EXPORT_FORMAT_WORDS)) >= 0)
            e.format = v;
        else if (note == EXPORT_PIXELS_NOTE &&
                 (v = side_of(word, MIN_VECTOR_SIDE, MAX_PNG_PIXELS)) >= 0)
            e.png_pixels = v;
        else if (note == EXPORT_POINTS_NOTE &&
                 (v = side_of(word, MIN_VECTOR_SIDE, MAX_VECTOR_POINTS)) >= 0)
            e.vector_points = v;
        else if (note == EXPORT_STYLE_NOTE && (v = index_of(word, EXPORT_STYLE_WORDS)) >= 0)
            e.style = static_cast<VectorStyle>(v);
        else if (note == EXPORT_COORDINATES_NOTE && (v = index_of(word, YES_NO_WORDS)) >= 0)
            e.show_coordinates = v;
        else if (note == RIGHT_BUTTON_MARKS_NOTE && (v = index_of(word, YES_NO_WORDS)) >= 0)
            p.right_button_marks = v == 1;
        else if (note == BOARD_SIZE_NOTE && (v = index_of(word, BOARD_SIZE_WORDS)) >= 0)
            p.board_size = v;
    }
}

// A value word left-justified in 15 characters, then the note.
std::string value_line(const std::string& word, const std::string& note) {
    std::string line = word;
    if (line.size() < 15) line.resize(15, ' ');
    return line + note + "\n";
}

} // namespace

/* "prefs.txt", three lines, each a value word and a note for a person editing the file:
 *
 *   MEDIUM         <==Pic size   :SMALL, MEDIUM, LARGE
 *   ASK            <==COORDINATES    :YES, NO, ASK
 *   ChessPositions <==FOLDER
 *
 * 1. Without the file, the defaults ASK, MEDIUM and "ChessPositions" are set and written.
 * 2. Line 1: a first word of exactly SMALL, MEDIUM or LARGE sets the picture size.
 * 3. Line 2: exactly YES, NO or ASK sets the coordinates mode.
 * 4. Line 3: the text before its note " <==FOLDER", blanks inside kept, cut to 79
 *    characters, is the output folder; without the note, its first word.
 * Any other word, a missing line or a line without a word leaves that setting as it was; so
 * does a third line that holds only the note (an empty folder name was saved).
 * 5. Lines after the third, written only once File/Export's choices differ from its defaults,
 *    each known by its note: the export format, the PNG's pixels, the SVG and PDF's points,
 *    the style and the coordinates, as in
 *
 *   SVG            <==EXPORT FORMAT :PNG, SVG, PDF
 *   1200           <==EXPORT PNG PIXELS
 *   288            <==EXPORT SVG/PDF POINTS
 *   PRINT          <==EXPORT STYLE :COLOUR, PRINT
 *   YES            <==EXPORT COORDINATES :YES, NO
 *
 * 6. Then the folder of the last Save As, and, only while Edit/Right Button Marks is on:
 *
 *   YES            <==RIGHT BUTTON MARKS :YES, NO
 *
 * 7. A line for the editor's board size, written only for a larger board than today's; without
 *    it the board has today's size:
 *
 *   2X             <==BOARD SIZE :1X, 1.5X, 2X
 */
Preferences read_preferences_text(const std::string& text, Preferences p) {
    p.save_as_folder.clear();
    p.right_button_marks = false; // the writer leaves the line out when they are off
    p.board_size = 0;
    TextReader f(text);
    std::string words[3];
    int lines = 0;
    while (lines < 2 && first_word_of_line(f, words[lines])) ++lines;
    std::string folder_line;
    if (lines == 2 && f.read_line(folder_line, FOLDER_LINE_KEEP)) {
        ++lines;
        words[2] = folder_of_line(folder_line);
    }
    std::vector<std::string> later;
    for (std::string line; lines == 3 && f.read_line(line, EXPORT_LINE_KEEP);)
        later.push_back(line);
    if (lines >= 1) {
        int size = index_of(words[0], SIZE_WORDS);
        if (size >= 0) p.picture_size = static_cast<PictureSize>(size);
    }
    if (lines >= 2) {
        int mode = index_of(words[1], COORDINATES_WORDS);
        if (mode >= 0) p.coordinates_mode = mode;
    }
    if (lines >= 3 && !words[2].empty()) p.output_folder = words[2];
    read_export_lines(later, p);
    return p;
}

PreferencesReading read_preferences_file(const std::string& path, const Preferences& base) {
    PreferencesReading reading;
    InputFile f(path, PREFERENCES_LIMIT);
    std::string text;
    for (int ch; (ch = f.get()) >= 0;) text += char(ch);
    if (f.problem() == InputProblem::NONE) {
        reading.ok = true;
        reading.preferences = read_preferences_text(text, base);
        return reading;
    }
    reading.preferences = base;
    reading.preferences.save_as_folder.clear();
    reading.preferences.board_size = 0;
    reading.preferences.coordinates_mode = ASK;
    reading.preferences.picture_size = MEDIUM;
    reading.preferences.output_folder = "ChessPositions";
    reading.missing = f.problem() == InputProblem::CANNOT_OPEN && f.error() == ENOENT;
    if (!reading.missing) reading.error = "Cannot read " + path + ": " + f.cause();
    return reading;
}

std::string preferences_text(const Preferences& p) {
    int mode = p.coordinates_mode;
    const int size =
        p.picture_size >= 0 && p.picture_size < PICTURE_SIZE_COUNT ? p.picture_size : MEDIUM;
    std::string text = value_line(SIZE_WORDS[size], SIZE_NOTE);
    text += value_line(COORDINATES_WORDS[mode == NO || mode == YES ? mode : ASK], COORDINATES_NOTE);
    text += p.output_folder + " <==FOLDER\n";
    // The export lines only once File/Export has chosen something other than its defaults, so a
    // file of someone who never exports stays as it always was.
    const ExportSettings& e = p.export_choices;
    if (!(e == ExportSettings{})) {
        text += value_line(
            EXPORT_FORMAT_WORDS[e.format >= 0 && e.format < EXPORT_FORMAT_COUNT ? e.format : 0],
            EXPORT_FORMAT_NOTE);
        text += value_line(std::to_string(e.png_pixels), EXPORT_PIXELS_NOTE);
        text += value_line(std::to_string(e.vector_points), EXPORT_POINTS_NOTE);
        text += value_line(EXPORT_STYLE_WORDS[e.style == VectorStyle::PRINT ? 1 : 0],
                           EXPORT_STYLE_NOTE);
        text += value_line(YES_NO_WORDS[e.show_coordinates ? 1 : 0], EXPORT_COORDINATES_NOTE);
    }
    // Only once a Save As has been made, so other files stay as they were.
    if (!p.save_as_folder.empty()) text += p.save_as_folder + SAVE_AS_FOLDER_NOTE + "\n";
    if (p.right_button_marks) text += value_line(YES_NO_WORDS[1], RIGHT_BUTTON_MARKS_NOTE);
    if (p.board_size > 0 && p.board_size < BOARD_SIZE_COUNT)
        text += value_line(BOARD_SIZE_WORDS[p.board_size], BOARD_SIZE_NOTE);
    return text;
}

bool operator==(const Preferences& a, const Preferences& b) {
    return a.picture_size == b.picture_size && a.coordinates_mode == b.coordinates_mode &&
           a.output_folder == b.output_folder && a.export_choices == b.export_choices &&
           a.save_as_folder == b.save_as_folder && a.right_button_marks == b.right_button_marks &&
           a.board_size == b.board_size;
}

int export_format_of(const std::string& extension) {
    for (int i = 0; i < EXPORT_FORMAT_COUNT; ++i)
        if (extension == EXPORT_FORMATS[i].extension) return i;
    return -1;
}
