#include "cli/batch_input.h"

#include "core/text_input.h"
#include "files/epd.h"
#include "files/san.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// What a game gives the batch, in its order: a position, or an error where one cannot be drawn.
// The sequence numbers are given once the games before are counted, so that parts of a file can
// be read apart; `position.game` is the game's number in the reading that found it.
struct Yield {
    BatchPosition position;
    std::string error; // not empty: this one is an error, its text starting with the game's name
};

void yields_of(const PgnGame& game, const GameChoice& choice, std::vector<Yield>& out) {
    if (!game.error.empty()) {
        Yield y;
        y.position.game = game.number;
        y.error = game.error;
        out.push_back(std::move(y));
        return;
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
        Yield y;
        BatchPosition& p = y.position;
        p.game = game.number;
        if (ply < 0 || ply > game.plies()) {
            const std::string missing =
                choice.move > 0 ? " has no move " + std::to_string(choice.move) +
                                      (choice.move_side == 'b' ? "..." : ".")
                                : " has only " + std::to_string(game.plies()) + " half-moves";
            y.error = "game " + std::to_string(game.number) + missing;
            out.push_back(std::move(y));
            continue;
        }
        if (ply < at) {
            position = game.start;
            at = 0;
            arrow = square = 0;
        }
        for (; at < ply; ++at)
            position = chess::after(position, game.moves[static_cast<std::size_t>(at)]);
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
        out.push_back(std::move(y));
    }
}

// Gives the yields of games read after `games_before` others their numbers in the file, and adds
// them to the input: the positions, and the errors, whose text names the game by that number.
void number_yields(std::vector<Yield>& yields, int games_before, int& number, BatchInput& input) {
    for (Yield& y : yields) {
        ++number;
        const int read_as = y.position.game, game = read_as + games_before;
        if (y.error.empty()) {
            y.position.number = number;
            y.position.game = game;
            input.positions.push_back(std::move(y.position));
            continue;
        }
        const std::string name = "game " + std::to_string(game);
        const std::string name_read = "game " + std::to_string(read_as);
        if (games_before > 0 && y.error.compare(0, name_read.size(), name_read) == 0 &&
            !std::isdigit(static_cast<unsigned char>(y.error[name_read.size()])))
            y.error.replace(0, name_read.size(), name);
        input.errors.push_back({number, name, std::move(y.error)});
    }
}

void read_games(std::istream& in, const GameChoice& choice, BatchInput& input) {
    PgnReader reader(in);
    PgnGame game;
    std::vector<Yield> yields;
    int number = 0;
    while (reader.next(game)) {
        yields.clear();
        yields_of(game, choice, yields);
        number_yields(yields, 0, number, input);
    }
}

// ---- A large game file read in parts at once -------------------------------------------------

// The bytes of an open file from an offset on, read with pread so that the readers of several
// parts share one descriptor.
class FileFrom : public std::streambuf {
  public:
    FileFrom(int fd, std::uint64_t offset) : fd_(fd), offset_(offset), buffer_(1 << 16) {}
    bool failed() const { return failed_; }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ssize_t n;
        do {
            n = pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(offset_));
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            failed_ = n < 0;
            return traits_type::eof();
        }
        offset_ += static_cast<std::uint64_t>(n);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

  private:
    int fd_;
    std::uint64_t offset_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

// Up to `size` bytes of the file at `offset`; fewer at its end or when it cannot be read.
std::string bytes_at(int fd, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, &bytes[got], size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// The most blanks between a game's end and the next part's start for the two to meet.
constexpr std::size_t MAX_GAP = 4096;
// Planned starts a part's reading may pass without ending a game at one before it gives up.
constexpr int MAX_STARTS_PASSED = 1;

// The first header line at or after `from` and before `to`: a "[" at a line's start after a line
// that is no tag line (a blank one, or the moves of the game before). `to` when there is none.
std::uint64_t header_start(int fd, std::uint64_t from, std::uint64_t to) {
    constexpr std::size_t WINDOW = 4096;
    // Each window takes the line before its first byte along, to see what precedes a "[".
    for (std::uint64_t at = from; at < to; at += WINDOW) {
        const std::uint64_t back = std::min<std::uint64_t>(at, 256);
        const std::string bytes = bytes_at(fd, at - back, static_cast<std::size_t>(back + WINDOW));
        if (bytes.size() <= back) break;
        for (std::size_t i = back; i < bytes.size() && at + (i - back) < to; ++i) {
            if (bytes[i] != '[' || i == 0 || bytes[i - 1] != '\n') continue;
            // The line before: from after the line end before it, or from the file's start; one
            // longer than what is seen is taken for moves.
            const std::size_t end = i - 1;
            const std::size_t before = end == 0 ? std::string::npos : bytes.rfind('\n', end - 1);
            const bool seen = before != std::string::npos || at == back;
            const std::size_t first = before == std::string::npos ? 0 : before + 1;
            if (seen && first < end && bytes[first] == '[') continue; // inside a header
            return at + (i - back);
        }
    }
    return to;
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A part of the file: the games read from its start until one ends where a later part starts,
// or the file does.
struct Part {
    std::vector<Yield> yields;
    int games = 0;
    std::size_t next = 0; // the part whose start the reading reached; the count at the end
    bool lost = false;    // it passed too many starts without meeting one: read on from here
    bool failed = false;  // the file could not be read
};

void read_part(int fd, const std::vector<std::uint64_t>& starts, std::size_t index,
               const GameChoice& choice, bool give_up, Part& part) {
    part = Part{};
    FileFrom file(fd, starts[index]);
    std::istream in(&file);
    PgnReader reader(in);
    PgnGame game;
    part.next = starts.size();
    while (reader.next(game)) {
        part.games = game.number;
        yields_of(game, choice, part.yields);
        if (!reader.holds_nothing_ahead()) continue;
        const std::uint64_t at = starts[index] + reader.offset();
        const auto meet =
            std::lower_bound(starts.begin() + static_cast<long>(index) + 1, starts.end(), at);
        if (meet == starts.end()) continue;
        const std::size_t met = static_cast<std::size_t>(meet - starts.begin());
        if (*meet - at <= MAX_GAP) {
            const std::string gap = bytes_at(fd, at, static_cast<std::size_t>(*meet - at));
            if (gap.size() == *meet - at && std::all_of(gap.begin(), gap.end(), blank)) {
                part.next = met;
                return;
            }
        }
        if (give_up && met > index + MAX_STARTS_PASSED) {
            // Read again from its start if it is needed at all: most often it began at a "["
            // inside a comment and read what are no games.
            part = Part{};
            part.lost = true;
            return;
        }
    }
    part.failed = file.failed();
}

// Reads a PGN file of at least two parts' bytes in parts on `readers` threads; false when it is
// to be read in one piece (a small or unusual file, or one that could not be read through).
bool read_games_in_parts(const std::string& path, const GameChoice& choice, int readers,
                         std::size_t part_bytes, BatchInput& input) {
    if (readers < 2) return false;
    // A plain UTF-8 file only: TextInput gives it byte for byte, less a byte-order mark.
    {
        TextInput probe(path);
        probe.peek();
        if (!probe.is_open() || !probe.problem().empty() ||
            std::strcmp(probe.encoding(), "UTF-8") != 0)
            return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t begin = bytes_at(fd, 0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // Parts enough that the readers stay busy when games differ in length.
    const std::uint64_t count =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(readers) * 4,
                                (size - begin) / std::max<std::size_t>(part_bytes, 1));
    if (count < 2) return false;
    std::vector<std::uint64_t> starts = {begin};
    for (std::uint64_t k = 1; k < count; ++k) {
        const std::uint64_t target = begin + (size - begin) * k / count;
        const std::uint64_t to = begin + (size - begin) * (k + 1) / count;
        const std::uint64_t at = header_start(fd, std::max(target, starts.back() + 1), to);
        if (at < to) starts.push_back(at);
    }
    if (starts.size() < 2) return false;

    std::vector<Part> parts(starts.size());
    std::atomic<std::size_t> next{0};
    auto read_parts = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < parts.size();)
            read_part(fd, starts, i, choice, true, parts[i]);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < readers && static_cast<std::size_t>(t) < parts.size(); ++t) {
        try {
            threads.emplace_back(read_parts);
        } catch (const std::system_error&) {
            break; // fewer threads read the same parts
        }
    }
    read_parts();
    for (std::thread& t : threads) t.join();

    int number = 0, games_before = 0;
    for (std::size_t i = 0; i < parts.size(); i = parts[i].next) {
        // A part whose reading found no later start to meet reads on to the end.
        if (parts[i].lost) read_part(fd, starts, i, choice, false, parts[i]);
        if (parts[i].failed) {
            input.positions.clear();
            input.errors.clear();
            input.parts = 0;
            return false;
        }
        number_yields(parts[i].yields, games_before, number, input);
        games_before += parts[i].games;
        ++input.parts;
    }
    return true;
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

BatchInput read_batch_input(const std::string& path, const GameChoice& choice, int readers,
                            std::size_t part_bytes) {
    BatchInput input;
    input.is_pgn = looks_like_pgn(path);
    if (input.is_pgn && read_games_in_parts(path, choice, readers, part_bytes, input)) {
        input.opened = true;
        return input;
    }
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
