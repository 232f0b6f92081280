/*
 * Makes the animation and the viewer page from a PGN file, one after the other. Each output opens
 * and reads the file afresh, builds its bytes in memory and then writes them in one call. Failures
 * go to the report callback as text, and the boolean results are combined, so a fault in one game
 * can leave a written file and still make the run fail.
 */
#include "cli/game_outputs.h"

#include "core/output_file.h"
#include "core/text_input.h"
#include "export/game_viewer.h"
#include "files/game_replay.h"
#include "files/pgn.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// False also when stat fails, so a missing file goes on to TextInput, which words that cause.
bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The ply of a --ply or --move choice; `fallback` when neither is given, -1 when the game
// has no such position (with the reason in `missing`).
int chosen_ply(const PgnGame& game, int ply, int move, bool black, int fallback,
               std::string& missing) {
    // The reason is filled in before the position is looked up, so it is set on success too; it
    // means something only when -1 is returned. A move takes precedence over a ply. Ply 0 is the
    // start and ply == plies() the position after the last move, so in a game of 8 half-moves 8 is
    // accepted and 9 gives -1.
    const std::string name = "game " + std::to_string(game.number);
    if (move) {
        missing = name + " has no move " + std::to_string(move) + (black ? "..." : ".");
        return ply_after_move(game, move, black);
    }
    if (ply >= 0) {
        missing = name + " has only " + std::to_string(game.plies()) + " half-moves";
        return ply <= game.plies() ? ply : -1;
    }
    return fallback;
}

bool write_bytes(const std::string& path, const std::string& bytes, const char* what,
                 const std::function<void(const std::string&)>& report) {
    // Empty bytes mean that the output could not be made; nothing is written then, and an existing
    // file is not replaced by an empty one.
    if (bytes.empty()) {
        report("cannot make the " + std::string(what) + " " + path);
        return false;
    }
    int error = 0;
    if (!write_file_whole(path, bytes, &error)) {
        report("cannot write " + path + ": " + std::strerror(error));
        return false;
    }
    return true;
}

bool write_gif(const GameOutputRequest& r, std::istream& in,
               const std::function<void(const std::string&)>& report) {
    PgnGame game;
    if (!read_pgn_game(in, r.game, game)) {
        report(r.pgn + ": there is no game " + std::to_string(r.game));
        return false;
    }
    std::string missing;
    const int first = chosen_ply(game, r.first_ply, r.first_move, r.first_black, 0, missing);
    if (first < 0) {
        report(r.pgn + ": " + missing);
        return false;
    }
    // Without a choice the animation runs from ply 0 to the last good move. The same ply for both
    // ends is accepted; only a last position before the first is refused.
    const int last = chosen_ply(game, r.last_ply, r.last_move, r.last_black, game.plies(), missing);
    if (last < 0) {
        report(r.pgn + ": " + missing);
        return false;
    }
    if (last < first) {
        report(r.pgn + ": the last position comes before the first");
        return false;
    }
    if (!write_bytes(r.gif, game_gif_of(game, first, last, r.look, r.names, r.gif_settings),
                     "animation", report))
        return false;
    // The good moves are written; the game's fault is still a failure to say.
    if (!game.error.empty() && r.last_ply < 0 && r.last_move == 0) {
        report(r.pgn + ": " + game.error + "; " + r.gif + " stops before it");
        return false;
    }
    return true;
}

bool write_viewer(const GameOutputRequest& r, std::istream& in,
                  const std::function<void(const std::string&)>& report) {
    PgnReader reader(in);
    reader.keep_movetext(true);
    GameViewer viewer(r.look);
    PgnGame game;
    bool ok = true;
    // The second argument is true just for the games that will be shown; the others are only
    // stepped over to keep n equal to the place in the file.
    for (int n = 1; reader.next(game, r.all_games || n == r.game); ++n) {
        if (!r.all_games && n != r.game) continue;
        if (!game.error.empty()) {
            report(r.pgn + ": " + game.error + "; " + r.viewer + " shows the game up to it");
            ok = false;
        }
        // When the viewer takes no more games the loop ends, but the page with the games so far is
        // still written and the result is false.
        if (!viewer.add(game)) {
            report(r.pgn + ": more than " + std::to_string(MAX_VIEWER_GAMES) +
                   " games; the viewer holds the first ones");
            ok = false;
            break;
        }
        if (!r.all_games) break;
    }
    if (viewer.games() == 0) {
        report(r.pgn +
               (r.all_games ? ": no game" : ": there is no game " + std::to_string(r.game)));
        return false;
    }
    // The write stands before ok in the condition: the other way round, a single broken game would
    // keep the page from being written.
    return write_bytes(r.viewer, viewer.page(), "viewer", report) && ok;
}

} // namespace

bool write_game_outputs(const GameOutputRequest& r,
                        const std::function<void(const std::string&)>& report) {
    if (is_folder(r.pgn)) {
        report(r.pgn + " is a folder, not a PGN file");
        return false;
    }
    bool ok = true;
    // The loop goes over the addresses of the two fields, and the address tells below which output
    // is due, even if both hold the same path.
    for (const std::string* path : {&r.gif, &r.viewer}) {
        if (path->empty()) continue;
        TextInput in(r.pgn);
        if (!in.is_open()) {
            report(r.pgn + (in.missing() ? " missing" : ": " + in.problem()));
            return false;
        }
        const bool written =
            path == &r.gif ? write_gif(r, in, report) : write_viewer(r, in, report);
        // A read that breaks off shows only once the file has been read, so this is asked after
        // the output is done. It ends the run, while a plain failure of the animation still lets
        // the viewer be tried.
        if (!in.problem().empty()) {
            report(r.pgn + ": " + in.problem());
            return false;
        }
        ok = written && ok;
    }
    return ok;
}

int parse_delay(const std::string& text) {
    const std::string::size_type dot = text.find('.');
    // Without a dot, substr takes the whole text. With one, digits are needed on both sides, so
    // ".5" and "1." are refused. Three digits at most before the dot and two after it keep stoi
    // and the sum within int.
    const std::string whole = text.substr(0, dot);
    const std::string part = dot == std::string::npos ? "" : text.substr(dot + 1);
    auto digits = [](const std::string& s) {
        return s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (whole.empty() || whole.size() > 3 || !digits(whole) || part.size() > 2 || !digits(part) ||
        (dot != std::string::npos && part.empty()))
        return -1;
    // A single decimal stands for tenths: "0.5" gives 0 + 5 * 10 = 50, "2.25" gives 200 + 25 = 225
    // and "1.05" gives 100 + 5 = 105. "0" passes the digit test but comes to 0 and is refused by
    // the range.
    const int hundredths =
        std::stoi(whole) * 100 + (part.empty() ? 0 : std::stoi(part) * (part.size() == 1 ? 10 : 1));
    return hundredths >= 1 && hundredths <= MAX_GIF_DELAY ? hundredths : -1;
}
