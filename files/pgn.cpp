#include "files/pgn.h"

#include "files/position_fen.h"
#include "files/san.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <sstream>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;
// What is kept of over-long pieces; the rest is read past.
constexpr std::size_t MAX_TAG_NAME = 64;
constexpr std::size_t MAX_TAG_VALUE = 255;
constexpr std::size_t MAX_TAGS = 100;
// The most tags of one header held to tell a repeated tag from the start of the next game.
constexpr std::size_t MAX_HEADER_RUN = 1000;
constexpr std::size_t MAX_SYMBOL = 32;
constexpr std::size_t MAX_COMMAND = 1024; // a "[%...]" command inside a comment
constexpr std::size_t MAX_CAPTION = 500;  // the text of a diagram mark's comment
constexpr int MAX_ARROWS_PER_PLY = MAX_ARROWS;
// "--" and "Z0" stand for a move not made, which no position follows from.
constexpr const char NULL_MOVE[] = "null moves are not supported";

// Character classes of the movetext, the same in every locale (a desktop sets one whose letters
// may include bytes beyond ASCII).
enum : unsigned char {
    CLASS_SPACE = 1,
    CLASS_ALNUM = 2,
    CLASS_SYMBOL = 4,
    CLASS_DIGIT = 8,
    CLASS_MARK = 16, // may end a game or change its depth; "-" as every result holds one
};
constexpr char MARKS[] = "{;()*[%-";
struct CharClasses {
    unsigned char of[256];
    constexpr CharClasses() : of() {
        for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[c] = CLASS_SPACE;
        for (int c = '0'; c <= '9'; ++c) of[c] = CLASS_ALNUM | CLASS_SYMBOL | CLASS_DIGIT;
        for (int c = 'a'; c <= 'z'; ++c) of[c] = CLASS_ALNUM | CLASS_SYMBOL;
        for (int c = 'A'; c <= 'Z'; ++c) of[c] = CLASS_ALNUM | CLASS_SYMBOL;
        for (int c : {'_', '+', '#', '=', ':', '-', '/'}) of[c] = CLASS_SYMBOL;
        for (const char* m = MARKS; *m; ++m) of[static_cast<unsigned char>(*m)] |= CLASS_MARK;
    }
};
constexpr CharClasses char_classes;

bool has_class(int c, unsigned char classes) {
    return c >= 0 && (char_classes.of[c] & classes) != 0;
}

bool is_symbol_char(int c) {
    return has_class(c, CLASS_SYMBOL);
}

// Finds the marks of a stretch of bytes, sixteen at a time where SSE2 is there; the marks of
// the last sixteen bytes looked at are kept, so finding the next costs no new look.
class MarkFinder {
  public:
    MarkFinder(const unsigned char* bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    // The first mark at or after `from`, or the end.
    std::size_t next(std::size_t from) {
#if defined(__SSE2__)
        while (from + 16 <= end_) {
            if (from < block_ || from >= block_ + 16) {
                block_ = from;
                bits_ = marks_of(bytes_ + from);
            }
            if (const unsigned rest = bits_ >> (from - block_)) return from + __builtin_ctz(rest);
            from = block_ + 16;
        }
#endif
        while (from < end_ && !(char_classes.of[bytes_[from]] & CLASS_MARK)) ++from;
        return from;
    }

  private:
#if defined(__SSE2__)
    static unsigned marks_of(const unsigned char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        auto is = [v](std::size_t i) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(MARKS[i])); };
        static_assert(sizeof MARKS == 9, "eight marks");
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(is(0), is(1)), _mm_or_si128(is(2), is(3))),
                         _mm_or_si128(_mm_or_si128(is(4), is(5)), _mm_or_si128(is(6), is(7))));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }
#endif
    const unsigned char* bytes_;
    std::size_t end_;
    std::size_t block_ = static_cast<std::size_t>(-1) / 2; // none yet
    unsigned bits_ = 0;
};

std::size_t find_mark(const unsigned char* bytes, std::size_t from, std::size_t to) {
    return MarkFinder(bytes, to).next(from);
}

// The first byte of [p, end) that is one of the three, or end.
const char* find_any_of(const char* p, const char* end, char a, char b, char c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(mask);
    }
#endif
    while (p < end && *p != a && *p != b && *p != c) ++p;
    return p;
}

bool is_result(std::string_view s) {
    return s == "1-0" || s == "0-1" || s == "1/2-1/2";
}

bool all_digits(const std::string& s) {
    for (char c : s)
        if (!has_class(static_cast<unsigned char>(c), CLASS_DIGIT)) return false;
    return true;
}

// As ==, the first bytes compared before the call.
bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a.compare(b) == 0));
}

bool is_square(const char* s) {
    return s[0] >= 'a' && s[0] <= 'h' && s[1] >= '1' && s[1] <= '8';
}
int square_of(const char* s) {
    return chess::square_at(s[0] - 'a', s[1] - '0');
}

} // namespace

std::string PgnGame::tag(const std::string& name) const {
    for (const auto& t : tags)
        if (t.first == name) return t.second;
    return "";
}

chess::Position PgnGame::position_after(int ply) const {
    chess::Position position = start;
    for (int i = 0; i < ply && i < plies(); ++i) position = chess::after(position, moves[i]);
    return position;
}

chess::Position PgnGame::shown_position(int ply) const {
    return ::shown_position(position_after(ply));
}

chess::Position shown_position(chess::Position position) {
    bool capture = false;
    if (position.en_passant != chess::NO_SQUARE) {
        chess::MoveList moves;
        chess::legal_moves(position, moves);
        for (const chess::Move& m : moves)
            capture |= m.to == position.en_passant &&
                       chess::type_of(position.squares[m.from]) == WHITE_PAWN;
    }
    if (!capture) position.en_passant = chess::NO_SQUARE;
    return position;
}

std::vector<PgnArrow> PgnGame::arrows_at(int ply) const {
    std::vector<PgnArrow> found;
    for (const PgnArrow& arrow : arrows)
        if (arrow.ply == ply) found.push_back(arrow);
    return found;
}

std::vector<PgnSquare> PgnGame::squares_at(int ply) const {
    std::vector<PgnSquare> found;
    for (const PgnSquare& s : squares) {
        if (s.ply != ply) continue;
        bool repeated = false;
        for (PgnSquare& earlier : found)
            if (earlier.square == s.square) {
                earlier.colour = s.colour;
                repeated = true;
            }
        if (!repeated) found.push_back(s);
    }
    return found;
}

std::vector<std::string> PgnGame::san_after(int ply) const {
    std::vector<std::string> sans;
    chess::Position position = position_after(ply);
    for (int i = ply < 0 ? 0 : ply; i < plies(); ++i) {
        sans.push_back(write_san(position, moves[i]));
        position = chess::after(position, moves[i]);
    }
    return sans;
}

std::string PgnGame::move_number(int index) const {
    const int half = index + (start.side == chess::BLACK ? 1 : 0);
    return std::to_string(start.fullmove_number + half / 2) + (half % 2 ? "..." : ".");
}

PgnReader::PgnReader(std::istream& in) : in_(in), buffer_(BUFFER_SIZE) {}

int PgnReader::refill() {
    if (!in_) return -1;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    pos_ = 0;
    taken_ += end_;
    if (end_ == 0) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
}

int PgnReader::get() {
    const int c = peek();
    if (c >= 0) {
        ++pos_;
        line_start_ = c == '\n';
    }
    return c;
}

void PgnReader::skip_line() {
    for (int c = get(); c >= 0 && c != '\n'; c = get()) {
    }
}

template <typename More>
void PgnReader::pass_while(More more, std::string& kept, std::size_t limit) {
    while (peek() >= 0) {
        std::size_t i = pos_;
        while (i < end_ && more(static_cast<unsigned char>(buffer_[i]))) ++i;
        if (i == pos_) return;
        if (kept.size() < limit)
            kept.append(&buffer_[pos_], std::min(i - pos_, limit - kept.size()));
        line_start_ = buffer_[i - 1] == '\n';
        pos_ = i;
        if (i < end_) return;
    }
}

// The whole tag read from the buffer, as the byte-wise reading below reads it, when its line
// ends there and its value holds no escape; false, with nothing read, when not.
bool PgnReader::read_tag_in_buffer(std::string_view& name, std::string_view& value) {
    const char* p = buffer_.data() + pos_;
    const char* const end = buffer_.data() + end_;
    auto blanks = [&] {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
    };
    auto kept = [](const char* from, const char* to, std::size_t limit) {
        return std::string_view(from, std::min(static_cast<std::size_t>(to - from), limit));
    };
    blanks();
    const char* from = p;
    while (p < end && is_symbol_char(static_cast<unsigned char>(*p))) ++p;
    const std::string_view read_name = kept(from, p, MAX_TAG_NAME);
    blanks();
    std::string_view read_value;
    if (p < end && *p == '"') {
        from = ++p;
        p = find_any_of(p, end, '"', '\n', '\\');
        if (p == end || *p == '\\') return false;
        read_value = kept(from, p, MAX_TAG_VALUE);
        if (*p++ == '\n') {
            name = read_name;
            value = read_value;
            pos_ = static_cast<std::size_t>(p - buffer_.data());
            line_start_ = true;
            return true;
        }
    }
    while (p < end && *p != ']' && *p != '\n') ++p;
    if (p == end) return false;
    if (*p == ']') ++p;
    name = read_name;
    value = read_value;
    pos_ = static_cast<std::size_t>(p - buffer_.data());
    line_start_ = false; // the last byte read is the "[" or one of the tag's, never a line end
    return true;
}

// After the "[": the name, the quoted value (with \" and \\ escapes), up to the "]". A tag
// that never closes ends with its line. The name and value are views into the buffer or into
// tag_name_ and tag_value_, until the next read.
void PgnReader::read_tag(std::string_view& name_read, std::string_view& value_read) {
    if (read_tag_in_buffer(name_read, value_read)) return;
    std::string& name = tag_name_;
    std::string& value = tag_value_;
    name.clear();
    value.clear();
    name_read = value_read = {};
    int c;
    bool line_ended = false; // in the value
    while ((c = peek()) == ' ' || c == '\t') get();
    pass_while(is_symbol_char, name, MAX_TAG_NAME);
    while ((c = peek()) == ' ' || c == '\t') get();
    if (peek() == '"') {
        get();
        auto plain = [](int b) { return b != '"' && b != '\n' && b != '\\'; };
        while (true) {
            pass_while(plain, value, MAX_TAG_VALUE);
            c = get();
            if (c < 0 || c == '"') break;
            line_ended = c == '\n';
            if (line_ended) break;
            if (peek() == '"' || peek() == '\\') c = get(); // c was the backslash
            if (value.size() < MAX_TAG_VALUE) value += static_cast<char>(c);
        }
    }
    name_read = name;
    value_read = value;
    if (line_ended) return;
    std::string none;
    pass_while([](int b) { return b != ']' && b != '\n'; }, none, 0);
    if (peek() == ']') get();
}

void PgnReader::read_symbol(std::string& symbol) {
    int c;
    while ((c = peek()) >= 0 && is_symbol_char(c)) {
        get();
        if (symbol.size() < MAX_SYMBOL) symbol += static_cast<char>(c);
    }
}

// A "[#]" diagram mark, a "[%cal ...]" arrow list or a "[%csl ...]" square list, for the position
// after the moves so far; true for a diagram mark.
bool PgnReader::note_comment_command(const std::string& command, PgnGame& game) {
    const std::size_t i = command.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    const int ply = game.plies();
    if (command[i] == '#' && command.find_first_not_of(" \t\r\n", i + 1) == std::string::npos) {
        if (game.diagram_plies.empty() || game.diagram_plies.back() != ply) {
            game.diagram_plies.push_back(ply);
            game.diagram_captions.emplace_back();
        }
        return true;
    }
    const bool arrows = command.compare(i, 4, "%cal") == 0;
    if (!arrows && command.compare(i, 4, "%csl") != 0) return false;
    int count = 0;
    if (arrows)
        for (auto it = game.arrows.rbegin(); it != game.arrows.rend() && it->ply == ply; ++it)
            ++count;
    else
        for (auto it = game.squares.rbegin(); it != game.squares.rend() && it->ply == ply; ++it)
            ++count;
    const std::size_t length = arrows ? 4 : 2; // squares after the colour letter
    std::size_t p = i + 4;
    while (p < command.size()) {
        const std::size_t start = command.find_first_not_of(" ,\t\r\n", p);
        if (start == std::string::npos) break;
        std::size_t stop = command.find_first_of(" ,\t\r\n", start);
        if (stop == std::string::npos) stop = command.size();
        const std::string item = command.substr(start, stop - start);
        p = stop;
        // "Ge2e4" or "Gd4": a colour letter and the squares; an arrow may leave the letter out,
        // and one of a letter that names no colour is kept in the default colour.
        const MarkColour colour = mark_colour_of_letter(item.empty() ? ' ' : item[0]);
        const char* squares =
            item.size() == length + 1 && std::isalpha(static_cast<unsigned char>(item[0]))
                ? item.c_str() + 1
            : arrows && item.size() == length ? item.c_str()
                                              : nullptr;
        if (!squares || !is_square(squares)) continue;
        if (arrows) {
            if (is_square(squares + 2) && count < MAX_ARROWS_PER_PLY &&
                square_of(squares) != square_of(squares + 2)) {
                game.arrows.push_back({ply, square_of(squares), square_of(squares + 2), colour});
                ++count;
            }
        } else if (count < 64 && colour != MarkColour::DEFAULT) {
            game.squares.push_back({ply, square_of(squares), colour});
            ++count;
        }
    }
    return false;
}

// Reads a comment up to its end character, looking only at the bracketed commands in it;
// `depth` > 0 means it belongs to a variation and is passed over. Its text as written goes to
// `kept` when that is given.
void PgnReader::read_comment(int end, PgnGame& game, int depth, std::string* kept) {
    if (depth > 0 && !kept) return pass_to(static_cast<char>(end));
    std::string command, text;
    bool in_command = false;
    bool marks_diagram = false;
    for (int c = get(); c >= 0 && c != end; c = get()) {
        if (kept && kept->size() < MAX_COMMENT_BYTES) *kept += static_cast<char>(c);
        if (depth > 0) continue;
        if (c == '[') {
            in_command = true;
            command.clear();
        } else if (in_command && c == ']') {
            marks_diagram = note_comment_command(command, game) || marks_diagram;
            in_command = false;
        } else if (in_command) {
            if (command.size() < MAX_COMMAND) command += static_cast<char>(c);
        } else if (text.size() < MAX_CAPTION) {
            // The words outside the commands, their spacing made single.
            const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (!space)
                text += static_cast<char>(c);
            else if (!text.empty() && text.back() != ' ')
                text += ' ';
        }
    }
    // A comment that marks a diagram is its caption.
    if (marks_diagram && !text.empty()) {
        if (text.back() == ' ') text.pop_back();
        game.diagram_captions.back() = text;
    }
}

void PgnReader::keep_item(PgnGame& game, MovetextItem::Kind kind, std::string text, int depth,
                          int ply) {
    if (!keeping_ || game.movetext_cut) return;
    movetext_bytes_ += text.size() + sizeof(MovetextItem);
    if (movetext_bytes_ > MAX_MOVETEXT_BYTES) {
        game.movetext_cut = true;
        return;
    }
    game.movetext.push_back({kind, std::move(text), depth, ply});
}

bool PgnReader::next(PgnGame& game, bool with_moves) {
    game.tags.clear();
    game.movetext.clear();
    game.movetext_cut = false;
    keeping_ = keep_movetext_ && with_moves;
    movetext_bytes_ = 0;
    game.moves.clear();
    game.diagram_plies.clear();
    game.diagram_captions.clear();
    game.arrows.clear();
    game.squares.clear();
    game.result = "*";
    game.number = ++games_;
    chess::Position position;
    bool seen = false, in_moves = false;
    bool passing = false; // the moves are not wanted, or a bad one ended them
    int depth = 0;
    int newlines_since_tag = 0;
    auto clear_header = [&] {
        game.tags.clear();
        game.error.clear();
        game.start = position = chess::start_position();
        passing = !with_moves;
    };
    clear_header();
    auto find_tag = [&](std::string_view name) {
        return std::find_if(game.tags.begin(), game.tags.end(),
                            [&](const auto& t) { return same_text(t.first, name); });
    };
    // `same` is the game's tag of that name, or the end.
    auto add_found_tag = [&](auto same, std::string_view name, std::string_view value) {
        seen = true;
        newlines_since_tag = 0;
        if (same != game.tags.end())
            same->second = value;
        else if (game.tags.size() < MAX_TAGS)
            game.tags.emplace_back(name, value);
        if (name != "FEN") return;
        // A later FEN tag of the same header takes the place of the earlier one.
        game.start = position = chess::start_position();
        game.error.clear();
        passing = !with_moves;
        const PositionReading reading = read_position_fen(std::string(value));
        if (reading.ok) {
            game.start = position = reading.position;
        } else {
            game.error = "game " + std::to_string(game.number) + ": the FEN tag: " + reading.error;
            passing = true;
        }
    };
    auto add_tag = [&](std::string_view name, std::string_view value) {
        add_found_tag(find_tag(name), name, value);
    };
    if (!ready_.empty()) {
        for (const auto& tag : ready_.front()) add_tag(tag.first, tag.second);
        ready_.pop_front();
        return true;
    }
    // Every tag of the header as it came, repeats too: a header that a repeated tag only
    // seemed to end is one game's when movetext follows it, its later values winning. Without
    // movetext (the file ends, or a blank line and a tag come next) it was a run of games of
    // tags alone, each repeated tag starting the next. Until a tag repeats or one is dropped
    // (more than a game keeps), the run is the game's tags, and only counted.
    std::vector<std::pair<std::string, std::string>> run;
    std::size_t run_size = 0;
    bool run_held = false;
    bool repeats = false;
    auto split_run = [&] {
        if (!repeats) return;
        std::deque<std::vector<std::pair<std::string, std::string>>> games(1);
        for (auto& tag : run) {
            for (const auto& t : games.back())
                if (t.first == tag.first) {
                    games.emplace_back();
                    break;
                }
            games.back().push_back(std::move(tag));
        }
        clear_header();
        for (const auto& tag : games.front()) add_tag(tag.first, tag.second);
        games.pop_front();
        ready_.insert(ready_.begin(), games.begin(), games.end());
    };
    if (pending_tag_) {
        pending_tag_ = false;
        add_tag(pending_name_, pending_value_);
        run_size = 1;
    }
    std::string symbol;
    bool after_en_passant = false;
    bool nag_next = false; // a "$" came just before
    for (int c = peek(); c >= 0; c = peek()) {
        // Passing over moves, only the marks and results count.
        if (in_moves && passing) {
            if (keeping_)
                pass_plain_movetext();
            else
                pass_movetext(depth);
            if ((c = peek()) < 0) break;
        }
        if (c == '%' && line_start_) {
            skip_line();
            continue;
        }
        if (c == '[') {
            if (in_moves) break; // the next game's tags
            get();
            std::string_view name, value;
            read_tag(name, value);
            if (name.empty()) continue;
            // A tag repeated in one header is that game's, the later value winning; after a
            // blank line it starts the next game, the one before having had no movetext.
            const auto same = find_tag(name);
            const bool repeated = same != game.tags.end();
            if ((repeated && newlines_since_tag >= 2) || run_size >= MAX_HEADER_RUN) {
                split_run();
                pending_tag_ = true;
                pending_name_ = name;
                pending_value_ = value;
                return true;
            }
            repeats |= repeated;
            if (!run_held && (repeated || game.tags.size() >= MAX_TAGS)) {
                run.assign(game.tags.begin(), game.tags.end());
                run_held = true;
            }
            if (run_held) run.emplace_back(name, value);
            ++run_size;
            add_found_tag(same, name, value);
            continue;
        }
        get();
        if (c == '\n' && !in_moves) ++newlines_since_tag;
        // Bytes beyond ASCII (a byte-order mark, say) are no movetext.
        if (has_class(c, CLASS_SPACE) || c >= 0x80) continue;
        in_moves = seen = true;
        auto where = [&] {
            return "game " + std::to_string(game.number) + ", move " +
                   game.move_number(game.plies()) + " " + symbol + ": ";
        };
        if (c == '{' || c == ';') {
            std::string text;
            read_comment(c == '{' ? '}' : '\n', game, depth > 0 || passing ? 1 : 0,
                         keeping_ ? &text : nullptr);
            keep_item(game, MovetextItem::COMMENT, std::move(text), depth, game.plies());
        } else if (c == '(') {
            ++depth;
            keep_item(game, MovetextItem::VARIATION_START, "", depth, game.plies());
        } else if (c == ')') {
            if (depth > 0) keep_item(game, MovetextItem::VARIATION_END, "", depth, game.plies());
            if (depth > 0) --depth;
        } else if (keeping_ && (c == '!' || c == '?')) {
            std::string nag(1, static_cast<char>(c));
            while ((peek() == '!' || peek() == '?') && nag.size() < MAX_SYMBOL)
                nag += static_cast<char>(get());
            keep_item(game, MovetextItem::NAG, std::move(nag), depth, game.plies());
        } else if (c == '$') {
            // Its number is read next as a symbol of digits, and kept as a NAG when it is one.
            nag_next = std::isdigit(peek()) != 0;
            continue;
        } else if (c == '*') {
            if (depth == 0) break;
        } else if (c == '-' && peek() == '-') {
            get();
            keep_item(game, MovetextItem::MOVE, "--", depth, depth > 0 ? game.plies() : -1);
            if (depth > 0 || passing) continue;
            symbol = "--";
            game.error = where() + NULL_MOVE;
            passing = true;
        } else if (has_class(c, CLASS_ALNUM)) {
            symbol.assign(1, static_cast<char>(c));
            read_symbol(symbol);
            const bool nag = nag_next;
            nag_next = false;
            if (all_digits(symbol)) {
                if (nag) keep_item(game, MovetextItem::NAG, "$" + symbol, depth, game.plies());
                continue;
            }
            if (depth > 0) {
                keep_item(game, MovetextItem::MOVE, symbol, depth, game.plies());
                continue;
            }
            if (is_result(symbol)) {
                game.result = symbol;
                break;
            }
            // "exd6 e.p." reads as the symbols "e" and "p", which are no moves of their own.
            if (after_en_passant && (symbol == "e" || symbol == "p" || symbol == "ep")) continue;
            if (passing) {
                keep_item(game, MovetextItem::MOVE, symbol, 0, -1);
                continue;
            }
            if (symbol == "Z0") {
                game.error = where() + NULL_MOVE;
                keep_item(game, MovetextItem::MOVE, symbol, 0, -1);
                passing = true;
                continue;
            }
            if (game.plies() >= MAX_PLIES) {
                game.error = where() + "more than " + std::to_string(MAX_PLIES) + " half-moves";
                keep_item(game, MovetextItem::MOVE, symbol, 0, -1);
                passing = true;
                continue;
            }
            const SanReading san = read_san(position, symbol);
            if (!san.ok) {
                game.error = where() + san.error;
                keep_item(game, MovetextItem::MOVE, symbol, 0, -1);
                passing = true;
                continue;
            }
            if (keeping_)
                keep_item(game, MovetextItem::MOVE, write_san(position, san.move), 0,
                          game.plies() + 1);
            game.moves.push_back(san.move);
            after_en_passant = chess::type_of(position.squares[san.move.from]) == WHITE_PAWN &&
                               san.move.to == position.en_passant;
            position = chess::after(position, san.move);
        }
        // "$12" NAGs lose their number as a symbol of digits; ".", "!", "?" and any other
        // character are passed over.
    }
    if (!in_moves) split_run();
    if (!seen) --games_;
    return seen;
}

bool read_pgn_text(const std::string& text, PgnGame& game) {
    std::istringstream in(text);
    PgnReader reader(in);
    return reader.next(game);
}

void PgnReader::pass_to(char end) {
    while (peek() >= 0) {
        const char* from = buffer_.data() + pos_;
        if (const void* hit = std::memchr(from, end, end_ - pos_)) {
            pos_ += static_cast<std::size_t>(static_cast<const char*>(hit) - from) + 1;
            line_start_ = end == '\n';
            return;
        }
        pos_ = end_;
        line_start_ = buffer_[end_ - 1] == '\n';
    }
}

// Moves over movetext that can neither end the game nor change its depth: blanks, move numbers,
// punctuation and symbols without a "-", which are no results. It stops at the next mark, or at
// the start of the symbol holding a "-" or running on into the next buffer, for next() to read.
// Symbols start no earlier than where it began, as next() reads them.
void PgnReader::pass_plain_movetext() {
    while (peek() >= 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
        const std::size_t mark = find_mark(bytes, pos_, end_);
        std::size_t stop = mark;
        if (mark == end_ || bytes[mark] == '-')
            while (stop > pos_ && is_symbol_char(bytes[stop - 1])) --stop;
        if (stop > pos_) {
            line_start_ = bytes[stop - 1] == '\n';
            pos_ = stop;
        }
        if (pos_ < end_) return;
    }
}

void PgnReader::pass_to_in_buffer(std::size_t to) {
    if (to <= pos_) return;
    line_start_ = buffer_[to - 1] == '\n';
    pos_ = to;
}

// Passes over movetext whose moves are not wanted, in the buffer, up to what may end the game: a
// "[", a "*" or a result in the main line. Comments, "%" lines, brackets of variations and
// symbols that are no results are passed here; a piece that runs on into the next buffer is left
// at its start for next() to read, as it reads it.
void PgnReader::pass_movetext(int& depth) {
    while (peek() >= 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
        std::size_t at = pos_; // where next() would read its next piece
        MarkFinder marks(bytes, end_);
        while (true) {
            const std::size_t mark = marks.next(at);
            if (mark == end_) {
                std::size_t stop = end_;
                while (stop > at && is_symbol_char(bytes[stop - 1])) --stop;
                pass_to_in_buffer(stop);
                break;
            }
            const unsigned char c = bytes[mark];
            if (c == '(' || c == ')') {
                depth += c == '(' ? 1 : depth > 0 ? -1 : 0;
                at = mark + 1;
                continue;
            }
            if (c == '[' || (c == '*' && depth == 0)) return pass_to_in_buffer(mark);
            if (c == '*') {
                at = mark + 1;
                continue;
            }
            const bool line_start = mark > pos_ ? bytes[mark - 1] == '\n' : line_start_;
            if (c == '{' || c == ';' || (c == '%' && line_start)) {
                const void* hit =
                    std::memchr(bytes + mark + 1, c == '{' ? '}' : '\n', end_ - mark - 1);
                if (!hit) return pass_to_in_buffer(mark);
                at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes) + 1;
                continue;
            }
            if (c == '%') {
                at = mark + 1;
                continue;
            }
            // A "-": the symbol around it starts at the first letter or digit of its run, the
            // signs before that each passed alone.
            std::size_t first = mark;
            while (first > at && is_symbol_char(bytes[first - 1])) --first;
            std::size_t last = mark + 1;
            while (last < end_ && is_symbol_char(bytes[last])) ++last;
            if (last == end_) return pass_to_in_buffer(first);
            while (first < last && !has_class(bytes[first], CLASS_ALNUM)) ++first;
            if (depth == 0 && first < last &&
                is_result({reinterpret_cast<const char*>(bytes) + first, last - first}))
                return pass_to_in_buffer(first);
            at = last;
        }
        if (pos_ < end_) return;
    }
}

bool read_pgn_game(std::istream& in, int number, PgnGame& game) {
    PgnReader reader(in);
    for (int n = 1; n < number; ++n)
        if (!reader.next(game, false)) return false;
    return number >= 1 && reader.next(game);
}

int ply_after_move(const PgnGame& game, int move, bool black) {
    const long index = (long(move) - game.start.fullmove_number) * 2 + (black ? 1 : 0) -
                       (game.start.side == chess::BLACK ? 1 : 0);
    return index >= 0 && index < game.plies() ? int(index + 1) : -1;
}
