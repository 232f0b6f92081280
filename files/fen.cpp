/*
 * Checks a FEN record and turns it into squares and field values, and writes squares back as a
 * placement field. Reading splits the text at whitespace, checks the placement, then checks the
 * other fields in order, and converts them only once all have passed. The first error wins, and
 * its offset counts from the start of the original text.
 */
#include "files/fen.h"

#include "core/board_geometry.h"
#include "core/diagram.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char FEN_PIECE_LETTERS[] = "KQRBNPkqrbnp";

// Kind of a FEN piece letter, 0 when it is none.
int kind_of_letter(char letter) {
    // strchr also finds the terminating zero, so '\0' has to be refused first.
    if (letter == '\0' || !std::strchr(FEN_PIECE_LETTERS, letter)) return 0;
    // The kind is the letter's index in KIND_LETTERS, not in the list above, so each FEN letter
    // must occur there too.
    return static_cast<int>(std::strchr(KIND_LETTERS, letter) - KIND_LETTERS);
}

struct Field {
    std::string text;
    std::size_t at; // where it starts in the record
};

// Runs of whitespace separate fields and never make an empty one; text of blanks alone gives no
// fields.
std::vector<Field> split_fields(const std::string& text) {
    std::vector<Field> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        fields.push_back({text.substr(start, i - start), start});
    }
    return fields;
}

FenReading failure(std::size_t at, const std::string& error) {
    FenReading reading;
    reading.at = at;
    reading.error = error;
    return reading;
}

// An unprintable byte is shown by its code, so byte 1 reads "the byte 0x01".
std::string quoted(char c) {
    if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
    return std::string("the byte ") + code;
}

/* The piece-placement field, rank 8 first:
     1. ranks are separated by "/"; there are exactly 8;
     2. in a rank, a piece letter (KQRBNP white, kqrbnp black) fills one square, a digit 1-8
        that many empty squares; two digits in a row are not allowed;
     3. every rank covers exactly 8 squares. */
FenReading read_placement(const Field& field) {
    FenReading reading;
    // `file` counts the squares of the rank already covered, 0 to 8; 8 means the rank is full.
    int rank = 8, file = 0;
    bool after_digit = false;
    for (std::size_t i = 0; i < field.text.size(); ++i) {
        char c = field.text[i];
        std::size_t at = field.at + i;
        std::string where = "rank " + std::to_string(rank) + ": ";
        if (c == '/') {
            // A '/' closes a rank, so the rank must be full by then: "7/" fails with 7 of 8
            // squares.
            if (file < 8)
                return failure(at, where + "only " + std::to_string(file) + " of 8 squares");
            // A '/' after the eighth rank is refused even when nothing follows it.
            if (rank == 1) return failure(at, "more than 8 ranks");
            --rank;
            file = 0;
            after_digit = false;
        } else if (c >= '1' && c <= '8') {
            // "44" is refused although it covers 8 squares; the flag is cleared at each '/', so
            // "8/8" passes.
            if (after_digit) return failure(at, where + "two digits in a row");
            // Checked before adding, so `file` never passes 8: in "5p3" the count is 6 at the '3',
            // and 6 + 3 = 9 fails there.
            if (file + (c - '0') > 8) return failure(at, where + "more than 8 squares");
            file += c - '0';
            after_digit = true;
        } else if (int kind = kind_of_letter(c)) {
            if (file == 8) return failure(at, where + "more than 8 squares");
            // a1 is index 0 and a8 is 56, since ranks are read from 8 down but stored from 1 up.
            reading.kinds[file + 8 * (rank - 1)] = kind;
            ++file;
            after_digit = false;
        } else {
            return failure(at, where + quoted(c) +
                                   " is neither a piece letter (KQRBNPkqrbnp) nor a digit 1-8");
        }
    }
    std::size_t end = field.at + field.text.size();
    // The last rank has no '/' after it, so its length is checked here.
    if (file < 8)
        return failure(end, "rank " + std::to_string(rank) + ": only " + std::to_string(file) +
                                " of 8 squares");
    // Ranks count down from 8: text that ends in rank 3 has given 9 - 3 = 6 ranks.
    if (rank > 1) return failure(end, "only " + std::to_string(9 - rank) + " of 8 ranks");
    reading.ok = true;
    return reading;
}

// Nine digits at most, 999999999, fit a 32-bit int, so std::stoi in read_fen cannot overflow.
bool all_digits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Digits alone, more than a counter holds.
bool too_large(const std::string& s) {
    return s.size() > 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Checks one of fields 2..6; returns the error or an empty text.
std::string check_field(int number, const std::string& s) {
    switch (number) {
    case 2:
        return s == "w" || s == "b" ? "" : "the side to move must be w or b";
    case 3: {
        if (s == "-") return "";
        std::string seen;
        for (char c : s) {
            bool letter =
                std::strchr("KQkq", c) || (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h');
            // Case counts in the search for repeats: "Kk" passes, "KK" does not.
            if (c == '\0' || !letter || seen.find(c) != std::string::npos)
                return "castling must be - or letters of KQkq (or files A-H, a-h), each at most "
                       "once";
            seen += c;
        }
        return "";
    }
    case 4:
        if (s == "-") return "";
        return s.size() == 2 && s[0] >= 'a' && s[0] <= 'h' && (s[1] == '3' || s[1] == '6')
                   ? ""
                   : "the en passant square must be - or a square on rank 3 or 6";
    case 5:
        // Asked before all_digits, which also refuses long numbers but would lead to the message
        // that it is no number.
        if (too_large(s)) return "the halfmove clock is too large";
        return all_digits(s) ? "" : "the halfmove clock must be a number";
    case 6:
        // Real files carry move number 0; it is read as 1.
        if (too_large(s)) return "the move number is too large";
        return all_digits(s) ? "" : "the move number must be a number from 1";
    }
    return "more than the 6 fields of a FEN record";
}

} // namespace

FenReading read_fen(const std::string& text) {
    std::vector<Field> fields = split_fields(text);
    if (fields.empty()) return failure(0, "the FEN is empty");
    FenReading reading = read_placement(fields[0]);
    if (!reading.ok) return reading;
    // Field numbers start at 1 for the placement, so fields[1] is field 2; a seventh field is
    // refused by check_field.
    for (std::size_t n = 1; n < fields.size(); ++n) {
        std::string error = check_field(static_cast<int>(n + 1), fields[n].text);
        if (!error.empty()) return failure(fields[n].at, error);
    }
    // The check let only "w" or "b" through, so anything but "w" is black here.
    if (fields.size() > 1) reading.side = fields[1].text == "w" ? WHITE : BLACK;
    if (fields.size() > 2) reading.castling = fields[2].text;
    if (fields.size() > 3) reading.en_passant = fields[3].text;
    if (fields.size() > 4) reading.halfmove_clock = std::stoi(fields[4].text);
    if (fields.size() > 5) reading.fullmove_number = std::max(1, std::stoi(fields[5].text));
    return reading;
}

std::string fen_placement(const Squares& squares) {
    std::string fen;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int kind = squares[square_at(file, rank)];
            if (kind >= WHITE_KING && kind <= BLACK_PAWN) {
                // The run of empty squares must be written before the piece that ends it: a lone
                // white pawn on e4 gives "4P3".
                if (empty) fen += static_cast<char>('0' + empty);
                empty = 0;
                fen += KIND_LETTERS[kind];
            } else {
                ++empty;
            }
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank > 1) fen += '/';
    }
    return fen;
}
