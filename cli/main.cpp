// veziroza-render: writes the diagram file, the web page and the picture of one diagram from
// the command line, with the same writers as File/Save and without any window.
#include "cli/batch.h"
#include "cli/game_outputs.h"
#include "cli/build_diagram.h"
#include "cli/options.h"
#include "core/diagram.h"
#include "core/folders.h"
#include "core/number_printing.h"
#include "core/program_places.h"
#include "core/text_input.h"
#include "core/output_file.h"
#include "export/outputs.h"
#include "export/save.h"
#include "files/diagram_file.h"
#include "files/diagram_position.h"
#include "files/fen.h"
#include "files/position_fen.h"
#include "files/pgn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef VEZIROZA_VERSION
#define VEZIROZA_VERSION "unknown"
#endif

namespace {

constexpr const char PROGRAM[] = "veziroza-render";
constexpr int EXIT_FAILED = 1; // an input could not be read or an output not written
constexpr int EXIT_USAGE = 2;  // the command line asks for something that cannot be done

// One line on standard error, without the message's own line end.
void report(const std::string& message) {
    std::string line = message;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::fprintf(stderr, "%s: %s\n", PROGRAM, line.c_str());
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

// Puts the image set beside a page that refers to it, unless it is there already; false when
// it could not be filled, each failure reported.
bool fill_image_folder_beside(const std::string& page) {
    const SaveFailures filling =
        fill_image_set(places_for(program_folder()).data_folder + separator + "gifs",
                       image_folder_beside(page), Messages::CAUSES);
    if (filling.count > 0) report(filling.message());
    return filling.count == 0;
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

// A book is typeset by veziroza-book, which links the text layout libraries this program does
// without: beside this program, or in the package's own folder of programs.
int hand_over_book(char** argv) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
    folder = folder.substr(0, folder.rfind('/') + 1);
    std::string tried;
    for (const std::string& path :
         {folder + "veziroza-book", folder + "../lib/veziroza/veziroza-book"}) {
        execv(path.c_str(), argv);
        if (tried.empty()) tried = path + ": " + std::strerror(errno);
    }
    std::fprintf(stderr, "%s: --book: cannot run %s\n", PROGRAM, tried.c_str());
    return EXIT_FAILED;
}

// Output that did not reach standard output (a full device, a closed stream) is a failure.
int finish_standard_output(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", PROGRAM,
                 std::strerror(errno));
    return EXIT_FAILED;
}

// The chosen position of a game of the PGN file, with the arrows of its comment.
struct GamePosition {
    chess::Position position;
    std::vector<PgnArrow> arrows;
    std::vector<PgnSquare> squares;
};

// Reads the chosen position of the PGN file; false, with the reason reported, when the file,
// the game or the position is not there.
bool read_game_position(const Options& o, GamePosition& chosen) {
    // Worded as for the diagram file: "No such file or directory", "a folder, not a file".
    TextInput in(o.pgn);
    if (!in.is_open()) {
        report("cannot read " + o.pgn + ": " + in.problem());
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
    chosen.position = game.shown_position(ply);
    chosen.arrows = game.arrows_at(ply);
    chosen.squares = game.squares_at(ply);
    return true;
}

int run_batch_of(const Options& o) {
    BatchSettings settings;
    settings.input = o.batch;
    // A worksheet alone, unless the files of the positions are asked for too.
    if (o.sheet.empty() || o.formats_given) {
        settings.formats = parse_formats(o.formats, &settings.game_gifs);
    }
    if (settings.game_gifs) {
        settings.gif_settings.style = o.diagram.style;
        settings.gif_settings.board_pixels =
            o.diagram.png_pixels_given ? o.diagram.png_pixels : DEFAULT_GIF_PIXELS;
        settings.gif_settings.delay = o.delay;
        settings.gif_names = !o.no_names;
    }
    settings.sheet = o.sheet;
    settings.sheet_layout = o.sheet_layout;
    // Worksheets are printed: the print style unless another is asked for.
    settings.sheet_layout.style = o.diagram.style_given ? o.diagram.style : VectorStyle::PRINT;
    settings.out_dir = o.out_dir;
    settings.name_pattern = o.name_pattern;
    settings.jobs = o.jobs;
    settings.keep = o.keep;
    settings.choice.ply = o.ply;
    settings.choice.move = o.move;
    settings.choice.move_side = o.move_black ? 'b' : 'w';
    settings.diagram = o.diagram;
    settings.image_source = places_for(program_folder()).data_folder + separator + "gifs";
    return run_batch(settings);
}

} // namespace

int main(int argc, char** argv) {
    keep_standard_streams_taken();
    // Cairo prints every coordinate of an SVG or PDF through printf.
    install_fast_number_printing();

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
    if (!o.book.empty()) return hand_over_book(argv);
    if (!o.batch.empty()) {
        try {
            return run_batch_of(o);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, e.message.c_str(), PROGRAM);
            return EXIT_USAGE;
        }
    }

    // 1. What the diagram comes from, read before anything is written.
    FenReading fen;
    DiagramFileReading reading;
    GamePosition game;
    switch (o.source) {
    case Source::FILE: {
        DiagramFileOpening opening = open_diagram_file(o.diagram_file);
        if (opening.outcome != DiagramFileOpening::READ) {
            report("cannot read " + o.diagram_file + ": " + opening.cause);
            return EXIT_FAILED;
        }
        reading = opening.reading;
        break;
    }
    case Source::FEN:
        fen = read_fen(o.fen);
        if (!fen.ok) {
            report_fen_error(o.fen, fen);
            return EXIT_USAGE;
        }
        break;
    case Source::PGN: {
        // The whole-game outputs choose their own positions.
        bool one_position = o.fen_out;
        for (const std::string& path : o.output_paths) one_position = one_position || !path.empty();
        if (one_position && !read_game_position(o, game)) return EXIT_FAILED;
        break;
    }
    default:
        break;
    }

    // 2. The diagram: the source's pieces at the view positions of the orientation, then what
    //    the options add or change.
    const BuiltDiagram built = build_diagram(o.diagram, [&](Diagram& d) {
        switch (o.source) {
        case Source::FILE:
            apply_diagram_reading(reading, d);
            break;
        case Source::FEN:
            // The side and counters of a whole record go with the document; the side is shown
            // only when --side asks.
            put_position_on_diagram(d, read_position_fen(o.fen).position, NO_SIDE);
            if (fen.side == NO_SIDE) d.fen = FenState{};
            break;
        case Source::PGN:
            put_position_on_diagram(d, game.position, game.position.side, game.arrows,
                                    game.squares);
            break;
        case Source::START:
            d.squares = start_squares();
            break;
        case Source::TYPICAL:
            d.squares = typical_squares();
            d.arrows = {typical_arrow()};
            break;
        case Source::EMPTY:
            d.squares = Squares{};
            break;
        }
    });
    if (!built.error.empty()) {
        report(built.error);
        return EXIT_USAGE;
    }
    const Diagram& d = built.diagram;

    // 3. The outputs, in the order of a save; each is written whole or not at all.
    bool failed = false;
    for (std::size_t i = 0; i < OUTPUT_FORMATS.size(); ++i) {
        const std::string& path = o.output_paths[i];
        if (path.empty()) continue;
        const OutputFormat& format = OUTPUT_FORMATS[i];
        int error = 0;
        if (!write_output(format, path, d, built.options, &error)) {
            report("cannot write " + path + ": " + std::strerror(error));
            failed = true;
        } else if (format.needs_image_set && !fill_image_folder_beside(path)) {
            failed = true;
        }
    }
    if (!o.gif.empty() || !o.viewer.empty()) {
        GameOutputRequest request;
        request.pgn = o.pgn;
        request.game = o.game;
        request.all_games = !o.game_given;
        request.first_ply = o.ply;
        request.first_move = o.move;
        request.first_black = o.move_black;
        request.last_ply = o.to_ply;
        request.last_move = o.to_move;
        request.last_black = o.to_move_black;
        request.gif = o.gif;
        request.viewer = o.viewer;
        request.gif_settings.style = o.diagram.style;
        request.gif_settings.board_pixels =
            o.diagram.png_pixels_given ? o.diagram.png_pixels : DEFAULT_GIF_PIXELS;
        request.gif_settings.delay = o.delay;
        request.names = !o.no_names;
        request.look.flipped = d.flipped;
        request.look.theme_index = d.theme_index;
        request.look.show_coordinates = built.show_coordinates;
        request.look.side = o.diagram.side;
        if (!write_game_outputs(request, report)) failed = true;
    }
    if (o.fen_out) std::printf("%s\n", diagram_fen(d).c_str());
    return finish_standard_output(failed ? EXIT_FAILED : 0);
}
