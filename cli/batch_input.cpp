#include "cli/batch_input.h"

#include "core/text_input.h"
#include "files/epd.h"
#include "files/san.h"

#include <cctype>
#include <sstream>

namespace {

// A line of a list, with its line end; false at the end of the text. Only the first `keep`
// bytes are kept; `cut` tells that there were more.
bool read_line(std::istream& in, std::string& line, std::size_t keep, bool& cut) {
    line.clear();
    cut = false;
    std::streambuf& buffer = *in.rdbuf();
    bool any = false;
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        any = true;
        if (c == '\n') break;
        if (line.size() < keep)
            line += static_cast<char>(c);
        else
            cut = true;
    }
    return any;
}

// Whether a word of a line of moves is a move number, such as "23." or "23...".
bool is_move_number(const std::string& word) {
    const std::size_t digits = word.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos &&
           word.find_first_not_of('.', digits) == std::string::npos;
}

// A line of moves as an EPD operation holds it, numbered from the position's move number and
// side as a game's moves are: "23. c7 Rd6+ 24. Kb5", "1... Qh4#". A line that carries its numbers
// already is kept as it is.
std::string numbered_line(const std::string& moves, const chess::Position& position) {
    std::vector<std::string> words;
    std::istringstream in(moves);
    for (std::string word; in >> word;) {
        if (is_move_number(word)) return moves;
        words.push_back(word);
    }
    int number = position.fullmove_number > 0 ? position.fullmove_number : 1;
    bool white = position.side == chess::WHITE;
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!text.empty()) text += ' ';
        if (white)
            text += std::to_string(number) + ". ";
        else if (i == 0)
            text += std::to_string(number) + "... ";
        text += words[i];
        if (!white) ++number;
        white = !white;
    }
    return text;
}

void read_list(std::istream& in, BatchInput& input) {
    std::string line;
    int line_number = 0, number = 0;
    bool cut = false;
    while (read_line(in, line, MAX_LIST_LINE, cut)) {
        ++line_number;
        if (is_epd_blank_or_comment(line)) continue;
        ++number;
        if (cut) {
            input.errors.push_back({number, "line " + std::to_string(line_number),
                                    "longer than " + std::to_string(MAX_LIST_LINE / 1024) +
                                        " KB, more than a line of a list may hold"});
            continue;
        }
        const EpdRecord record = read_epd_line(line);
        if (!record.ok) {
            input.errors.push_back(
                {number, "line " + std::to_string(line_number),
                 "character " + std::to_string(record.at + 1) + ": " + record.error});
            continue;
        }
        BatchPosition p;
        p.number = number;
        p.line = line_number;
        p.position = record.position;
        p.side_known = record.side_given;
        p.id = record.id;
        p.comment = record.comment;
        // The line of play when there is one: it holds the best move and what follows.
        p.solution = numbered_line(!record.variation.empty() ? record.variation : record.best_moves,
                                   record.position);
        input.positions.push_back(std::move(p));
    }
}

// The plies of a game to draw: the chosen one, or the marked ones, or the last; -1 for a chosen
// move the game does not have.
std::vector<int> plies_of(const PgnGame& game, const GameChoice& choice) {
    if (choice.ply >= 0) return {choice.ply};
    if (choice.move > 0) return {ply_after_move(game, choice.move, choice.move_side == 'b')};
    if (!game.diagram_plies.empty()) return game.diagram_plies;
    return {game.plies()};
}

// The moves of a game in SAN, each with the number it has when it comes first after a diagram
// ("24." or "24..."), worked out once for all its positions.
struct GameMoves {
    std::vector<std::string> sans, numbers;
};

// Only the moves from `first` on are written: a solution holds the moves after its position, and
// the SAN of a move (its check, its disambiguation) costs a search of the legal moves.
GameMoves moves_of(const PgnGame& game, int first) {
    GameMoves m;
    m.sans.resize(static_cast<std::size_t>(game.plies()));
    m.numbers.resize(static_cast<std::size_t>(game.plies()));
    chess::Position position = game.start;
    for (int i = 0; i < game.plies(); ++i) {
        if (i >= first) {
            m.sans[static_cast<std::size_t>(i)] =
                write_san(position, game.moves[static_cast<std::size_t>(i)]);
            m.numbers[static_cast<std::size_t>(i)] = game.move_number(i);
        }
        position = chess::after(position, game.moves[static_cast<std::size_t>(i)]);
    }
    return m;
}

// The moves after the position, with their numbers: "24. Qxh7+ Kxh7 25. Rh3+", or
// "24... Kxh7 25. Rh3+" when Black moves first; cut after MAX_SOLUTION bytes, so that a game
// marked at every move keeps a bounded solution at each mark.
std::string solution_after(const GameMoves& m, int ply) {
    std::string text;
    for (std::size_t i = static_cast<std::size_t>(ply); i < m.sans.size(); ++i) {
        if (text.size() >= MAX_SOLUTION) {
            text += " \u2026";
            break;
        }
        const std::string& number = m.numbers[i];
        const bool black = number.size() > 3 && number.compare(number.size() - 3, 3, "...") == 0;
        if (!text.empty()) text += ' ';
        if (!black || i == static_cast<std::size_t>(ply)) text += number + ' ';
        text += m.sans[i];
    }
    return text;
}

void read_games(std::istream& in, const GameChoice& choice, BatchInput& input) {
    PgnReader reader(in);
    PgnGame game;
    int number = 0;
    while (reader.next(game)) {
        if (!game.error.empty()) {
            input.errors.push_back({++number, "game " + std::to_string(game.number), game.error});
            continue;
        }
        std::vector<int> plies = plies_of(game, choice);
        // One walk through the game for all its positions, however many are marked.
        int first = game.plies();
        for (int ply : plies)
            if (ply >= 0 && ply < first) first = ply;
        const GameMoves moves = moves_of(game, first);
        chess::Position position = game.start;
        int at = 0;
        std::size_t arrow = 0, square = 0;
        for (int ply : plies) {
            ++number;
            if (ply < 0 || ply > game.plies()) {
                const std::string game_name = "game " + std::to_string(game.number);
                const std::string missing =
                    choice.move > 0 ? " has no move " + std::to_string(choice.move) +
                                          (choice.move_side == 'b' ? "..." : ".")
                                    : " has only " + std::to_string(game.plies()) + " half-moves";
                input.errors.push_back({number, game_name, game_name + missing});
                continue;
            }
            if (ply < at) {
                position = game.start;
                at = 0;
                arrow = square = 0;
            }
            for (; at < ply; ++at)
                position = chess::after(position, game.moves[static_cast<std::size_t>(at)]);
            BatchPosition p;
            p.number = number;
            p.game = game.number;
            p.ply = ply;
            p.position = shown_position(position);
            p.side_known = true;
            while (arrow < game.arrows.size() && game.arrows[arrow].ply < ply) ++arrow;
            for (std::size_t a = arrow; a < game.arrows.size() && game.arrows[a].ply == ply; ++a)
                p.arrows.push_back(game.arrows[a]);
            while (square < game.squares.size() && game.squares[square].ply < ply) ++square;
            for (std::size_t q = square; q < game.squares.size() && game.squares[q].ply == ply; ++q)
                p.squares.push_back(game.squares[q]);
            p.solution = solution_after(moves, ply);
            for (std::size_t i = 0; i < game.diagram_plies.size(); ++i)
                if (game.diagram_plies[i] == ply) p.caption = game.diagram_captions[i];
            p.white = game.tag("White");
            p.black = game.tag("Black");
            p.round = game.tag("Round");
            p.date = game.tag("Date");
            input.positions.push_back(std::move(p));
        }
    }
}

// A PGN file by its extension, or by its first line that is not blank starting with '['.
bool looks_like_pgn(const std::string& path) {
    if (path.size() >= 4) {
        std::string ext = path.substr(path.size() - 4);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".pgn") return true;
    }
    TextInput in(path);
    std::string line;
    bool cut = false;
    while (read_line(in, line, MAX_LIST_LINE, cut)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) return line[first] == '[';
    }
    return false;
}

} // namespace

BatchInput read_batch_input(const std::string& path, const GameChoice& choice) {
    BatchInput input;
    input.is_pgn = looks_like_pgn(path);
    TextInput in(path);
    input.opened = in.is_open();
    if (input.is_pgn)
        read_games(in, choice, input);
    else
        read_list(in, input);
    input.problem = in.problem();
    return input;
}

BatchInput read_batch_text(const std::string& text, bool is_pgn, const GameChoice& choice) {
    BatchInput input;
    input.opened = true;
    input.is_pgn = is_pgn;
    std::istringstream in(text);
    if (is_pgn)
        read_games(in, choice, input);
    else
        read_list(in, input);
    return input;
}
