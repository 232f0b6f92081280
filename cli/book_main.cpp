// veziroza-book: a PGN file's games typeset as book pages, one PDF. veziroza-render hands its
// --book runs to this program, which links the text layout libraries the renderer does without.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/number_printing.h"
#include "core/output_file.h"
#include "export/book/book.h"
#include "files/pgn.h"

namespace {

// Messages carry the name the user typed: veziroza-render replaces itself with this program
// through execv and passes its own argv on, so the hint to try --help has to point back to it.
const char* const PROGRAM = "veziroza-render";
constexpr int EXIT_FAILED = 1, EXIT_USAGE = 2;

// Far more games than a book of games is made of; a larger file is chosen from with --game.
constexpr std::size_t MAX_BOOK_GAMES = 5000;
// The movetext every game keeps until the pages are drawn, all games together.
constexpr std::size_t MAX_BOOK_TEXT = 64 << 20;

// Thrown by parse and its helpers and caught in main around the call of parse, where it becomes
// one message and the exit status for wrong usage. Code that runs after parsing reports its
// failures itself and returns EXIT_FAILED.
struct UsageError {
    std::string message;
};

// What the command line asks for. Fields that no option sets keep their defaults, and an option
// given twice keeps its last value.
struct BookOptions {
    std::string pgn, book;
    int game = 0; // 0: every game
    BookLayout layout;
};

// The whole text must be a number: strtol stops at the first character it cannot use, so "12x"
// leaves end on the x and is refused. errno is cleared first because strtol sets it only on
// overflow, and an old value would refuse a good number. The range is checked on the long, before
// the cast to int can lose anything.
int number_in(const std::string& option, const std::string& value, int low, int high) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end || errno || n < low || n > high)
        throw UsageError{option + " " + value + ": must be a number from " + std::to_string(low) +
                         " to " + std::to_string(high)};
    return static_cast<int>(n);
}

// A width in points (36 to 600), as a share of the column ("0.6"), or as a percentage ("60%").
double width_in(const std::string& value) {
    // Only a lone "%" as the last character makes a percentage; "60%x" is refused. The test is
    // written as !(w > 0) so that NaN fails it along with zero and negative numbers.
    char* end = nullptr;
    const double w = std::strtod(value.c_str(), &end);
    const bool percent = end && *end == '%' && end[1] == 0;
    if (value.empty() || !end || (*end && !percent) || !(w > 0))
        throw UsageError{
            "--diagram-width " + value +
            ": must be points (36 to 600) or a share of the column (0.2 to 1, or 20%)"};
    // The two ranges do not overlap, so the size of the number tells which unit is meant: "60%"
    // and "0.6" both return 0.6, while "60" is no share and returns 60 points. "20" falls between
    // the ranges and is refused, and a percentage is never tried as points.
    const double share = percent ? w / 100 : w;
    if (share >= 0.2 && share <= 1) return share;
    if (!percent && w >= 36 && w <= 600) return w;
    throw UsageError{"--diagram-width " + value +
                     ": must be points (36 to 600) or a share of the column (0.2 to 1, or 20%)"};
}

BookOptions parse(int argc, char** argv) {
    BookOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option. A following word that starts with "--" counts as a missing value; "-5" is passed
        // on and left to the range check.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0)
                throw UsageError{arg + " needs a value"};
            return argv[++i];
        };
        if (arg == "--pgn") {
            o.pgn = value();
        } else if (arg == "--book") {
            o.book = value();
        } else if (arg == "--game") {
            o.game = number_in(arg, value(), 1, 100000000);
        } else if (arg == "--paper") {
            const std::string p = value();
            if (p != "a4" && p != "letter") throw UsageError{"--paper " + p + ": a4 or letter"};
            o.layout.paper = p == "a4" ? Paper::A4 : Paper::LETTER;
        } else if (arg == "--columns") {
            o.layout.columns = number_in(arg, value(), 1, 2);
        } else if (arg == "--diagram-width") {
            o.layout.diagram_width = width_in(value());
        } else if (arg == "--diagram-every") {
            o.layout.diagram_every = number_in(arg, value(), 1, 1000);
        } else if (arg == "--contents") {
            o.layout.contents = true;
        } else if (arg == "--notation") {
            const std::string n = value();
            if (!notation_from_word(n, &o.layout.notation))
                throw UsageError{"--notation " + n +
                                 ": figurine, en, de, fr, es, it, nl, ru or tr"};
        } else {
            throw UsageError{arg + ": not an option of --book"};
        }
    }
    // Checked after the loop because the options may come in any order. This also catches an empty
    // argument, which value() lets through.
    if (o.book.empty()) throw UsageError{"--book needs a value"};
    if (o.pgn.empty()) throw UsageError{"--book needs --pgn FILE"};
    return o;
}

} // namespace

int main(int argc, char** argv) {
    // Cairo prints every coordinate of the book's PDF through printf.
    install_fast_number_printing();
    BookOptions o;
    try {
        o = parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, e.message.c_str(), PROGRAM);
        return EXIT_USAGE;
    }
    // stat follows symbolic links, so a link to a regular file passes the test below.
    struct stat st;
    if (stat(o.pgn.c_str(), &st) != 0) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", PROGRAM, o.pgn.c_str(),
                     std::strerror(errno));
        return EXIT_FAILED;
    }
    // A FIFO or a device would block or never end; a PGN file is a regular file.
    if (!S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "%s: cannot read %s: not a regular file\n", PROGRAM, o.pgn.c_str());
        return EXIT_FAILED;
    }
    std::ifstream in(o.pgn, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", PROGRAM, o.pgn.c_str(),
                     std::strerror(errno));
        return EXIT_FAILED;
    }
    std::vector<PgnGame> games;
    PgnReader reader(in);
    // Set before the first game is read: both the size count below and the book work on the
    // movetext of the games.
    reader.keep_movetext(true);
    PgnGame game;
    int number = 0;
    std::size_t text = 0;
    while (reader.next(game, true)) {
        // Counts the skipped games too, so that --game 3 means the third game of the file. Skipped
        // games add nothing to the limits below.
        ++number;
        if (o.game && number != o.game) continue;
        // Tested before the game is added: a file of exactly MAX_BOOK_GAMES games passes, and the
        // next one ends the run with nothing written.
        if (games.size() >= MAX_BOOK_GAMES) {
            std::fprintf(stderr,
                         "%s: %s holds more than %zu games, more than a book takes; choose one "
                         "with --game\n",
                         PROGRAM, o.pgn.c_str(), MAX_BOOK_GAMES);
            return EXIT_FAILED;
        }
        // The size of the item itself is added to its text, so a game of very many short items
        // counts for the memory it takes and not just for its characters. The sum runs over all
        // kept games and is tested before this one is copied into the list.
        for (const MovetextItem& item : game.movetext) text += item.text.size() + sizeof item;
        if (text > MAX_BOOK_TEXT) {
            std::fprintf(stderr,
                         "%s: %s: the games up to game %d hold more than %zu MB of moves and "
                         "comments, more than a book takes; choose one with --game\n",
                         PROGRAM, o.pgn.c_str(), number, MAX_BOOK_TEXT >> 20);
            return EXIT_FAILED;
        }
        // A broken game is only a warning here: it goes into the book with its good moves, and the
        // exit status can still be 0.
        if (!game.error.empty())
            std::fprintf(stderr, "%s: %s: %s; the game is set up to its last good move\n", PROGRAM,
                         o.pgn.c_str(), game.error.c_str());
        games.push_back(game);
        if (o.game) break;
    }
    // With --game, an empty list means that the file ended before that number was reached.
    if (games.empty()) {
        if (o.game)
            std::fprintf(stderr, "%s: %s: there is no game %d\n", PROGRAM, o.pgn.c_str(), o.game);
        else
            std::fprintf(stderr, "%s: %s holds no game\n", PROGRAM, o.pgn.c_str());
        return EXIT_FAILED;
    }
    std::string why;
    const std::string bytes = book_pdf_bytes(games, o.layout, nullptr, &why);
    // A reason in why means that the book would grow too large, and the user can act on it. It is
    // looked at before the empty result, which has no cause to show.
    if (!why.empty()) {
        std::fprintf(stderr,
                     "%s: %s: %s, more than a book takes; choose one with --game, or fewer "
                     "diagrams with a larger --diagram-every\n",
                     PROGRAM, o.pgn.c_str(), why.c_str());
        return EXIT_FAILED;
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: %s: the PDF could not be made\n", PROGRAM, o.book.c_str());
        return EXIT_FAILED;
    }
    int error = 0;
    // The PDF is complete in memory before the output path is touched, so the failures above leave
    // an existing file as it was.
    if (!write_file_whole(o.book, bytes, &error)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, o.book.c_str(),
                     std::strerror(error));
        return EXIT_FAILED;
    }
    return 0;
}
