#include "cli/batch_input.h"

#include "files/epd.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

void read_list(std::istream& in, BatchInput& input) {
    std::string line;
    int line_number = 0, number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (is_epd_blank_or_comment(line)) continue;
        ++number;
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
        p.solution = !record.best_moves.empty() ? record.best_moves : record.variation;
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

// The moves after the position, with their numbers: "24. Qxh7+ Kxh7 25. Rh3+", or
// "24... Kxh7 25. Rh3+" when Black moves first.
std::string solution_after(const PgnGame& game, int ply) {
    const std::vector<std::string> sans = game.san_after(ply);
    std::string text;
    for (std::size_t i = 0; i < sans.size(); ++i) {
        const std::string number = game.move_number(ply + static_cast<int>(i));
        const bool black = number.size() > 3 && number.compare(number.size() - 3, 3, "...") == 0;
        if (!text.empty()) text += ' ';
        if (!black || i == 0) text += number + ' ';
        text += sans[i];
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
        for (int ply : plies_of(game, choice)) {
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
            BatchPosition p;
            p.number = number;
            p.game = game.number;
            p.ply = ply;
            p.position = game.position_after(ply);
            p.side_known = true;
            p.arrows = game.arrows_at(ply);
            p.solution = solution_after(game, ply);
            p.white = game.tag("White");
            p.black = game.tag("Black");
            p.round = game.tag("Round");
            p.date = game.tag("Date");
            input.positions.push_back(std::move(p));
        }
    }
}

bool looks_like_pgn(const std::string& path, std::istream& in) {
    if (path.size() >= 4) {
        std::string ext = path.substr(path.size() - 4);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".pgn") return true;
    }
    std::string line;
    const std::streampos start = in.tellg();
    bool pgn = false;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        pgn = line[first] == '[';
        break;
    }
    in.clear();
    in.seekg(start);
    return pgn;
}

} // namespace

BatchInput read_batch_input(const std::string& path, const GameChoice& choice) {
    BatchInput input;
    std::ifstream in(path, std::ios::binary);
    if (!in) return input;
    input.opened = true;
    input.is_pgn = looks_like_pgn(path, in);
    if (input.is_pgn)
        read_games(in, choice, input);
    else
        read_list(in, input);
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
