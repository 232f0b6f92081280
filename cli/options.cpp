/*
 * Turns the command line of a renderer without a window into one Options value, or throws a
 * UsageError that says what was wrong. A single table of OptionRow entries, built on first use,
 * drives both the parsing and the help text: a row holds an option's spelling, its help and the
 * function that stores its value. parse_options walks the arguments, looks up their rows and runs
 * those functions on the Options being filled. Checks that need the whole command line, such as
 * scope, options that exclude one another and colliding output files, come after the last
 * argument.
 */
#include "cli/options.h"

#include "cli/batch.h"
#include "cli/game_outputs.h"
#include "core/arrow_shape.h"
#include "core/theme.h"
#include "export/outputs.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// usage() prints this head, then the lines made from the option table, then USAGE_TAIL. A new row
// in make_table shows up in the help by itself, but the ways to name a diagram are spelled out by
// hand here and again in the message of set_source.
constexpr const char USAGE_HEAD[] =
    "Usage: veziroza-render [DIAGRAM.zar | --fen FEN | --pgn FILE | --start | --typical |\n"
    "                        --empty] [options]\n"
    "       veziroza-render --batch FILE [--formats LIST] [--out-dir DIR] [options]\n"
    "Writes the outputs of File/Save for one diagram, or for every position of a file, without\n"
    "a window.\n"
    "\n";
constexpr const char USAGE_TAIL[] =
    "\n"
    "Exit status: 0 done, 1 an input could not be read or an output not written, 2 usage error,\n"
    "130 a batch interrupted (its finished files are kept whole).\n"
    "\n"
    "Free software under the MIT licence: LICENSE beside the program, or\n"
    "/usr/share/doc/veziroza/copyright.\n";

// The help's column of descriptions.
constexpr std::size_t HELP_COLUMN = 25;

// What --batch answers to the options of one diagram, by Refusal.
constexpr const char* const REFUSALS[] = {
    "",
    "--batch takes its positions from its file: give no other diagram",
    "--batch names its files itself: choose them with --formats, --out-dir and --name",
    "--fen-out prints one diagram; it cannot go with --batch",
    "--batch takes every game; --game chooses one",
    "--batch makes no book: --book sets the games of --pgn FILE",
};

// ---- The values -------------------------------------------------------------------------------

ChessSquare parse_square(const std::string& text, const std::string& option) {
    // The length is tested first, so both characters exist when they are read. Capitals are
    // refused: "E4" is not a square here.
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        throw UsageError{option + ": unknown square '" + text + "' (a1 to h8)"};
    // The file counts from 0 and the rank from 1, so "a1" gives {0, 1} and "e4" gives {4, 4}. Code
    // that uses both must not treat them as the same range.
    return {text[0] - 'a', text[1] - '0'};
}

// A colour letter in front of the squares, as PGN comments write it ("Ge2e4", "Rd4"); none
// for the default.
MarkColour parse_colour(const std::string& text, std::size_t squares_length, std::size_t& at,
                        const std::string& option) {
    // Tells the caller where the squares begin: 0 without a letter, 1 after one. The caller must
    // still compare the length itself, since a text of a wrong length also comes back as DEFAULT
    // with 0 here.
    at = 0;
    // The length alone decides whether there is a letter. With squares_length 4, "d6e7" has none
    // and "Gd6e7" has one; "d6e7x" is five long too, so its 'd' is looked up as a colour.
    if (text.size() != squares_length + 1) return MarkColour::DEFAULT;
    at = 1;
    const MarkColour colour = mark_colour_of_letter(text[0]);
    // An unknown letter throws instead of returning DEFAULT, so a caller that gets DEFAULT knows
    // that no letter was split off.
    if (colour == MarkColour::DEFAULT)
        throw UsageError{option + ": unknown colour '" + text.substr(0, 1) +
                         "' (G green, R red, Y yellow, B blue)"};
    return colour;
}

// Splits off the colour letter, checks the length, then reads the squares. "Gd6e7" gives an offset
// of 1, d6 as {3, 6} and e7 as {4, 7}, hence differences of 1 and 1 for the shape test. Without a
// letter the arrow keeps DEFAULT as its colour, unlike a highlighted square.
ArrowSquares parse_arrow(const std::string& text) {
    std::string option = "--arrow " + text;
    std::size_t at = 0;
    const MarkColour colour = parse_colour(text, 4, at, option);
    // Refuses a text that is too long as well as one too short. Without it the substr calls below
    // would drop the tail, and "d6e7e8" would pass as d6e7.
    if (text.size() != at + 4)
        throw UsageError{option + ": expected two squares such as d6e7, or Gd6e7 in green"};
    ArrowSquares a{parse_square(text.substr(at, 2), option),
                   parse_square(text.substr(at + 2, 2), option), colour};
    // Tested ahead of the shape so that "d4d4", with differences of 0 and 0, gets a message of its
    // own.
    if (a.from.file == a.to.file && a.from.rank == a.to.rank)
        throw UsageError{option + ": the arrow starts and ends on the same square"};
    // A flip negates both differences, which keeps every accepted shape accepted, so the
    // chess squares decide for both orientations.
    if (arrow_shape(a.to.file - a.from.file, a.to.rank - a.from.rank, 1).kind == ArrowShape::NONE)
        throw UsageError{
            option + ": the editor draws only straight lines, diagonals and single knight jumps"};
    return a;
}

// Works as parse_arrow does, with two characters of square instead of four: "Rd4" splits into the
// letter and d4, while "d4" has no letter.
HighlightSquare parse_highlight(const std::string& text) {
    const std::string option = "--square " + text;
    std::size_t at = 0;
    MarkColour colour = parse_colour(text, 2, at, option);
    if (text.size() != at + 2)
        throw UsageError{option + ": expected a square such as d4, or Rd4 in red"};
    // A square without a letter is highlighted in green, as a board's first colour.
    if (colour == MarkColour::DEFAULT) colour = MarkColour::GREEN;
    return {parse_square(text.substr(at, 2), option), colour};
}

// Reads exactly one character, which is why the assertion holds the number of themes to ten: an
// eleventh would be "10" and fail the length test. The upper bound follows THEME_COUNT, so themes
// can be added up to that limit without a change here.
int parse_theme(const std::string& text) {
    static_assert(THEME_COUNT <= 10, "a theme is one digit");
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + THEME_COUNT)
        throw UsageError{"--theme " + text + ": the theme is a number from 0 to " +
                         std::to_string(THEME_COUNT - 1)};
    return text[0] - '0';
}

// The picture sizes as the renderer spells them: the files' words in small letters.
std::string size_word(int size) {
    // The index is not checked: it must lie from 0 to PICTURE_SIZE_COUNT - 1, as it does in the
    // loops that call this.
    std::string word = PICTURE_SIZE_WORDS[size];
    // The shift suits only the capitals A to Z. A blank, a digit or a small letter in one of the
    // words would turn into some other character.
    for (char& ch : word) ch = char(ch - 'A' + 'a');
    return word;
}

// The result is the word's index in PICTURE_SIZE_WORDS, so reordering those words changes the
// number stored for a size. The match is exact, and a word typed in capitals is refused.
int parse_size(const std::string& text) {
    for (int size = 0; size < PICTURE_SIZE_COUNT; ++size)
        if (text == size_word(size)) return size;
    // Lists the accepted words for the message: no separator before the first, " or " before the
    // last and ", " before the others, so three words read as "x, y or z".
    std::string sizes;
    for (int size = 0; size < PICTURE_SIZE_COUNT; ++size)
        sizes += (size == 0                        ? ""
                  : size == PICTURE_SIZE_COUNT - 1 ? " or "
                                                   : ", ") +
                 size_word(size);
    throw UsageError{"--size " + text + ": the size is " + sizes};
}

// Accepts digits alone, so signs and blanks are refused. The order of the tests matters: std::stoi
// runs only once the text is known to be one to six digits, at most 999999, so it can neither
// throw nor overflow. The caller sets the lower bound, 0 for a ply and 1 for a game, a move or a
// number of jobs.
int parse_count(const std::string& text, const std::string& option, int low) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < low)
        throw UsageError{option + " " + text + ": expected a number from " + std::to_string(low)};
    return std::stoi(text);
}

// "2x3": columns by rows of diagrams on a page.
void parse_grid(const std::string& text, SheetLayout& layout) {
    // The first x divides the text: "2x3" gives 2 columns and 3 rows. "2x3x4" leaves "3x4" for the
    // rows and "x3" leaves nothing for the columns, and parse_count refuses both.
    const std::string::size_type x = text.find('x');
    if (x == std::string::npos) throw UsageError{"--grid " + text + ": expected such as 2x3"};
    layout.columns = parse_count(text.substr(0, x), "--grid", 1);
    layout.rows = parse_count(text.substr(x + 1), "--grid", 1);
    // The layout is already written at this point. That does no harm, since the exception abandons
    // the Options it belongs to.
    if (layout.columns > MAX_SHEET_COLUMNS || layout.rows > MAX_SHEET_ROWS)
        throw UsageError{"--grid " + text + ": at most " + std::to_string(MAX_SHEET_COLUMNS) + "x" +
                         std::to_string(MAX_SHEET_ROWS)};
}

// The last character is the side and the rest the number: "23w" stores 23 and false, "23b" stores
// 23 and true. A bare "w" leaves an empty number, which parse_count refuses. As the number starts
// at 1, parse_options can read a move of 0 as not given.
void parse_move(const std::string& text, Options& o) {
    // back() on an empty string is undefined, so an empty text gets 0 as its side and fails the
    // next test.
    const char side = text.empty() ? 0 : text.back();
    if (side != 'w' && side != 'b')
        throw UsageError{"--move " + text + ": expected a move number and w or b, such as 23w"};
    o.move = parse_count(text.substr(0, text.size() - 1), "--move", 1);
    o.move_black = side == 'b';
}

int parse_side(const std::string& text) {
    if (text == "w") return WHITE;
    if (text == "b") return BLACK;
    if (text == "none") return NO_SIDE;
    throw UsageError{"--side " + text + ": the side is w, b or none"};
}

// A picture side in whole units from low to high.
int parse_picture_side(const std::string& option, const std::string& text, int low, int high) {
    // Six digits at most keep the value well within an int for atoi, which reports no overflow.
    bool digits = !text.empty() && text.size() <= 6;
    for (char ch : text) digits = digits && ch >= '0' && ch <= '9';
    // A text that is no number becomes -1, which lies below any lower bound of 0 or more, so the
    // one range test below refuses bad text and bad sizes with the same message.
    const int n = digits ? std::atoi(text.c_str()) : -1;
    if (n < low || n > high)
        throw UsageError{option + " " + text + ": the side is a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high)};
    return n;
}

// The index of the word is cast straight to the enum, so VECTOR_STYLE_WORDS must keep the order of
// VectorStyle. The bound of 2 and the words in the message have to follow if a style is added.
VectorStyle parse_style(const std::string& text) {
    for (int i = 0; i < 2; ++i)
        if (text == VECTOR_STYLE_WORDS[i]) return static_cast<VectorStyle>(i);
    throw UsageError{"--style " + text + ": the style is colour or print"};
}

// Refuses a second diagram even if it is the same one again, as in "--start --start". The separate
// flag is needed because the source alone cannot tell a start position asked for from one taken by
// default.
void set_source(Options& o, Source source) {
    if (o.source_given)
        throw UsageError{
            "give only one diagram: DIAGRAM.zar, --fen, --pgn, --start, --typical or --empty"};
    o.source = source;
    o.source_given = true;
}

// An empty path stands for an output that was not asked for, so "--zar=" has to be refused here;
// stored, it would be dropped without a word.
std::string file_name(const std::string& name, const std::string& value) {
    if (value.empty()) throw UsageError{name + " needs a file name"};
    return value;
}

// ---- The table ----------------------------------------------------------------------------------

using Apply = std::function<void(Options&, const std::string&, const std::string&)>;

// The text goes into the name, and the help stays empty. usage() prints the name alone on its
// line.
OptionRow heading(const std::string& text) {
    OptionRow row;
    row.kind = OptionRow::HEADING;
    row.name = text;
    return row;
}

// Does not set the kind, so an ordinary option relies on the default of OptionRow, which must be
// OPTION for find_row to see the row. An empty value marks an option that takes none; otherwise
// the value is the placeholder shown in the help.
OptionRow row(const std::string& name, const std::string& value, Scope scope,
              const std::string& help, Apply apply, Refusal refusal = Refusal::NONE) {
    OptionRow r;
    r.name = name;
    r.value = value;
    r.scope = scope;
    r.refusal = refusal;
    r.help = help;
    r.apply = std::move(apply);
    return r;
}

// An option that names the diagram, and what it takes.
OptionRow source_row(const std::string& name, Source source, const std::string& value,
                     const std::string& help, Apply apply = nullptr) {
    // The row only records which source it stands for. parse_options passes that to set_source, so
    // apply is needed just where there is a value to store and may be null for --start, --typical
    // and --empty.
    OptionRow r = row(name, value, Scope::ONE, help, std::move(apply), Refusal::SOURCE);
    r.source = source;
    return r;
}

// An option without a value that sets one flag.
template <typename Set>
OptionRow flag(const std::string& name, Scope scope, const std::string& help, Set set,
               Refusal refusal = Refusal::NONE) {
    // The empty value keeps parse_options from taking the next argument. The wrapper drops the
    // name and value, so a flag that must know its own spelling cannot get it this way.
    return row(
        name, "", scope, help,
        [set](Options& o, const std::string&, const std::string&) { set(o); }, refusal);
}

// The order of the rows is the order of the help. A row with empty help shares the help line of
// the row before it, so --typical and --empty must stay right behind --start, and --no-coords
// behind --coords.
std::vector<OptionRow> make_table() {
    std::vector<OptionRow> t;
    t.push_back(heading("The diagram (the start position when none is given):"));
    OptionRow file =
        source_row("DIAGRAM.zar", Source::FILE, "", "a diagram file, read at exactly that name");
    // Keeps the placeholder name out of find_row, which looks at OPTION rows alone, and lets
    // parse_options find the row that bare arguments belong to.
    file.kind = OptionRow::POSITIONAL;
    t.push_back(file);
    t.push_back(source_row(
        "--fen", Source::FEN, "FEN",
        "a FEN record or just its piece-placement field; its side to\n"
        "move and counters go to --fen-out and the diagram file, and\n"
        "the side beside the board with --side",
        [](Options& o, const std::string&, const std::string& value) { o.fen = value; }));
    t.push_back(source_row(
        "--pgn", Source::PGN, "FILE",
        "a position of a game in a PGN file, with the coloured arrows and\n"
        "squares of its comment ([%cal Ge2e4,Rd7d5] [%csl Gd4]); its side\n"
        "to move is shown",
        [](Options& o, const std::string&, const std::string& value) { o.pgn = value; }));
    t.push_back(row(
        "--game", "N", Scope::ONE, "the game of the PGN file, from 1 (default 1)",
        [](Options& o, const std::string& name, const std::string& value) {
            o.game = parse_count(value, name, 1);
            // Game 1 is the default, so the number cannot show whether --game was given. The flag
            // lets parse_options refuse --game without a PGN file.
            o.game_given = true;
        },
        Refusal::GAME));
    t.push_back(row("--ply", "N", Scope::BOTH,
                    "the position after N half-moves, 0 the game's start",
                    [](Options& o, const std::string& name, const std::string& value) {
                        // 0 is a real choice, the start of the game, so a ply that was not given
                        // is negative, and parse_options tests for ply >= 0.
                        o.ply = parse_count(value, name, 0);
                    }));
    t.push_back(row(
        "--move", "Nw | Nb", Scope::BOTH,
        "the position after White's or Black's move N (default: the\n"
        "game's last position)",
        [](Options& o, const std::string&, const std::string& value) { parse_move(value, o); }));
    t.push_back(source_row("--start", Source::START, "",
                           "the start position, the typical position, an empty board"));
    t.push_back(source_row("--typical", Source::TYPICAL, "", ""));
    t.push_back(source_row("--empty", Source::EMPTY, "", ""));

    t.push_back(heading("Outputs (at least one, or --fen-out):"));
    for (const OutputFormat* format : listed_formats()) {
        // The position in OUTPUT_FORMATS, not in the listed order, since output_paths is indexed
        // by the table. The subtraction is valid only while listed_formats returns pointers into
        // that same array.
        const std::size_t index = std::size_t(format - OUTPUT_FORMATS.data());
        std::string help = format->label;
        if (format->needs_image_set) help += "; its images go into a \"gifs\" folder beside it";
        // The lambda captures the index by value, because the table outlives this loop. When it
        // runs, output_paths must already have its full size, which parse_options sees to before
        // it reads an argument.
        t.push_back(row(
            std::string("--") + format->extension, "FILE", Scope::ONE, help,
            [index](Options& o, const std::string& name, const std::string& value) {
                o.output_paths[index] = file_name(name, value);
            },
            Refusal::OUTPUT));
    }
    t.push_back(row(
        "--gif", "FILE", Scope::ONE,
        "an animated GIF of the game of --pgn: one frame per position, from\n"
        "--ply or --move (default the start) to --to-ply or --to-move\n"
        "(default the end); the board --px wide (default 480)",
        [](Options& o, const std::string& name, const std::string& value) {
            o.gif = file_name(name, value);
        },
        Refusal::OUTPUT));
    t.push_back(row(
        "--viewer", "FILE", Scope::ONE,
        "a web page that shows the games of --pgn (all of them, or --game\n"
        "N) move by move; it loads nothing from anywhere",
        [](Options& o, const std::string& name, const std::string& value) {
            o.viewer = file_name(name, value);
        },
        Refusal::OUTPUT));
    t.push_back(row(
        "--book", "FILE.pdf", Scope::ONE,
        "the games of --pgn (all of them, or --game N) set as book pages:\n"
        "moves in figurines, comments, variations, diagrams at {[#]}",
        [](Options& o, const std::string& name, const std::string& value) {
            o.book = file_name(name, value);
        },
        Refusal::OUTPUT));
    // Takes no file name, as it prints, and has a refusal of its own so that --batch can say why
    // it does not fit.
    t.push_back(flag(
        "--fen-out", Scope::ONE,
        "print the position as a full FEN, from White's side; markers are\n"
        "not pieces; castling, en passant and counters as the FEN or game\n"
        "gave them, else castling as the kings and rooks stand and \"- 0 1\"",
        [](Options& o) { o.fen_out = true; }, Refusal::FEN_OUT));

    t.push_back(heading("Options:"));
    // This and --no-coords write the same field, so the later one on the command line wins.
    t.push_back(flag("--coords", Scope::BOTH,
                     "coordinates on the outputs (default: the diagram file's\n"
                     "\"Coords:\" line; off otherwise)",
                     [](Options& o) { o.diagram.coordinates = 1; }));
    t.push_back(
        flag("--no-coords", Scope::BOTH, "", [](Options& o) { o.diagram.coordinates = 0; }));
    t.push_back(flag("--flip", Scope::BOTH, "view from Black's side (not with a diagram file)",
                     [](Options& o) { o.diagram.flip = true; }));
    t.push_back(row("--side", "w|b|none", Scope::BOTH,
                    "the side to move shown beside the board of the web page, SVG,\n"
                    "PDF and PNG; none on the BMP (default: the game's, the diagram\n"
                    "file's, or none)",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.diagram.side = parse_side(value);
                    }));
    t.push_back(row("--theme", "N", Scope::BOTH,
                    "colour theme 0-" + std::to_string(THEME_COUNT - 1) +
                        " (default 0, or the diagram file's)",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.diagram.theme = parse_theme(value);
                    }));
    // Joined from the words that parse_size compares with, so the help cannot list a size that the
    // parser refuses.
    std::string sizes;
    for (int size = 0; size < PICTURE_SIZE_COUNT; ++size)
        sizes += (size ? "|" : "") + size_word(size);
    t.push_back(row("--size", sizes, Scope::BOTH,
                    "the BMP keeps its pixels and records small 300, medium 150 or\n"
                    "large 100 dots per inch (large prints coarsest); the web page's\n"
                    "squares (default medium, or the diagram file's)",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.diagram.size = parse_size(value);
                    }));
    t.push_back(row(
        "--px", "N", Scope::BOTH, "side of the PNG in pixels, 16 to 10000 (default 800)",
        [](Options& o, const std::string& name, const std::string& value) {
            o.diagram.png_pixels = parse_picture_side(name, value, MIN_VECTOR_SIDE, MAX_PNG_PIXELS);
            // Noted so that the limit on the board of an animation applies to a size the user
            // chose, and not to the default of the PNG.
            o.diagram.png_pixels_given = true;
        }));
    t.push_back(row("--pt", "N", Scope::BOTH,
                    "side of the SVG and the PDF page in points, 16 to 14400\n"
                    "(default 288, 4 inches)",
                    [](Options& o, const std::string& name, const std::string& value) {
                        o.diagram.vector_points =
                            parse_picture_side(name, value, MIN_VECTOR_SIDE, MAX_VECTOR_POINTS);
                    }));
    t.push_back(row("--style", "colour|print", Scope::BOTH,
                    "squares of the SVG, PDF and PNG in the colour theme, or white\n"
                    "and hatched for print (default colour)",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.diagram.style = parse_style(value);
                        o.diagram.style_given = true;
                    }));
    t.push_back(row("--arrow", "FROMTO", Scope::BOTH,
                    "an arrow such as d6e7: a straight line, a diagonal or one knight\n"
                    "jump; a colour letter first (Gd6e7) for green, R red, Y yellow\n"
                    "or B blue; repeatable, at most 32 arrows in all",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.diagram.arrows.push_back(parse_arrow(value));
                    }));
    t.push_back(row("--square", "SQUARE", Scope::BOTH,
                    "highlight the square, such as Rd4 in red (G, R, Y, B; green\n"
                    "without a letter); repeatable",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.diagram.highlights.push_back(parse_highlight(value));
                    }));
    // Markers are appended in the order given, dots and crosses in one list. The option's name
    // goes along for the message, as in "--dot: unknown square 'k9' (a1 to h8)".
    t.push_back(row("--dot", "SQUARE", Scope::BOTH,
                    "a dot marker on the square, in place of what is there; repeatable",
                    [](Options& o, const std::string& name, const std::string& value) {
                        o.diagram.markers.push_back({DOT, parse_square(value, name)});
                    }));
    t.push_back(row("--cross", "SQUARE", Scope::BOTH, "a cross marker the same way",
                    [](Options& o, const std::string& name, const std::string& value) {
                        o.diagram.markers.push_back({CROSS, parse_square(value, name)});
                    }));

    // Only the animations take these (--gif, and a batch's --formats gif); parse_options says so
    // when none is asked for.
    auto gif_only = [](const std::string& name, Options& o) {
        if (o.gif_only_option.empty()) o.gif_only_option = name;
    };
    // This and the next three rows are Scope::ONE but carry no Refusal, so check_scope lets them
    // through with --batch. parse_options judges them afterwards, when it knows whether the batch
    // makes animations.
    t.push_back(row("--to-ply", "N", Scope::ONE, "the last position of the --gif animation",
                    [gif_only](Options& o, const std::string& name, const std::string& value) {
                        gif_only(name, o);
                        o.to_ply = parse_count(value, name, 0);
                    }));
    t.push_back(row("--to-move", "Nw | Nb", Scope::ONE, "",
                    [gif_only](Options& o, const std::string& name, const std::string& value) {
                        gif_only(name, o);
                        // parse_move writes the fields of --move, so it works on a scratch Options
                        // here. Given o itself, --to-move would overwrite the first position of
                        // the animation with the last.
                        Options last;
                        parse_move(value, last);
                        o.to_move = last.move;
                        o.to_move_black = last.move_black;
                    }));
    t.push_back(row("--delay", "SECONDS", Scope::ONE,
                    "how long the --gif animation shows each move (default 1; the\n"
                    "first position stays twice as long, the last four times)",
                    [gif_only](Options& o, const std::string& name, const std::string& value) {
                        gif_only(name, o);
                        o.delay = parse_delay(value);
                        // A negative result is how parse_delay's refusal is recognised, and the
                        // message is made here, where the spelling of the option is known.
                        if (o.delay < 0)
                            throw UsageError{name + " " + value +
                                             ": expected seconds from 0.01 to 655.35"};
                    }));
    // Made with row and an empty value instead of flag, because gif_only needs the name that flag
    // would drop.
    t.push_back(row("--no-names", "", Scope::ONE,
                    "no bars with the players' names and the result on the --gif",
                    [gif_only](Options& o, const std::string& name, const std::string&) {
                        gif_only(name, o);
                        o.no_names = true;
                    }));

    t.push_back(heading("Many diagrams:"));
    t.push_back(row("--batch", "FILE", Scope::BATCH,
                    "every position of an EPD or FEN list (one a line; blank lines and\n"
                    "lines starting with # are skipped) or of a PGN file (the positions\n"
                    "marked {[#]} in each game, else its last one; --ply or --move\n"
                    "choose one position of every game instead)",
                    [](Options& o, const std::string&, const std::string& value) {
                        // An empty batch name means that there is no batch, so "--batch=" would
                        // otherwise run as a single diagram.
                        if (value.empty()) throw UsageError{"--batch needs a file name"};
                        o.batch = value;
                    }));
    // The list is only stored here. parse_options has it checked once all arguments are read, so a
    // --formats without --batch is reported for its scope first.
    t.push_back(row("--formats", "LIST", Scope::BATCH,
                    "the outputs of each position, such as bmp,htm (default bmp);\n"
                    "gif: an animation of each game of a PGN file, as --gif",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.formats = value;
                        o.formats_given = true;
                    }));
    t.push_back(row("--out-dir", "DIR", Scope::BATCH,
                    "the folder of the files (default the current one)",
                    [](Options& o, const std::string&, const std::string& value) {
                        if (value.empty()) throw UsageError{"--out-dir needs a folder"};
                        o.out_dir = value;
                    }));
    t.push_back(row("--name", "PATTERN", Scope::BATCH,
                    "file names without extension (default %04n): %n the number in the\n"
                    "file, %04n padded to 4 digits, %i the EPD id, %g the game number,\n"
                    "%w and %b the players, %r the round, %p the ply, %l the line, %%\n"
                    "a %; an empty name falls back to the number, a name met again\n"
                    "gets -2, -3, ...",
                    [](Options& o, const std::string&, const std::string& value) {
                        o.name_pattern = value;
                        // check_name_pattern answers with the reason a pattern is wrong, or an
                        // empty text if it can be used. Asking now reports a bad pattern before
                        // any position is read.
                        const std::string wrong = check_name_pattern(value);
                        if (!wrong.empty()) throw UsageError{"--name " + value + ": " + wrong};
                    }));
    OptionRow jobs =
        row("--jobs", "N", Scope::BATCH, "positions rendered at once (default: one per core)",
            [](Options& o, const std::string& name, const std::string& value) {
                o.jobs = parse_count(value, name, 1);
            });
    // short_row matches on this, which allows "-j 4" and "-j4". A message about a bad value then
    // names -j, as the user wrote it.
    jobs.short_name = "-j";
    t.push_back(jobs);
    t.push_back(flag("--keep", Scope::BATCH,
                     "keep files that exist already, so an interrupted run resumes",
                     [](Options& o) { o.keep = true; }));
    t.push_back(row("--sheet", "FILE.pdf", Scope::BATCH,
                    "a worksheet of the positions: diagrams with their captions on\n"
                    "pages, numbered; the files of the positions only with --formats",
                    [](Options& o, const std::string&, const std::string& value) {
                        if (value.empty()) throw UsageError{"--sheet needs a file name"};
                        o.sheet = value;
                    }));
    // Valid with a batch and with a book, hence Scope::BOTH. For a single diagram without --book,
    // parse_options refuses it later by means of paper_given.
    t.push_back(row("--paper", "a4|letter", Scope::BOTH,
                    "the worksheet's or the book's paper (default a4)",
                    [](Options& o, const std::string&, const std::string& value) {
                        if (value != "a4" && value != "letter")
                            throw UsageError{"--paper " + value + ": the paper is a4 or letter"};
                        o.paper_given = true;
                        o.sheet_layout.paper = value == "a4" ? Paper::A4 : Paper::LETTER;
                    }));
    t.push_back(row("--grid", "CxR", Scope::BATCH,
                    "diagrams across and down a page, such as 1x1, 2x2, 3x4 (default\n"
                    "2x3)",
                    [](Options& o, const std::string&, const std::string& value) {
                        parse_grid(value, o.sheet_layout);
                    }));
    t.push_back(flag("--solutions", Scope::BATCH,
                     "pages of solutions after the diagrams (EPD bm or pv, or the\n"
                     "game's moves after the position)",
                     [](Options& o) { o.sheet_layout.solutions = true; }));
    t.push_back(heading("A book (with --book; also --pgn, --game and --paper):"));
    // Their values are read by veziroza-book, to which a run with --book is handed.
    auto book_only = [](Options& o, const std::string& name, const std::string&) {
        if (o.book_only_option.empty()) o.book_only_option = name;
    };
    t.push_back(row("--columns", "1|2", Scope::ONE, "columns of text on a page (default 2)",
                    book_only, Refusal::BOOK));
    t.push_back(row("--diagram-width", "W", Scope::ONE,
                    "a diagram's width: points (36 to 600) or a share of the\n"
                    "column (0.2 to 1, or 20%; default 0.8 of it, at most 200 points)",
                    book_only, Refusal::BOOK));
    t.push_back(row("--diagram-every", "N", Scope::ONE,
                    "a diagram after every N half-moves too, besides the marks", book_only,
                    Refusal::BOOK));
    t.push_back(row("--notation", "WORD", Scope::ONE,
                    "figurine (default), or the piece letters of en, de, fr, es, it,\n"
                    "nl, ru or tr",
                    book_only, Refusal::BOOK));
    // flag hands no name to its function, so the spelling is repeated here and must change
    // together with the row's name.
    OptionRow contents = flag(
        "--contents", Scope::ONE, "a table of the games at the front",
        [](Options& o) {
            if (o.book_only_option.empty()) o.book_only_option = "--contents";
        },
        Refusal::BOOK);
    t.push_back(contents);
    // The tests hold this list to the options of one diagram that a batch takes.
    OptionRow every;
    // A TEXT row is printed as it stands, so its help carries its own indent and line ends.
    every.kind = OptionRow::TEXT;
    every.help =
        "  The options of one diagram (--coords, --flip, --side, --theme, --size, --style, --px,\n"
        "  --pt, --arrow, --square, --dot, --cross) apply to every position.\n";
    t.push_back(every);
    t.push_back(flag("--help", Scope::BOTH, "show this text", [](Options& o) { o.help = true; }));
    t.push_back(
        flag("--version", Scope::BOTH, "show the version", [](Options& o) { o.version = true; }));
    return t;
}

// The rows of one help line: the row and those after it without help of their own.
std::size_t line_end(const std::vector<OptionRow>& t, std::size_t i) {
    // Starting at the next row means that usage() moves on by at least one each time. From --start
    // the result is three rows further, past --typical and --empty. The kind must match as well,
    // because headings have no help either: without that test, the heading after --empty would
    // join its line.
    std::size_t end = i + 1;
    while (end < t.size() && t[end].kind == t[i].kind && t[end].help.empty()) ++end;
    return end;
}

// With a short name both spellings show the value, as in "-j N, --jobs N".
std::string synopsis(const OptionRow& r) {
    const std::string value = r.value.empty() ? "" : " " + r.value;
    if (!r.short_name.empty()) return r.short_name + value + ", " + r.name + value;
    return r.name + value;
}

// "  --option VALUE" in its column and the help beside it, its further lines under the first.
std::string help_line(const std::string& options, const std::string& help) {
    // "  --fen FEN" is 11 characters and is padded to 25, where its help starts. "  --start |
    // --typical | --empty" is 31, so its help begins on the next line. At 24 characters one blank
    // still separates the two; from 25 on the line breaks.
    std::string text = "  " + options;
    if (text.size() + 1 > HELP_COLUMN)
        text += "\n" + std::string(HELP_COLUMN, ' ');
    else
        text.resize(HELP_COLUMN, ' ');
    // Every line break in the help is followed by the column's blanks, so the texts in the table
    // hold bare line breaks and no indent.
    for (char c : help) {
        text += c;
        if (c == '\n') text += std::string(HELP_COLUMN, ' ');
    }
    return text + "\n";
}

// Whole names only: an abbreviation such as "--form" is not found. The pointer goes into the
// static table and stays valid until the program ends.
const OptionRow* find_row(const std::string& name) {
    for (const OptionRow& r : option_table())
        if (r.kind == OptionRow::OPTION && r.name == name) return &r;
    return nullptr;
}

// Compares only the beginning, so "-j8" finds the row of -j and the caller cuts off the "8". "-jx"
// matches too, and it is parse_count that refuses the "x".
const OptionRow* short_row(const std::string& name) {
    if (name.compare(0, 2, "--") == 0) return nullptr;
    for (const OptionRow& r : option_table())
        if (!r.short_name.empty() && name.compare(0, r.short_name.size(), r.short_name) == 0)
            return &r;
    return nullptr;
}

// What a path names: the file itself where it exists, else the folder and the name in it.
// Empty for a device or a FIFO, which are written in place and may take several outputs.
std::string file_identity(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link and its target, or two hard links, give the same
    // device and inode and count as one file.
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return "";
        return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    }
    std::string::size_type slash = path.rfind('/');
    // The slash stays on the folder, so that "/a.zar" looks in "/" and not in an empty path. For
    // files that do not exist yet, "a.zar" and "./a.zar" both resolve to the current folder and
    // the name a.zar, and so compare as equal.
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // With no such folder there is nothing to look up, and just the same spelling counts as the
    // same file. The words "file", "in" and "path" in front keep the three kinds of identity from
    // matching one another.
    if (stat(folder.c_str(), &st) != 0) return "path " + path;
    return "in " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + " " + name;
}

// Two outputs into one file, or an output over the diagram being read, would lose one of them.
void refuse_colliding_outputs(const Options& o) {
    // Stays empty unless a diagram file is read. It cannot match by accident then, because outputs
    // with an empty identity are skipped before the comparison.
    std::string input = o.source == Source::FILE ? file_identity(o.diagram_file) : "";
    auto option = [&](std::size_t i) {
        return std::string("--") + OUTPUT_FORMATS[i].extension + " " + o.output_paths[i];
    };
    for (std::size_t i = 0; i < OUTPUT_FORMATS.size(); ++i) {
        if (o.output_paths[i].empty()) continue;
        std::string identity = file_identity(o.output_paths[i]);
        if (identity.empty()) continue;
        if (identity == input)
            throw UsageError{option(i) + ": the same file as the diagram file being read"};
        // Looking only at the outputs before this one compares each pair once, and the message
        // names the two in table order.
        for (std::size_t j = 0; j < i; ++j)
            if (!o.output_paths[j].empty() && file_identity(o.output_paths[j]) == identity)
                throw UsageError{option(j) + " and " + option(i) + " name the same file"};
    }
}

// An option given, as it was spelled.
struct Given {
    // Points into the static table, so it needs no owner.
    const OptionRow* row;
    // The spelling for messages: "-j" for the short form, and the argument itself for a bare file
    // name.
    std::string name;
};

// Options that do not apply where they were given: the batch's outside --batch, and those of
// one diagram with it.
void check_scope(const Options& o, const std::vector<Given>& given) {
    // Without a batch, the first batch option in the order of the command line is reported. Rows
    // of Scope::BOTH pass in either case.
    if (o.batch.empty()) {
        for (const Given& g : given)
            if (g.row->scope == Scope::BATCH) throw UsageError{g.name + " needs --batch"};
        return;
    }
    // The kinds of refusal are the outer loop, so the message depends on this order and not on the
    // command line: with both --zar and --fen the diagram is named first. Refusal::NONE is left
    // out on purpose, which lets the options of the animations through. REFUSALS is indexed by the
    // enum and must keep its order.
    for (Refusal refusal :
         {Refusal::SOURCE, Refusal::OUTPUT, Refusal::FEN_OUT, Refusal::GAME, Refusal::BOOK})
        for (const Given& g : given)
            if (g.row->scope == Scope::ONE && g.row->refusal == refusal)
                throw UsageError{REFUSALS[static_cast<int>(refusal)]};
}

} // namespace

// Built on the first call and not changed afterwards, so rows may be kept by pointer. make_table
// must not call this function, as it would re-enter the initialisation of the static.
const std::vector<OptionRow>& option_table() {
    static const std::vector<OptionRow> table = make_table();
    return table;
}

std::vector<const OutputFormat*> listed_formats() {
    // The diagram file, the web page and the picture as they have always been listed, then any
    // other format in table order. The order of writing is the table's.
    static const char* const FIRST[] = {"zar", "htm", "bmp"};
    // Pointers into OUTPUT_FORMATS, each format once. An extension in FIRST that the table does
    // not have is skipped.
    std::vector<const OutputFormat*> formats;
    for (const char* extension : FIRST)
        if (const OutputFormat* format = output_format(extension)) formats.push_back(format);
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (std::find(formats.begin(), formats.end(), &format) == formats.end())
            formats.push_back(&format);
    return formats;
}

// Needs nothing but the table, so the text can be made without any arguments having been parsed.
std::string usage() {
    const std::vector<OptionRow>& t = option_table();
    std::string text = USAGE_HEAD;
    // Steps by help lines and not by rows, since a line may cover several options.
    for (std::size_t i = 0; i < t.size(); i = line_end(t, i)) {
        const OptionRow& r = t[i];
        if (r.kind == OptionRow::HEADING) {
            text += r.name + "\n";
        } else if (r.kind == OptionRow::TEXT) {
            text += r.help;
        } else {
            // Joins the options that share a line: "--coords | --no-coords". The help comes from
            // the first of them, as the others have none.
            std::string options;
            for (std::size_t j = i; j < line_end(t, i); ++j)
                options += (j == i ? "" : " | ") + synopsis(t[j]);
            text += help_line(options, r.help);
        }
    }
    return text + USAGE_TAIL;
}

// Gives the chosen formats in the order of OUTPUT_FORMATS, whatever the order of the list. With a
// null game_gifs the animation format gets no special treatment; otherwise the flag is only ever
// set to true, so the caller must start it as false. If the animation is all that was asked for,
// the result is empty.
std::vector<const OutputFormat*> parse_formats(const std::string& list, bool* game_gifs) {
    // One mark per format, so "bmp,htm,bmp" chooses the BMP once.
    std::vector<bool> chosen(OUTPUT_FORMATS.size(), false);
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = list.find(',', start);
        // After the last comma the count wraps to a huge number, and substr then stops at the end
        // of the text.
        const std::string extension = list.substr(start, comma - start);
        const OutputFormat* format = output_format(extension);
        if (game_gifs && extension == GAME_GIF_EXTENSION) {
            *game_gifs = true;
        } else if (!format) {
            // The message lists what this call accepts, so the animation is named only if the
            // caller can take it.
            std::string known;
            for (const OutputFormat& f : OUTPUT_FORMATS)
                known += (known.empty() ? "" : ", ") + std::string(f.extension);
            if (game_gifs) known += std::string(", ") + GAME_GIF_EXTENSION;
            throw UsageError{"--formats " + list + ": unknown format '" + extension +
                             "' (formats: " + known + ")"};
        } else {
            chosen[std::size_t(format - OUTPUT_FORMATS.data())] = true;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::vector<const OutputFormat*> formats;
    for (std::size_t i = 0; i < OUTPUT_FORMATS.size(); ++i)
        if (chosen[i]) formats.push_back(&OUTPUT_FORMATS[i]);
    return formats;
}

// Throws UsageError at the first thing wrong, so a returned Options has passed the checks below,
// unless --help or --version cut them short. The file contents are not looked at here.
Options parse_options(int argc, char** argv) {
    Options o;
    // Must come before the loop: the functions of the output rows write to their index without
    // checking the size.
    o.output_paths.resize(OUTPUT_FORMATS.size());
    // make_table puts in one such row, and the loop below uses the pointer without a test, so that
    // row has to stay in the table.
    const OptionRow* positional = nullptr;
    for (const OptionRow& r : option_table())
        if (r.kind == OptionRow::POSITIONAL) positional = &r;
    std::vector<Given> given;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" and an empty argument count as file names, as does everything after "--".
        // That is how a diagram whose name starts with a dash can be given.
        if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
            set_source(o, positional->source);
            o.diagram_file = arg;
            given.push_back({positional, arg});
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // "--name=value" and "--name value" mean the same.
        std::string name = arg, inline_value;
        bool has_inline = false;
        // The first equals sign divides, so "--pgn=a=b.pgn" names the file "a=b.pgn". Short
        // options are not split: "-j=4" reaches parse_count as "=4" and is refused.
        std::string::size_type equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inline_value = arg.substr(equals + 1);
            has_inline = true;
        }
        // Moves i on when it takes the next argument, so it may be called once per option at most,
        // and only for one that takes a value. A single dash in front is accepted, and
        // "--zar=--help" still allows a file of that name.
        auto value = [&]() -> std::string {
            if (has_inline) return inline_value;
            // "--zar --help" is a forgotten value, not a file to be called "--help".
            if (i + 1 >= argc || std::string(argv[i + 1]).compare(0, 2, "--") == 0)
                throw UsageError{name + " needs a value"};
            return argv[++i];
        };

        // The short spelling: "-j N" and "-jN".
        if (const OptionRow* r = short_row(name)) {
            given.push_back({r, r->short_name});
            // "-j4" leaves "4" here, and "-j" leaves nothing, in which case the next argument is
            // taken.
            const std::string attached = name.substr(r->short_name.size());
            r->apply(o, r->short_name, attached.empty() ? value() : attached);
            continue;
        }
        const OptionRow* r = find_row(name);
        // Covers names that are not in the table and options without a value. The inline test
        // comes first, so "--flip=1" is refused instead of losing its "1".
        if (!r || r->value.empty()) {
            if (has_inline) throw UsageError{name + " takes no value"};
            if (!r) throw UsageError{"unknown option " + arg};
        }
        // Recorded in the order of the command line, which check_scope follows when it picks the
        // option to name.
        given.push_back({r, name});
        // A diagram given twice is the first thing said, before its value is looked at.
        if (r->refusal == Refusal::SOURCE) set_source(o, r->source);
        // Rows such as --start have no function, as set_source has done their work. A row that
        // takes a value must have one: without it value() would not run, and the value would be
        // read as the next argument.
        if (r->apply) r->apply(o, name, r->value.empty() ? "" : value());
    }
    // Ahead of the checks on combinations, so that "--batch list.epd --zar a.zar --help" still
    // shows the help. A bad value met in the loop has already thrown by now.
    if (o.help || o.version) return o;
    check_scope(o, given);
    if (!o.batch.empty()) {
        if (o.ply >= 0 && o.move) throw UsageError{"give --ply or --move, not both"};
        bool game_gifs = false;
        // Called for its refusal of unknown formats and for the flag; the list it returns is not
        // needed here.
        parse_formats(o.formats, &game_gifs);
        // --delay and --no-names are welcome in a batch that makes animations, and only there.
        if (!game_gifs && !o.gif_only_option.empty())
            throw UsageError{o.gif_only_option + " needs --formats gif with --batch"};
        if (game_gifs && (o.to_ply >= 0 || o.to_move))
            throw UsageError{std::string(o.to_ply >= 0 ? "--to-ply" : "--to-move") +
                             " ends one --gif; --batch animates whole games"};
        // The limit for animations is checked only when one is made, since a PNG may be larger.
        if (game_gifs && o.diagram.png_pixels_given && o.diagram.png_pixels > MAX_GIF_PIXELS)
            throw UsageError{"--px " + std::to_string(o.diagram.png_pixels) +
                             ": the --formats gif board is at most " +
                             std::to_string(MAX_GIF_PIXELS) + " pixels"};
        // The checks from here on concern a single diagram. check_scope has already refused the
        // outputs and sources they look at, so a batch returns early.
        return o;
    }
    // With both outputs given, the message names --gif.
    if ((!o.gif.empty() || !o.viewer.empty()) && o.source != Source::PGN)
        throw UsageError{(o.gif.empty() ? "--viewer" : "--gif") +
                         std::string(" shows a game: give --pgn FILE")};
    if (!o.gif_only_option.empty() && o.gif.empty())
        throw UsageError{o.gif_only_option + " needs --gif"};
    if (o.to_ply >= 0 && o.to_move) throw UsageError{"give --to-ply or --to-move, not both"};
    if (!o.gif.empty() && o.diagram.png_pixels_given && o.diagram.png_pixels > MAX_GIF_PIXELS)
        throw UsageError{"--px " + std::to_string(o.diagram.png_pixels) +
                         ": the --gif board is at most " + std::to_string(MAX_GIF_PIXELS) +
                         " pixels"};
    if (!o.book.empty() && o.source != Source::PGN)
        throw UsageError{"--book sets games: give --pgn FILE"};
    if (!o.book_only_option.empty() && o.book.empty())
        throw UsageError{o.book_only_option + " needs --book"};
    // A batch has returned above, so here the paper can only belong to a book.
    if (o.paper_given && o.book.empty()) throw UsageError{"--paper needs --batch or --book"};
    // Leaves the book out at first, because the next check has to know whether anything else was
    // asked for beside it. The book is added afterwards for the test that there is some output.
    bool any_output = o.fen_out || !o.gif.empty() || !o.viewer.empty();
    for (const std::string& path : o.output_paths) any_output = any_output || !path.empty();
    if (!o.book.empty() && (any_output || o.ply >= 0 || o.move))
        throw UsageError{"--book sets whole games on pages of their own: give the other "
                         "outputs, and --ply or --move, in a run of their own"};
    any_output = any_output || !o.book.empty();
    // Built from the formats that have rows in the help, so the message follows the table when a
    // format is added.
    std::string options;
    for (const OutputFormat* format : listed_formats())
        options += std::string(options.empty() ? "--" : ", --") + format->extension;
    if (!any_output)
        throw UsageError{"no output: give " + options + ", --gif, --viewer, --book or --fen-out"};
    // A position is chosen by any of three signs: the flag of --game, a ply of 0 or more, or a
    // move other than 0. The same three tell that the options were given at all.
    if (o.source != Source::PGN && (o.game_given || o.ply >= 0 || o.move))
        throw UsageError{"--game, --ply and --move choose a position of --pgn FILE"};
    if (o.ply >= 0 && o.move) throw UsageError{"give --ply or --move, not both"};
    if (o.diagram.flip && o.source == Source::FILE)
        throw UsageError{
            "--flip cannot be used with a diagram file, which carries its own orientation"};
    // Comes last because it asks the file system about the paths, which is pointless for a command
    // line that is refused anyway.
    refuse_colliding_outputs(o);
    return o;
}
