// veziroza-render: writes the diagram file, the web page and the picture of one diagram from
// the command line, with the same writers as File/Save and without any window.
#include "cli/batch.h"
#include "core/arrow_shape.h"
#include "core/board_geometry.h"
#include "core/diagram.h"
#include "core/export_settings.h"
#include "core/program_places.h"
#include "core/text_input.h"
#include "core/output_file.h"
#include "core/window_link.h"
#include "export/outputs.h"
#include "export/save.h"
#include "files/diagram_file.h"
#include "files/diagram_position.h"
#include "files/fen.h"
#include "files/pgn.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef VEZIROZA_VERSION
#define VEZIROZA_VERSION "unknown"
#endif

namespace {

constexpr const char PROGRAM[] = "veziroza-render";
constexpr int EXIT_FAILED = 1; // an input could not be read or an output not written
constexpr int EXIT_USAGE = 2;  // the command line asks for something that cannot be done

constexpr const char USAGE_HEAD[] =
    "Usage: veziroza-render [DIAGRAM.zar | --fen FEN | --pgn FILE | --start | --typical |\n"
    "                        --empty] [options]\n"
    "       veziroza-render --batch FILE [--formats LIST] [--out-dir DIR] [options]\n"
    "Writes the outputs of File/Save for one diagram, or for every position of a file, without\n"
    "a window.\n"
    "\n"
    "The diagram (the start position when none is given):\n"
    "  DIAGRAM.zar            a diagram file, read at exactly that name\n"
    "  --fen FEN              a FEN record or just its piece-placement field; its side to\n"
    "                         move goes to --fen-out, and beside the board with --side\n"
    "  --pgn FILE             a position of a game in a PGN file, with the arrows of its\n"
    "                         comment ([%cal Ge2e4,Rd7d5]); its side to move is shown\n"
    "  --game N               the game of the PGN file, from 1 (default 1)\n"
    "  --ply N                the position after N half-moves, 0 the game's start\n"
    "  --move Nw | Nb         the position after White's or Black's move N (default: the\n"
    "                         game's last position)\n"
    "  --start | --typical | --empty\n"
    "                         the start position, the typical position, an empty board\n"
    "Outputs (at least one, or --fen-out):\n";
// Then one line per output format, from the table of outputs.
constexpr const char USAGE_TAIL[] =
    "  --fen-out              print the position as a full FEN, from White's side; markers are\n"
    "                         not pieces; castling as the kings and rooks stand, no en passant\n"
    "Options:\n"
    "  --coords | --no-coords coordinates on the outputs (default: the diagram file's\n"
    "                         \"Coords:\" line; off otherwise)\n"
    "  --flip                 view from Black's side (not with a diagram file)\n"
    "  --side w|b|none        the side to move shown beside the board (default: the game's,\n"
    "                         the diagram file's, or none)\n"
    "  --theme N              colour theme 0-7 (default 0, or the diagram file's)\n"
    "  --size small|medium|large\n"
    "                         picture size (default medium, or the diagram file's)\n"
    "  --px N                 side of the PNG in pixels, 16 to 10000 (default 800)\n"
    "  --pt N                 side of the SVG and the PDF page in points, 16 to 14400\n"
    "                         (default 288, 4 inches)\n"
    "  --style colour|print   squares of the SVG, PDF and PNG in the colour theme, or white\n"
    "                         and hatched for print (default colour)\n"
    "  --arrow FROMTO         an arrow such as d6e7: a straight line, a diagonal or one knight\n"
    "                         jump; repeatable, at most 32 arrows in all\n"
    "  --dot SQUARE           a dot marker on the square, in place of what is there; repeatable\n"
    "  --cross SQUARE         a cross marker the same way\n"
    "Many diagrams:\n"
    "  --batch FILE           every position of an EPD or FEN list (one a line; blank lines and\n"
    "                         lines starting with # are skipped) or of a PGN file (the positions\n"
    "                         marked {[#]} in each game, else its last one; --ply or --move\n"
    "                         choose one position of every game instead)\n"
    "  --formats LIST         the outputs of each position, such as bmp,htm (default bmp)\n"
    "  --out-dir DIR          the folder of the files (default the current one)\n"
    "  --name PATTERN         file names without extension (default %04n): %n the number in the\n"
    "                         file, %04n padded to 4 digits, %i the EPD id, %g the game number,\n"
    "                         %w and %b the players, %r the round, %p the ply, %l the line, %%\n"
    "                         a %; an empty name falls back to the number, a name met again\n"
    "                         gets -2, -3, ...\n"
    "  -j N, --jobs N         positions rendered at once (default: one per core)\n"
    "  --keep                 keep files that exist already, so an interrupted run resumes\n"
    "  --sheet FILE.pdf       a worksheet of the positions: diagrams with their captions on\n"
    "                         pages, numbered; the files of the positions only with --formats\n"
    "  --paper a4|letter      the worksheet's paper (default a4)\n"
    "  --grid CxR             diagrams across and down a page, such as 1x1, 2x2, 3x4 (default\n"
    "                         2x3)\n"
    "  --solutions            pages of solutions after the diagrams (EPD bm or pv, or the\n"
    "                         game's moves after the position)\n"
    "  The options of one diagram (--coords, --flip, --side, --theme, --size, --style, --px,\n"
    "  --pt, --arrow, --dot, --cross) apply to every position.\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "Exit status: 0 done, 1 an input could not be read or an output not written, 2 usage error,\n"
    "130 a batch interrupted (its finished files are kept whole).\n";

// One line on standard error, without the message's own line end.
void report(const std::string& message) {
    std::string line = message;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::fprintf(stderr, "%s: %s\n", PROGRAM, line.c_str());
}

// Prints what the library shows (the image set's copy reports each file that fails).
class RendererLink : public WindowLink {
  public:
    void show_attention(const std::string& message) override { report(message); }
};

// The output formats in the order the help and the messages list their options: the diagram
// file, the web page and the picture as they have always been listed, then any other format in
// table order. The order of writing is the table's.
std::vector<const OutputFormat*> listed_formats() {
    static const char* const FIRST[] = {"zar", "htm", "bmp"};
    std::vector<const OutputFormat*> formats;
    for (const char* extension : FIRST)
        if (const OutputFormat* format = output_format(extension)) formats.push_back(format);
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (std::find(formats.begin(), formats.end(), &format) == formats.end())
            formats.push_back(&format);
    return formats;
}

std::string usage() {
    std::string text = USAGE_HEAD;
    for (const OutputFormat* listed : listed_formats()) {
        const OutputFormat& format = *listed;
        std::string option = std::string("  --") + format.extension + " FILE";
        option.resize(25, ' ');
        text += option + format.label;
        if (format.needs_image_set) text += "; its images go into a \"gifs\" folder beside it";
        text += "\n";
    }
    return text + USAGE_TAIL;
}

struct UsageError {
    std::string message;
};

enum class Source { START, FILE, FEN, PGN, TYPICAL, EMPTY };

struct ChessSquare {
    int file; // 0 = a
    int rank; // 1..8
};

struct Marker {
    PieceKind kind;
    ChessSquare square;
};

struct ArrowSquares {
    ChessSquare from, to;
};

struct Options {
    Source source = Source::START;
    bool source_given = false;
    std::string diagram_file;
    std::string fen;
    std::string pgn;
    int game = 1;
    bool game_given = false;
    int ply = -1; // -1: not given
    int move = 0; // 0: not given
    bool move_black = false;
    int side = -1; // a SideToMove, -1: not given
    std::vector<std::string> output_paths = std::vector<std::string>(OUTPUT_FORMATS.size());
    int coordinates = -1; // -1: not given
    bool flip = false;
    int theme = -1;
    int size = -1;
    int png_pixels = DEFAULT_PNG_PIXELS;
    int vector_points = DEFAULT_VECTOR_POINTS;
    VectorStyle style = VectorStyle::COLOUR;
    bool style_given = false;
    std::vector<Marker> markers;
    std::vector<ArrowSquares> arrows;
    bool fen_out = false;
    // A batch: the file of positions and how its files are made.
    std::string batch;
    std::string formats = "bmp";
    bool formats_given = false;
    std::string sheet;
    SheetLayout sheet_layout;
    std::string out_dir = ".";
    std::string name_pattern = "%04n";
    int jobs = 0;
    bool keep = false;
    std::string batch_only_option; // the first option given that only a batch takes
    bool help = false;
    bool version = false;
};

ChessSquare parse_square(const std::string& text, const std::string& option) {
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        throw UsageError{option + ": unknown square '" + text + "' (a1 to h8)"};
    return {text[0] - 'a', text[1] - '0'};
}

int view_x(ChessSquare s, int flipped) {
    return square_centre_x(view_column(s.file, flipped));
}
int view_y(ChessSquare s, int flipped) {
    return square_centre_y(view_row(s.rank, flipped));
}

ArrowSquares parse_arrow(const std::string& text) {
    std::string option = "--arrow " + text;
    if (text.size() != 4) throw UsageError{option + ": expected two squares such as d6e7"};
    ArrowSquares a{parse_square(text.substr(0, 2), option),
                   parse_square(text.substr(2, 2), option)};
    if (a.from.file == a.to.file && a.from.rank == a.to.rank)
        throw UsageError{option + ": the arrow starts and ends on the same square"};
    // A flip negates both differences, which keeps every accepted shape accepted, so the
    // chess squares decide for both orientations.
    if (arrow_shape(a.to.file - a.from.file, a.to.rank - a.from.rank, 1).kind == ArrowShape::NONE)
        throw UsageError{
            option + ": the editor draws only straight lines, diagonals and single knight jumps"};
    return a;
}

int parse_theme(const std::string& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + 8)
        throw UsageError{"--theme " + text + ": the theme is a number from 0 to 7"};
    return text[0] - '0';
}

int parse_size(const std::string& text) {
    if (text == "small") return SMALL;
    if (text == "medium") return MEDIUM;
    if (text == "large") return LARGE;
    throw UsageError{"--size " + text + ": the size is small, medium or large"};
}

int parse_count(const std::string& text, const std::string& option, int low) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < low)
        throw UsageError{option + " " + text + ": expected a number from " + std::to_string(low)};
    return std::stoi(text);
}

// "2x3": columns by rows of diagrams on a page.
void parse_grid(const std::string& text, SheetLayout& layout) {
    const std::string::size_type x = text.find('x');
    if (x == std::string::npos) throw UsageError{"--grid " + text + ": expected such as 2x3"};
    layout.columns = parse_count(text.substr(0, x), "--grid", 1);
    layout.rows = parse_count(text.substr(x + 1), "--grid", 1);
    if (layout.columns > MAX_SHEET_COLUMNS || layout.rows > MAX_SHEET_ROWS)
        throw UsageError{"--grid " + text + ": at most " + std::to_string(MAX_SHEET_COLUMNS) + "x" +
                         std::to_string(MAX_SHEET_ROWS)};
}

void parse_move(const std::string& text, Options& o) {
    const char side = text.empty() ? 0 : text.back();
    if (side != 'w' && side != 'b')
        throw UsageError{"--move " + text + ": expected a move number and w or b, such as 23w"};
    o.move = parse_count(text.substr(0, text.size() - 1), "--move", 1);
    o.move_black = side == 'b';
}

int parse_side(const std::string& text) {
    if (text == "w") return WHITE_TO_MOVE;
    if (text == "b") return BLACK_TO_MOVE;
    if (text == "none") return NO_SIDE;
    throw UsageError{"--side " + text + ": the side is w, b or none"};
}

// A picture side in whole units from low to high.
int parse_picture_side(const std::string& option, const std::string& text, int low, int high) {
    bool digits = !text.empty() && text.size() <= 6;
    for (char ch : text) digits = digits && ch >= '0' && ch <= '9';
    const int n = digits ? std::atoi(text.c_str()) : -1;
    if (n < low || n > high)
        throw UsageError{option + " " + text + ": the side is a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high)};
    return n;
}

VectorStyle parse_style(const std::string& text) {
    for (int i = 0; i < 2; ++i)
        if (text == VECTOR_STYLE_WORDS[i]) return static_cast<VectorStyle>(i);
    throw UsageError{"--style " + text + ": the style is colour or print"};
}

void set_source(Options& o, Source source) {
    if (o.source_given)
        throw UsageError{
            "give only one diagram: DIAGRAM.zar, --fen, --pgn, --start, --typical or --empty"};
    o.source = source;
    o.source_given = true;
}

// The output format of an option "--" + extension; nullptr for any other option.
const OutputFormat* output_option(const std::string& name) {
    return name.compare(0, 2, "--") == 0 ? output_format(name.substr(2)) : nullptr;
}

// What a path names: the file itself where it exists, else the folder and the name in it.
// Empty for a device or a FIFO, which are written in place and may take several outputs.
std::string file_identity(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return "";
        return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    }
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (stat(folder.c_str(), &st) != 0) return "path " + path;
    return "in " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + " " + name;
}

// Two outputs into one file, or an output over the diagram being read, would lose one of them.
void refuse_colliding_outputs(const Options& o) {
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
        for (std::size_t j = 0; j < i; ++j)
            if (!o.output_paths[j].empty() && file_identity(o.output_paths[j]) == identity)
                throw UsageError{option(j) + " and " + option(i) + " name the same file"};
    }
}

Options parse_options(int argc, char** argv) {
    Options o;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
            set_source(o, Source::FILE);
            o.diagram_file = arg;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // "--name=value" and "--name value" mean the same.
        std::string name = arg, inline_value;
        bool has_inline = false;
        std::string::size_type equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inline_value = arg.substr(equals + 1);
            has_inline = true;
        }
        auto value = [&]() -> std::string {
            if (has_inline) return inline_value;
            // "--zar --help" is a forgotten value, not a file to be called "--help".
            if (i + 1 >= argc || std::string(argv[i + 1]).compare(0, 2, "--") == 0)
                throw UsageError{name + " needs a value"};
            return argv[++i];
        };
        auto no_value = [&]() {
            if (has_inline) throw UsageError{name + " takes no value"};
        };

        for (const char* batch_only : {"--formats", "--out-dir", "--name", "--jobs", "--keep",
                                       "--sheet", "--paper", "--grid", "--solutions"})
            if (name == batch_only && o.batch_only_option.empty()) o.batch_only_option = name;
        // -j N and -jN, the usual spelling of the number of jobs.
        if (name.compare(0, 2, "-j") == 0 && name.compare(0, 2, "--") != 0) {
            if (o.batch_only_option.empty()) o.batch_only_option = "-j";
            const std::string count = name.size() > 2 ? name.substr(2) : value();
            o.jobs = parse_count(count, "-j", 1);
            continue;
        }
        if (name == "--fen") {
            set_source(o, Source::FEN);
            o.fen = value();
        } else if (name == "--batch") {
            o.batch = value();
            if (o.batch.empty()) throw UsageError{"--batch needs a file name"};
        } else if (name == "--formats") {
            o.formats = value();
            o.formats_given = true;
        } else if (name == "--sheet") {
            o.sheet = value();
            if (o.sheet.empty()) throw UsageError{"--sheet needs a file name"};
        } else if (name == "--paper") {
            const std::string paper = value();
            if (paper != "a4" && paper != "letter")
                throw UsageError{"--paper " + paper + ": the paper is a4 or letter"};
            o.sheet_layout.paper = paper == "a4" ? Paper::A4 : Paper::LETTER;
        } else if (name == "--grid") {
            parse_grid(value(), o.sheet_layout);
        } else if (name == "--out-dir") {
            o.out_dir = value();
            if (o.out_dir.empty()) throw UsageError{"--out-dir needs a folder"};
        } else if (name == "--name") {
            o.name_pattern = value();
            const std::string wrong = check_name_pattern(o.name_pattern);
            if (!wrong.empty()) throw UsageError{"--name " + o.name_pattern + ": " + wrong};
        } else if (name == "--jobs") {
            o.jobs = parse_count(value(), "--jobs", 1);
        } else if (name == "--pgn") {
            set_source(o, Source::PGN);
            o.pgn = value();
        } else if (name == "--game") {
            o.game = parse_count(value(), name, 1);
            o.game_given = true;
        } else if (name == "--ply") {
            o.ply = parse_count(value(), name, 0);
        } else if (name == "--move") {
            parse_move(value(), o);
        } else if (name == "--side") {
            o.side = parse_side(value());
        } else if (const OutputFormat* format = output_option(name)) {
            std::string& path = o.output_paths[std::size_t(format - OUTPUT_FORMATS.data())];
            path = value();
            if (path.empty()) throw UsageError{name + " needs a file name"};
        } else if (name == "--theme") {
            o.theme = parse_theme(value());
        } else if (name == "--size") {
            o.size = parse_size(value());
        } else if (name == "--px") {
            o.png_pixels = parse_picture_side(name, value(), MIN_VECTOR_SIDE, MAX_PNG_PIXELS);
        } else if (name == "--pt") {
            o.vector_points = parse_picture_side(name, value(), MIN_VECTOR_SIDE, MAX_VECTOR_POINTS);
        } else if (name == "--style") {
            o.style = parse_style(value());
            o.style_given = true;
        } else if (name == "--arrow") {
            o.arrows.push_back(parse_arrow(value()));
        } else if (name == "--dot") {
            o.markers.push_back({DOT, parse_square(value(), "--dot")});
        } else if (name == "--cross") {
            o.markers.push_back({CROSS, parse_square(value(), "--cross")});
        } else {
            no_value();
            if (name == "--start")
                set_source(o, Source::START);
            else if (name == "--typical")
                set_source(o, Source::TYPICAL);
            else if (name == "--empty")
                set_source(o, Source::EMPTY);
            else if (name == "--coords")
                o.coordinates = 1;
            else if (name == "--no-coords")
                o.coordinates = 0;
            else if (name == "--flip")
                o.flip = true;
            else if (name == "--fen-out")
                o.fen_out = true;
            else if (name == "--keep")
                o.keep = true;
            else if (name == "--solutions")
                o.sheet_layout.solutions = true;
            else if (name == "--help")
                o.help = true;
            else if (name == "--version")
                o.version = true;
            else
                throw UsageError{"unknown option " + arg};
        }
    }
    if (o.help || o.version) return o;
    if (!o.batch.empty()) {
        if (o.source_given)
            throw UsageError{"--batch takes its positions from its file: give no other diagram"};
        for (const std::string& path : o.output_paths)
            if (!path.empty())
                throw UsageError{"--batch names its files itself: choose them with --formats, "
                                 "--out-dir and --name"};
        if (o.fen_out) throw UsageError{"--fen-out prints one diagram; it cannot go with --batch"};
        if (o.game_given) throw UsageError{"--batch takes every game; --game chooses one"};
        if (o.ply >= 0 && o.move) throw UsageError{"give --ply or --move, not both"};
        return o;
    }
    if (!o.batch_only_option.empty()) throw UsageError{o.batch_only_option + " needs --batch"};
    bool any_output = o.fen_out;
    for (const std::string& path : o.output_paths) any_output = any_output || !path.empty();
    std::string options;
    for (const OutputFormat* format : listed_formats())
        options += std::string(options.empty() ? "--" : ", --") + format->extension;
    if (!any_output) throw UsageError{"no output: give " + options + " or --fen-out"};
    if (o.source != Source::PGN && (o.game_given || o.ply >= 0 || o.move))
        throw UsageError{"--game, --ply and --move choose a position of --pgn FILE"};
    if (o.ply >= 0 && o.move) throw UsageError{"give --ply or --move, not both"};
    if (o.flip && o.source == Source::FILE)
        throw UsageError{
            "--flip cannot be used with a diagram file, which carries its own orientation"};
    refuse_colliding_outputs(o);
    return o;
}

// Reports a malformed FEN with the record and a mark under the place that is wrong.
void report_fen_error(const std::string& fen, const FenReading& reading) {
    std::fprintf(stderr, "%s: --fen: character %zu: %s\n  %s\n  %s^\n", PROGRAM, reading.at + 1,
                 reading.error.c_str(), fen.c_str(), std::string(reading.at, ' ').c_str());
}

// The folder that holds this executable, from /proc/self/exe; "." when it cannot be told.
std::string program_folder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// "gifs" in the folder of the page, as a relative page path names it.
std::string image_folder_beside(const std::string& page) {
    std::string::size_type slash = page.rfind('/');
    return slash == std::string::npos ? "gifs" : page.substr(0, slash + 1) + "gifs";
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Puts the image set beside a page that refers to it, unless it is there already; false when
// it could not be copied, each failure reported.
bool fill_image_folder_beside(const std::string& page) {
    std::string images = image_folder_beside(page);
    std::string source = places_for(program_folder()).data_folder + separator + "gifs";
    if (!is_folder(source)) {
        // A whole set needs nothing from the program.
        if (image_set_is_whole(images)) return true;
        report("the image set " + source + " is missing; " + images + " not filled");
        return false;
    }
    return copy_image_set(source, images, Messages::CAUSES);
}

// A closed standard stream would be handed to the next file opened, and what the program
// prints would land in it. Such a stream gets /dev/null for reading, on which writes fail.
void keep_standard_streams_taken() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0) continue;
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

// Output that did not reach standard output (a full device, a closed stream) is a failure.
int finish_standard_output(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", PROGRAM,
                 std::strerror(errno));
    return EXIT_FAILED;
}

// Puts the chosen position of the PGN file on the diagram; false, with the reason reported,
// when the file, the game or the position is not there.
bool put_game_position(const Options& o, Diagram& d) {
    if (is_folder(o.pgn)) {
        report(o.pgn + " is a folder, not a PGN file");
        return false;
    }
    TextInput in(o.pgn);
    if (!in.is_open()) {
        report(o.pgn + (in.missing() ? " missing" : ": " + in.problem()));
        return false;
    }
    PgnGame game;
    const bool found = read_pgn_game(in, o.game, game);
    if (!in.problem().empty()) {
        report(o.pgn + ": " + in.problem());
        return false;
    }
    if (!found) {
        report(o.pgn + ": there is no game " + std::to_string(o.game));
        return false;
    }
    // A broken game serves the positions up to its last good move; its last position is the
    // broken move's, which is not there.
    const std::string game_name = "game " + std::to_string(o.game);
    int ply = -1;
    std::string missing;
    if (o.move) {
        ply = ply_after_move(game, o.move, o.move_black);
        missing =
            game_name + " has no move " + std::to_string(o.move) + (o.move_black ? "..." : ".");
    } else if (o.ply >= 0) {
        ply = o.ply <= game.plies() ? o.ply : -1;
        missing = game_name + " has only " + std::to_string(game.plies()) + " half-moves";
    } else if (game.error.empty()) {
        ply = game.plies();
    }
    if (ply < 0) {
        report(o.pgn + ": " + (game.error.empty() ? missing : game.error));
        return false;
    }
    const chess::Position position = game.position_after(ply);
    put_position_on_diagram(d, position,
                            position.side == chess::WHITE ? WHITE_TO_MOVE : BLACK_TO_MOVE,
                            game.arrows_at(ply));
    return true;
}

// Puts the options' markers and arrows on the diagram, at the view positions of its
// orientation; false when the arrows would not fit.
bool add_marks(const Options& o, Diagram& d, std::string& error) {
    for (const Marker& m : o.markers) {
        int c = view_column(m.square.file, d.flipped);
        int r = view_row(m.square.rank, d.flipped);
        d.board[square_index(c, r)] = code_for(m.kind, c, r);
    }
    if (d.arrow_count + o.arrows.size() > static_cast<std::size_t>(MAX_ARROWS)) {
        error = "too many arrows: " + std::to_string(d.arrow_count) + " in the diagram and " +
                std::to_string(o.arrows.size()) + " from the options; at most " +
                std::to_string(MAX_ARROWS);
        return false;
    }
    for (const ArrowSquares& a : o.arrows)
        d.arrows[d.arrow_count++] = {view_x(a.from, d.flipped), view_y(a.from, d.flipped),
                                     view_x(a.to, d.flipped), view_y(a.to, d.flipped)};
    return true;
}

// The formats of a comma-separated list of extensions, in the table's order.
std::vector<const OutputFormat*> parse_formats(const std::string& list) {
    std::vector<bool> chosen(OUTPUT_FORMATS.size(), false);
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = list.find(',', start);
        const std::string extension = list.substr(start, comma - start);
        const OutputFormat* format = output_format(extension);
        if (!format) {
            std::string known;
            for (const OutputFormat& f : OUTPUT_FORMATS)
                known += (known.empty() ? "" : ", ") + std::string(f.extension);
            throw UsageError{"--formats " + list + ": unknown format '" + extension +
                             "' (formats: " + known + ")"};
        }
        chosen[std::size_t(format - OUTPUT_FORMATS.data())] = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::vector<const OutputFormat*> formats;
    for (std::size_t i = 0; i < OUTPUT_FORMATS.size(); ++i)
        if (chosen[i]) formats.push_back(&OUTPUT_FORMATS[i]);
    return formats;
}

int run_batch_of(const Options& o) {
    BatchSettings settings;
    settings.input = o.batch;
    // A worksheet alone, unless the files of the positions are asked for too.
    if (o.sheet.empty() || o.formats_given) settings.formats = parse_formats(o.formats);
    settings.sheet = o.sheet;
    settings.sheet_layout = o.sheet_layout;
    // Worksheets are printed: the print style unless another is asked for.
    settings.sheet_layout.style = o.style_given ? o.style : VectorStyle::PRINT;
    settings.out_dir = o.out_dir;
    settings.name_pattern = o.name_pattern;
    settings.jobs = o.jobs;
    settings.keep = o.keep;
    settings.choice.ply = o.ply;
    settings.choice.move = o.move;
    settings.choice.move_side = o.move_black ? 'b' : 'w';
    settings.base.flipped = o.flip ? 1 : 0;
    settings.base.theme_index = o.theme >= 0 ? o.theme : 0;
    settings.base.picture_size = o.size >= 0 ? static_cast<PictureSize>(o.size) : MEDIUM;
    settings.show_coordinates = o.coordinates > 0 ? 1 : 0;
    settings.finish = [&o](Diagram& d, std::string& error) {
        if (o.side >= 0) d.side_to_move = static_cast<SideToMove>(o.side);
        return add_marks(o, d, error);
    };
    settings.image_source = places_for(program_folder()).data_folder + separator + "gifs";
    export_settings.png_pixels = o.png_pixels;
    export_settings.vector_points = o.vector_points;
    export_settings.style = o.style;
    return run_batch(settings);
}

} // namespace

int main(int argc, char** argv) {
    keep_standard_streams_taken();
    RendererLink link;
    install_window_link(&link);

    Options o;
    try {
        o = parse_options(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, e.message.c_str(), PROGRAM);
        return EXIT_USAGE;
    }
    if (o.help) {
        std::fputs(usage().c_str(), stdout);
        return finish_standard_output(0);
    }
    if (o.version) {
        std::printf("%s %s\n", PROGRAM, VEZIROZA_VERSION);
        return finish_standard_output(0);
    }
    if (!o.batch.empty()) {
        try {
            return run_batch_of(o);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, e.message.c_str(), PROGRAM);
            return EXIT_USAGE;
        }
    }

    // 1. The diagram. A FEN is checked before anything is read or written.
    FenReading fen;
    if (o.source == Source::FEN) {
        fen = read_fen(o.fen);
        if (!fen.ok) {
            report_fen_error(o.fen, fen);
            return EXIT_USAGE;
        }
    }
    // Theme 0, medium size and no coordinates unless the file or the options say otherwise.
    Diagram d;
    d.flipped = o.flip ? 1 : 0;
    switch (o.source) {
    case Source::FILE: {
        DiagramFileOpening opening = open_diagram_file(o.diagram_file);
        if (opening.outcome != DiagramFileOpening::READ) {
            report("cannot read " + o.diagram_file + ": " + opening.cause);
            return EXIT_FAILED;
        }
        apply_diagram_reading(opening.reading, d);
        break;
    }
    case Source::FEN:
        d.board = board_of_chess_squares(fen.kinds, d.flipped);
        break;
    case Source::PGN:
        if (!put_game_position(o, d)) return EXIT_FAILED;
        break;
    case Source::START:
        d.board = start_board(d.flipped);
        break;
    case Source::TYPICAL:
        d.board = typical_board(d.flipped);
        d.arrows[0] = typical_arrow(d.flipped);
        d.arrow_count = 1;
        break;
    case Source::EMPTY:
        d.board = empty_board();
        break;
    }

    // 2. What the options add or change, at the view positions of the orientation.
    if (o.theme >= 0) d.theme_index = o.theme;
    if (o.side >= 0) d.side_to_move = static_cast<SideToMove>(o.side);
    if (o.size >= 0) d.picture_size = static_cast<PictureSize>(o.size);
    int show_coordinates = o.coordinates >= 0         ? o.coordinates
                           : o.source == Source::FILE ? (d.show_coordinates ? 1 : 0)
                                                      : 0;
    std::string too_many;
    if (!add_marks(o, d, too_many)) {
        report(too_many);
        return EXIT_USAGE;
    }

    export_settings.png_pixels = o.png_pixels;
    export_settings.vector_points = o.vector_points;
    export_settings.style = o.style;

    // 3. The outputs, in the order of a save; each is written whole or not at all.
    bool failed = false;
    for (std::size_t i = 0; i < OUTPUT_FORMATS.size(); ++i) {
        const std::string& path = o.output_paths[i];
        if (path.empty()) continue;
        const OutputFormat& format = OUTPUT_FORMATS[i];
        int error = 0;
        if (!write_output(format, path, d, show_coordinates, &error)) {
            report("cannot write " + path + ": " + std::strerror(error));
            failed = true;
        } else if (format.needs_image_set && !fill_image_folder_beside(path)) {
            failed = true;
        }
    }
    if (o.fen_out) {
        // A FEN's own side to move is printed also when it is not shown.
        Diagram printed = d;
        if (o.source == Source::FEN && o.side < 0) printed.side_to_move = fen.side;
        std::printf("%s\n", diagram_fen(printed).c_str());
    }
    return finish_standard_output(failed ? EXIT_FAILED : 0);
}
