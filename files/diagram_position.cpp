#include "files/diagram_position.h"

#include "core/arrow_shape.h"
#include "files/fen.h"
#include "files/position_fen.h"

#include <algorithm>

namespace {

// Whether a FEN's en passant square still fits the board: empty, behind the pawn that has
// just made the double step.
bool en_passant_fits(const chess::Position& p, int square) {
    if (!is_square(square)) return false;
    const int rank = rank_of(square);
    const int pawn = p.side == WHITE ? square - 8 : square + 8;
    return rank == (p.side == WHITE ? 6 : 3) && p.squares[square] == 0 &&
           p.squares[pawn] == (p.side == WHITE ? BLACK_PAWN : WHITE_PAWN);
}

} // namespace

chess::Position position_of_diagram(const Diagram& d) {
    chess::Position p;
    for (int square = 0; square < 64; ++square) {
        const int kind = d.squares[square];
        if (kind >= WHITE_KING && kind <= BLACK_PAWN)
            p.squares[square] = static_cast<std::int8_t>(kind);
    }
    p.side = fen_side(d);
    p.castling = chess::castling_from_placement(p);
    if (d.fen.known) {
        p.castling &= d.fen.castling;
        if (en_passant_fits(p, d.fen.en_passant)) p.en_passant = d.fen.en_passant;
        p.halfmove_clock = d.fen.halfmove_clock;
        p.fullmove_number = d.fen.fullmove_number;
    }
    return p;
}

void put_position_on_diagram(Diagram& d, const chess::Position& p, Side shown,
                             const std::vector<PgnArrow>& arrows,
                             const std::vector<PgnSquare>& squares) {
    for (int square = 0; square < 64; ++square) d.squares[square] = p.squares[square];
    d.side_to_move = shown;
    d.fen.known = true;
    d.fen.side = p.side;
    d.fen.castling = p.castling;
    d.fen.en_passant = en_passant_fits(p, p.en_passant) ? p.en_passant : NO_SQUARE;
    d.fen.halfmove_clock = p.halfmove_clock;
    d.fen.fullmove_number = p.fullmove_number;
    // What the diagram says without the state needs no state: a FEN of the start position
    // gives the same diagram as the start position.
    Diagram plain = d;
    plain.fen = FenState{};
    if (position_of_diagram(plain) == p && p.halfmove_clock == 0 && p.fullmove_number == 1 &&
        p.en_passant == NO_SQUARE)
        d.fen = FenState{};

    // The arrows the diagram file's list holds come first, then any other, each as the
    // comment gave it.
    d.arrows.clear();
    for (int pass = 0; pass < 2; ++pass)
        for (const PgnArrow& a : arrows) {
            if (static_cast<int>(d.arrows.size()) >= MAX_ARROWS - 1) break;
            const bool drawable =
                arrow_shape(file_of(a.to) - file_of(a.from), rank_of(a.to) - rank_of(a.from), 1)
                    .kind != ArrowShape::NONE;
            if (drawable == (pass == 0)) d.arrows.push_back({a.from, a.to, a.colour, std::nullopt});
        }
    d.highlights.clear();
    for (const PgnSquare& s : squares)
        if (highlight_at(d, s.square) != s.colour) d = toggled_highlight(d, s.square, s.colour);
}

std::string fen_fields(const Diagram& d) {
    return fen_fields(position_of_diagram(d));
}

std::string fen_fields(const chess::Position& p) {
    static constexpr const char CASTLING_LETTERS[] = "KQkq"; // in the order of the Castling bits
    std::string fields = p.side == WHITE ? "w " : "b ";
    const std::size_t before = fields.size();
    for (int i = 0; i < 4; ++i)
        if (p.castling & (1 << i)) fields += CASTLING_LETTERS[i];
    if (fields.size() == before) fields += '-';
    fields += ' ';
    if (p.en_passant == NO_SQUARE) {
        fields += '-';
    } else {
        fields += static_cast<char>('a' + file_of(p.en_passant));
        fields += static_cast<char>('0' + rank_of(p.en_passant));
    }
    return fields + ' ' + std::to_string(p.halfmove_clock) + ' ' +
           std::to_string(p.fullmove_number);
}

std::string diagram_fen(const Diagram& d) {
    return fen_placement(d.squares) + ' ' + fen_fields(d);
}

std::string diagram_pgn(const Diagram& d) {
    std::string pgn = "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
                      "[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"" +
                      diagram_fen(d) + "\"]\n\n";
    std::string comment;
    std::string arrows, squares;
    for (const Arrow& a : d.arrows) {
        if (!is_square(a.from) || !is_square(a.to)) continue;
        // The default arrow has no letter of its own, and goes without one, so that pasting
        // the game back gives the same arrow.
        arrows += arrows.empty() ? "" : ",";
        if (a.colour != MarkColour::DEFAULT)
            arrows += MARK_COLOUR_LETTERS[static_cast<int>(a.colour)];
        arrows += square_name(a.from) + square_name(a.to);
    }
    for (const Highlight& h : d.highlights) {
        squares += squares.empty() ? "" : ",";
        squares += MARK_COLOUR_LETTERS[static_cast<int>(h.colour)];
        squares += square_name(h.square);
    }
    if (!arrows.empty()) comment += "[%cal " + arrows + "]";
    if (!squares.empty()) comment += "[%csl " + squares + "]";
    if (!comment.empty()) pgn += "{" + comment + "} ";
    return pgn + "*\n";
}
