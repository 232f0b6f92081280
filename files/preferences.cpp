#include "files/preferences.h"

#include "core/diagram_state.h"
#include "core/input_file.h"
#include "core/output_file.h"
#include "core/program_places.h"
#include "core/window_link.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

const char* const SIZE_LINES[3] = {
    "SMALL          <==Pic size   :SMALL, MEDIUM, LARGE\n",
    "MEDIUM         <==Pic size   :SMALL, MEDIUM, LARGE\n",
    "LARGE          <==Pic size   :SMALL, MEDIUM, LARGE\n",
};
const char* const COORDINATES_LINES[3] = {
    "NO             <==COORDINATES    :YES, NO, ASK\n",
    "YES            <==COORDINATES    :YES, NO, ASK\n",
    "ASK            <==COORDINATES    :YES, NO, ASK\n",
};
const char* const COORDINATES_WORDS[3] = {"NO", "YES", "ASK"};
const char* const NOTE_START = "<==";

// The file holds three short lines; anything near this size is not a preferences file.
constexpr std::size_t PREFERENCES_LIMIT = 64 * 1024;

// Reads one line whole and returns its first blank-separated word ("" when it has none), cut
// where no setting could use more.
bool first_word_of_line(InputFile& f, std::string& word) {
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

int index_of(const std::string& word, const char* const words[3]) {
    for (int i = 0; i < 3; ++i)
        if (word == words[i]) return i;
    return -1;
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
 * 4. Line 3: its first word, cut to 79 characters, is the output folder.
 * Any other word, a missing line or a line without a word leaves that setting as it was; so
 * does a third line that holds only the note (an empty folder name was saved).
 */
void load_preferences() {
    InputFile f(places.preferences_file, PREFERENCES_LIMIT);
    bool missing = f.problem() == InputProblem::CANNOT_OPEN && f.error() == ENOENT;
    std::string words[3];
    int lines = 0;
    while (lines < 3 && first_word_of_line(f, words[lines])) ++lines;
    if (f.problem() != InputProblem::NONE) {
        diagram.coordinates_mode = ASK;
        diagram.picture_size = MEDIUM;
        diagram.output_folder = "ChessPositions";
        // Only a file that is not there gets the defaults; one that cannot be read may still
        // hold the user's settings.
        if (missing)
            save_preferences();
        else
            show_attention("ERROR: Cannot read " + places.preferences_file + ": " + f.cause() +
                           "; the default preferences are used");
        return;
    }
    if (lines >= 1) {
        int size = index_of(words[0], PICTURE_SIZE_WORDS);
        if (size >= 0) diagram.picture_size = static_cast<PictureSize>(size);
    }
    if (lines >= 2) {
        int mode = index_of(words[1], COORDINATES_WORDS);
        if (mode >= 0) diagram.coordinates_mode = mode;
    }
    if (lines >= 3 && !words[2].empty() && words[2].compare(0, 3, NOTE_START) != 0)
        diagram.output_folder = words[2].substr(0, MAX_FOLDER_FROM_FILE);
}

void save_preferences() {
    int mode = diagram.coordinates_mode;
    std::string text = SIZE_LINES[diagram.picture_size];
    text += COORDINATES_LINES[mode == NO || mode == YES ? mode : ASK];
    text += diagram.output_folder + " <==FOLDER\n";
    if (!write_file_whole(places.preferences_file, text))
        show_attention(couldnt_create_message(places.preferences_file));
}
