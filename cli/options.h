// The renderer's command line: one table of its options, from which the parser, the help text
// and the checks of the manual page and the completion all take what they need.
#pragma once

#include "core/diagram.h"
#include "core/render_options.h"
#include "export/game_gif.h"
#include "export/sheet.h"

#include <functional>
#include <string>
#include <vector>

struct OutputFormat;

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
    MarkColour colour;
};

struct HighlightSquare {
    ChessSquare square;
    MarkColour colour;
};

// The options of one diagram; a batch applies them to every position.
struct DiagramOptions {
    int coordinates = -1; // -1: not given
    bool flip = false;
    int theme = -1;
    int size = -1;
    int side = -1; // a Side, -1: not given
    std::vector<Marker> markers;
    std::vector<ArrowSquares> arrows;
    std::vector<HighlightSquare> highlights;
    int png_pixels = DEFAULT_PNG_PIXELS;
    bool png_pixels_given = false;
    int vector_points = DEFAULT_VECTOR_POINTS;
    VectorStyle style = VectorStyle::COLOUR;
    bool style_given = false;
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
    std::vector<std::string> output_paths; // by the index of the output format
    bool fen_out = false;
    // The outputs of the whole game of --pgn, and how the animation runs.
    std::string gif, viewer;
    int to_ply = -1, to_move = 0; // the animation's last position; -1 and 0: not given
    bool to_move_black = false;
    int delay = DEFAULT_GIF_DELAY;
    bool no_names = false;
    std::string gif_only_option; // the first option given that only --gif takes
    // A book of the games of --pgn, typeset by veziroza-book, which reads the book's options.
    std::string book;
    std::string book_only_option; // the first option given that only --book takes
    bool paper_given = false;
    DiagramOptions diagram;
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
    bool help = false;
    bool version = false;
};

// Where an option applies: to one diagram only, to a batch only, or to both.
enum class Scope { ONE, BATCH, BOTH };

// What --batch answers to an option of one diagram, in the order the answers are checked.
enum class Refusal { NONE, SOURCE, OUTPUT, FEN_OUT, GAME, BOOK };

struct OptionRow {
    enum Kind { OPTION, POSITIONAL, HEADING, TEXT } kind = OPTION;
    std::string name;  // "--fen"; the argument's name for POSITIONAL; the text of a HEADING
                       // (a TEXT row's lines are its help)
    std::string value; // the value's word in the help ("FEN"); empty: takes no value
    Scope scope = Scope::BOTH;
    Refusal refusal = Refusal::NONE; // for Scope::ONE
    Source source = Source::START;   // for Refusal::SOURCE: the diagram it names
    std::string help;                // its help, lines separated by "\n"; empty: on the line above
    std::string short_name;          // "-j": also "-j N" and "-jN"
    // What it does with its value ("" when it takes none); name is the spelling given.
    std::function<void(Options&, const std::string& name, const std::string& value)> apply;
};

// Every option in the order of the help, with the section headings; the outputs' rows come
// from the table of output formats.
const std::vector<OptionRow>& option_table();

// The options of a command line; throws UsageError for one that cannot be done.
Options parse_options(int argc, char** argv);
// The --help text.
std::string usage();
// The output formats in the order the help and the messages list their options.
std::vector<const OutputFormat*> listed_formats();
// The formats of a comma-separated list of extensions, in the table's order; throws UsageError.
// With game_gifs, "gif" is taken too, for an animation of each game of a batch, and sets it.
std::vector<const OutputFormat*> parse_formats(const std::string& list, bool* game_gifs = nullptr);
// The extension of a batch's animations of whole games, which no output of one position has.
constexpr const char GAME_GIF_EXTENSION[] = "gif";
