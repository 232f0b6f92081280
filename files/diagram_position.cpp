#include "files/diagram_position.h"

#include "core/arrow_shape.h"
#include "core/board_geometry.h"
#include "files/position_fen.h"

chess::Position position_of_diagram(const Diagram& d) {
    chess::Position p;
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const int kind = kind_of(
                d.board[square_index(view_column(file, d.flipped), view_row(rank, d.flipped))]);
            if (kind >= WHITE_KING && kind <= BLACK_PAWN)
                p.squares[chess::square_at(file, rank)] = static_cast<std::int8_t>(kind);
        }
    p.side = d.side_to_move == BLACK_TO_MOVE ? chess::BLACK : chess::WHITE;
    p.castling = chess::castling_from_placement(p);
    return p;
}

void put_position_on_diagram(Diagram& d, const chess::Position& p, SideToMove side,
                             const std::vector<PgnArrow>& arrows) {
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const int c = view_column(file, d.flipped), r = view_row(rank, d.flipped);
            const int kind = p.squares[chess::square_at(file, rank)];
            d.board[square_index(c, r)] = kind ? code_for(kind, c, r) : empty_code(c, r);
        }
    d.side_to_move = side;
    d.arrow_count = 0;
    for (const PgnArrow& a : arrows) {
        if (d.arrow_count >= MAX_ARROWS - 1) break;
        const Arrow arrow = {
            square_centre_x(view_column(chess::file_of(a.from), d.flipped)),
            square_centre_y(view_row(chess::rank_of(a.from), d.flipped)),
            square_centre_x(view_column(chess::file_of(a.to), d.flipped)),
            square_centre_y(view_row(chess::rank_of(a.to), d.flipped)),
        };
        if (screen_arrow_case(arrow.x2 - arrow.x1, arrow.y2 - arrow.y1) != 0)
            d.arrows[d.arrow_count++] = arrow;
    }
}

std::string diagram_fen(const Diagram& d) {
    return write_position_fen(position_of_diagram(d));
}
