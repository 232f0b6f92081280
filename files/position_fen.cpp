#include "files/position_fen.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr const char FEN_LETTERS[] = " KQRBNPkqrbnp"; // index = piece kind
constexpr const char CASTLING_LETTERS[] = "KQkq";     // in the order of the Castling bits

struct Field {
    std::string text;
    std::size_t at;
};

std::vector<Field> split_fields(const std::string& text) {
    std::vector<Field> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        fields.push_back({text.substr(start, i - start), start});
    }
    return fields;
}

PositionReading failure(std::size_t at, const std::string& error) {
    PositionReading reading;
    reading.at = at;
    reading.error = error;
    return reading;
}

bool read_placement(const Field& field, chess::Position& position, PositionReading& fail) {
    int rank = 8, file = 0;
    for (std::size_t i = 0; i < field.text.size(); ++i) {
        const char c = field.text[i];
        const std::size_t at = field.at + i;
        const char* letter = c && c != ' ' ? std::strchr(FEN_LETTERS, c) : nullptr;
        if (c == '/' && file == 8 && rank > 1) {
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8' && file + (c - '0') <= 8) {
            file += c - '0';
        } else if (letter && file < 8) {
            position.squares[chess::square_at(file++, rank)] =
                static_cast<std::int8_t>(letter - FEN_LETTERS);
        } else {
            fail = failure(at, "rank " + std::to_string(rank) + ": '" + std::string(1, c) +
                                   "' does not fit here");
            return false;
        }
    }
    if (rank != 1 || file != 8) {
        fail = failure(field.at + field.text.size(), "the placement has fewer than 64 squares");
        return false;
    }
    return true;
}

bool read_number(const std::string& s, int low, int& value) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(s);
    return value >= low;
}

} // namespace

PositionReading read_position_fen(const std::string& text) {
    const std::vector<Field> fields = split_fields(text);
    if (fields.empty()) return failure(0, "the FEN is empty");
    if (fields.size() > 6) return failure(fields[6].at, "more than the 6 fields of a FEN record");
    PositionReading reading;
    chess::Position& p = reading.position;
    if (!read_placement(fields[0], p, reading)) return reading;
    p.castling = chess::castling_from_placement(p);
    if (fields.size() > 1) {
        const std::string& side = fields[1].text;
        if (side != "w" && side != "b")
            return failure(fields[1].at, "the side to move must be w or b");
        p.side = side == "w" ? chess::WHITE : chess::BLACK;
        reading.side_given = true;
    }
    if (fields.size() > 2) {
        const std::string& castling = fields[2].text;
        p.castling = 0;
        if (castling != "-")
            for (std::size_t i = 0; i < castling.size(); ++i) {
                const char* letter =
                    castling[i] ? std::strchr(CASTLING_LETTERS, castling[i]) : nullptr;
                const int bit = letter ? 1 << (letter - CASTLING_LETTERS) : 0;
                if (!bit || (p.castling & bit))
                    return failure(fields[2].at + i,
                                   "castling must be - or letters of KQkq, each at most once");
                p.castling |= bit;
            }
        // A right without its king and rook at home could not be used; drop it.
        p.castling &= chess::castling_from_placement(p);
    }
    if (fields.size() > 3) {
        const std::string& ep = fields[3].text;
        const int rank = p.side == chess::WHITE ? 6 : 3;
        if (ep == "-") {
            p.en_passant = chess::NO_SQUARE;
        } else if (ep.size() == 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] - '0' == rank) {
            p.en_passant = chess::square_at(ep[0] - 'a', rank);
        } else {
            return failure(fields[3].at, "the en passant square must be - or a square on rank " +
                                             std::to_string(rank));
        }
    }
    if (fields.size() > 4 && !read_number(fields[4].text, 0, p.halfmove_clock))
        return failure(fields[4].at, "the halfmove clock must be a number");
    if (fields.size() > 5 && !read_number(fields[5].text, 1, p.fullmove_number))
        return failure(fields[5].at, "the move number must be a number from 1");
    reading.ok = true;
    return reading;
}

std::string write_position_fen(const chess::Position& p) {
    std::string fen;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int kind = p.squares[chess::square_at(file, rank)];
            if (!kind) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += FEN_LETTERS[kind];
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank > 1) fen += '/';
    }
    fen += p.side == chess::WHITE ? " w " : " b ";
    const std::size_t before = fen.size();
    for (int i = 0; i < 4; ++i)
        if (p.castling & (1 << i)) fen += CASTLING_LETTERS[i];
    if (fen.size() == before) fen += '-';
    // Name the en passant square only when a pawn can take there, as most programs do.
    bool ep_capture = false;
    if (p.en_passant != chess::NO_SQUARE) {
        chess::MoveList moves;
        chess::legal_moves(p, moves);
        for (const chess::Move& m : moves)
            ep_capture |= m.to == p.en_passant && chess::type_of(p.squares[m.from]) == WHITE_PAWN;
    }
    if (ep_capture) {
        fen += ' ';
        fen += static_cast<char>('a' + chess::file_of(p.en_passant));
        fen += static_cast<char>('0' + chess::rank_of(p.en_passant));
    } else {
        fen += " -";
    }
    fen += ' ' + std::to_string(p.halfmove_clock) + ' ' + std::to_string(p.fullmove_number);
    return fen;
}
