// Games in PGN, as real-world files hold them: several games, tag pairs (with FEN and SetUp),
// comments, variations, NAGs, suffixes and results. The reader keeps one game at a time and
// never holds a whole comment or tag line, so a file of any size reads in bounded memory.
#pragma once

#include "core/chess.h"
#include "core/diagram.h"

#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An arrow of a "[%cal Ge2e4,Rd7d5]" comment, between chess squares.
struct PgnArrow {
    int ply;      // the position it stands with: after this many half-moves
    int from, to; // chess squares
    MarkColour colour;
};
// A square of a "[%csl Gd4,Rf7]" comment.
struct PgnSquare {
    int ply;
    int square;
    MarkColour colour;
};

// A piece of a game's movetext as it stands in the file, kept when the reader is asked to, for
// showing the whole game: its moves, comments, NAGs and the brackets of its variations.
struct MovetextItem {
    enum Kind { MOVE, COMMENT, NAG, VARIATION_START, VARIATION_END };
    Kind kind;
    std::string text; // a move's SAN, a comment's text, a NAG as "$14" or a suffix such as "!?"
    int depth;        // 0 in the main line, 1 in a variation of it, and so on
    // A good main-line move: the ply it leads to; any other item: the good main-line plies
    // before it; -1 for a main-line move after the game's first bad one.
    int ply;
};

struct PgnGame {
    int number = 0; // 1 for the first game of the file
    std::vector<std::pair<std::string, std::string>> tags;
    chess::Position start;          // the standard start, or the FEN tag's position
    std::vector<chess::Move> moves; // the main line up to its last good move
    std::vector<int> diagram_plies; // plies whose comment holds the diagram mark "[#]"
    // The text of each mark's comment, without its bracketed commands, one per diagram ply
    // (empty when the comment holds only the mark).
    std::vector<std::string> diagram_captions;
    std::vector<PgnArrow> arrows;
    std::vector<PgnSquare> squares;
    std::string result = "*";
    std::string error; // empty when the whole game was read
    // The movetext as written, only when the reader keeps it (PgnReader::keep_movetext).
    std::vector<MovetextItem> movetext;
    bool movetext_cut = false; // it held more than MAX_MOVETEXT_BYTES; the rest is not kept

    // The value of a tag, empty when the game has none.
    std::string tag(const std::string& name) const;
    int plies() const { return static_cast<int>(moves.size()); }
    // The position after the first `ply` half-moves (0 = the start), clamped to the game.
    chess::Position position_after(int ply) const;
    // The same as a diagram shows it (see shown_position below).
    chess::Position shown_position(int ply) const;
    // The arrows of the comments that stand with the position after `ply` half-moves.
    std::vector<PgnArrow> arrows_at(int ply) const;
    // The squares of the comments that stand with that position, the last colour for each.
    std::vector<PgnSquare> squares_at(int ply) const;
    // The SAN of every move after the first `ply` half-moves.
    std::vector<std::string> san_after(int ply) const;
    // The move number and "." or "..." of half-move `index` (0 = the first), as in "12..."
    std::string move_number(int index) const;
};

class PgnReader {
  public:
    explicit PgnReader(std::istream& in);
    // Reads the next game into `game`; false when the file holds no more. Without moves only
    // the tags are kept and the movetext is passed over.
    bool next(PgnGame& game, bool with_moves = true);
    // Whether next() also keeps each game's movetext, comments and variations included.
    void keep_movetext(bool keep) { keep_movetext_ = keep; }
    // The bytes of the stream read so far: those taken from it less those still in the buffer.
    std::uint64_t offset() const { return taken_ - (end_ - pos_); }
    // Whether nothing of the games to come has been read yet (no tag read ahead, no games of
    // tags alone waiting), so that a new reader started at offset() at a line's start reads the
    // games this one would.
    bool holds_nothing_ahead() const { return !pending_tag_ && ready_.empty(); }

    // Far more than any game played; a longer main line is an error, not a memory hog.
    static constexpr int MAX_PLIES = 100000;
    // What is kept of one game's movetext, and of one comment in it.
    static constexpr std::size_t MAX_MOVETEXT_BYTES = 16 << 20;
    static constexpr std::size_t MAX_COMMENT_BYTES = 64 << 10;

  private:
    int get();
    // The next byte, -1 at the end; refills the buffer when it is used up.
    int peek() { return pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_]) : refill(); }
    int refill();
    void skip_line();
    // Passes over everything up to and including the next `end` character.
    void pass_to(char end);
    void pass_plain_movetext();
    void pass_movetext(int& depth);
    // Moves to `to` in the buffer, if it is ahead.
    void pass_to_in_buffer(std::size_t to);
    // Passes the bytes for which more(c) holds, keeping the first of them in `kept` up to `limit`
    // bytes: the buffer is scanned in place, not a byte at a time through get().
    template <typename More> void pass_while(More more, std::string& kept, std::size_t limit);
    void read_tag(std::string_view& name, std::string_view& value);
    bool read_tag_in_buffer(std::string_view& name, std::string_view& value);
    void read_comment(int end, PgnGame& game, int depth, std::string* text);
    void read_symbol(std::string& symbol);
    bool note_comment_command(const std::string& command, PgnGame& game);
    // Appends an item to the game's movetext when it is kept and there is room.
    void keep_item(PgnGame& game, MovetextItem::Kind kind, std::string text, int depth, int ply);

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::uint64_t taken_ = 0; // bytes taken from the stream into the buffer
    bool line_start_ = true;
    int games_ = 0;
    // Games of tags alone, read ahead with a header they seemed part of.
    std::deque<std::vector<std::pair<std::string, std::string>>> ready_;
    bool keep_movetext_ = false;
    bool keeping_ = false; // keeping the current game's movetext
    std::size_t movetext_bytes_ = 0;
    // A tag read ahead that belongs to the next game.
    bool pending_tag_ = false;
    std::string pending_name_, pending_value_;
    std::string tag_name_, tag_value_; // a tag put together byte by byte
};

// The position as a diagram shows it: the en passant square kept only when a pawn can take
// there, as most programs write a game's positions.
chess::Position shown_position(chess::Position position);

// Reads game `number` (1 = the first) of a file, passing over the games before it without
// their moves; false when the file holds fewer games.
bool read_pgn_game(std::istream& in, int number, PgnGame& game);

// The ply after White's (or Black's) move `move` of the game, counted as the game numbers its
// moves; -1 when the game's good moves have no such move.
int ply_after_move(const PgnGame& game, int move, bool black);

// The first game of a text, as pasted; false when the text holds no game.
bool read_pgn_text(const std::string& text, PgnGame& game);
