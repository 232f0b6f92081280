/*
 * Turns replayed chess games into one HTML page that needs nothing but itself to be stepped
 * through in a browser. add() makes three strings for a game: its data for the script, its section
 * with the final position drawn as SVG, and its entry in the list of games. page() then joins
 * these with the style sheet, the piece symbols and the script. The script rebuilds each position
 * from the start and the changed squares, and overwrites the SVG groups that the C++ code filled.
 * Class names, symbol ids, square characters, kind letters and the wording of descriptions thus
 * exist on both sides and must be changed together.
 */
#include "export/game_viewer.h"

#include "assets/piece_outlines.h"
#include "core/board_geometry.h"
#include "core/theme.h"
#include "export/vector/vector_drawing.h"
#include "files/game_replay.h"
#include "files/printable_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The page's own names for the symbols of the pieces: "vz" and the PieceKind.
constexpr const char* SYMBOL_PREFIX = "vz";
// Squares of the data: one character per chess square, a1 first.
constexpr const char SQUARE_CHARS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// 64 characters and the terminating zero. The script holds the same string as SQ and turns a
// character back into a square with indexOf, so neither the order nor the characters may differ.
static_assert(sizeof(SQUARE_CHARS) == 65, "one character per square");

// Every NAG with a symbol of its own, and the suffixes a move may carry in their place.
const struct {
    // The number after the dollar sign: 6 for "$6".
    int number;
    // Not unique: 22 and 23 share one, so only the number tells which side is meant. move_list
    // writes it into the page unescaped, so it must stay free of characters special to HTML.
    const char* symbol;
    // Goes unescaped into a double-quoted title attribute, so it must hold no quote, ampersand or
    // angle bracket.
    const char* meaning;
} NAGS[] = {
    {1, "!", "good move"},
    {2, "?", "mistake"},
    {3, "!!", "brilliant move"},
    {4, "??", "blunder"},
    {5, "!?", "interesting move"},
    {6, "?!", "dubious move"},
    {7, "\u25a1", "only move"},
    {10, "=", "equal position"},
    {13, "\u221e", "unclear position"},
    {14, "\u2a72", "White is slightly better"},
    {15, "\u2a71", "Black is slightly better"},
    {16, "\u00b1", "White is better"},
    {17, "\u2213", "Black is better"},
    {18, "+\u2212", "White is winning"},
    {19, "\u2212+", "Black is winning"},
    {22, "\u2a00", "White is in zugzwang"},
    {23, "\u2a00", "Black is in zugzwang"},
    {32, "\u27f3", "White has the lead in development"},
    {33, "\u27f3", "Black has the lead in development"},
    {36, "\u2192", "White has the initiative"},
    {37, "\u2192", "Black has the initiative"},
    {40, "\u2191", "White has the attack"},
    {41, "\u2191", "Black has the attack"},
    {132, "\u21c6", "White has counterplay"},
    {133, "\u21c6", "Black has counterplay"},
    {138, "\u2a01", "White is in time trouble"},
    {139, "\u2a01", "Black is in time trouble"},
    {140, "\u2206", "with the idea"},
    {146, "N", "novelty"},
};

// Makes text fit for element content and for attributes in either kind of quote. Each input
// character is looked at once, so the ampersand of an entity just written is not escaped again:
// "a<b" gives "a&lt;b". Text must pass through here once only; a second pass would show the
// entities themselves.
std::string escaped(const std::string& raw) {
    const std::string text = printable_text(raw);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A string for the script: quoted, with nothing that could end the script element.
std::string js_string(const std::string& raw) {
    const std::string text = printable_text(raw);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out + "\"";
}

// Shortens a coordinate to at most two decimals, since the page holds thousands of them in a large
// game: 12.50 becomes "12.5" and 72.00 becomes "72". A tiny negative such as -0.001 prints as
// "-0.00", shrinks to "-0" and is returned as "0".
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    // The format always leaves a point before the decimals, so stripping zeros stops there at the
    // latest: "100.00" becomes "100." and then "100", never "1".
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Translates an outline into SVG path data. The array is flat: a command code stored as a float,
// followed by that command's coordinates. Each point is scaled first and shifted afterwards, so dx
// and dy are in the units of the result.
std::string path_data(const OutlinePath& path, double scale = 1, double dx = 0, double dy = 0) {
    std::string d;
    const float* p = path.data;
    const float* end = path.data + path.size;
    auto point = [&](const float* q) {
        return number(q[0] * scale + dx) + " " + number(q[1] * scale + dy);
    };
    while (p < end) {
        // Reading the code moves p on to the first coordinate. Each case must then skip exactly
        // what it used, two floats for a move or line and six for a curve, or the next coordinate
        // would be taken for a command. Any other code closes the path and has no coordinates.
        switch (static_cast<int>(*p++)) {
        case OUTLINE_MOVE:
            d += "M" + point(p);
            p += 2;
            break;
        case OUTLINE_LINE:
            d += "L" + point(p);
            p += 2;
            break;
        case OUTLINE_CURVE:
            d += "C" + point(p) + " " + point(p + 2) + " " + point(p + 4);
            p += 6;
            break;
        default:
            d += "Z";
            break;
        }
    }
    return d;
}

// Each figure once, drawn as the vector drawing draws it in colour: white silhouette, black ink
// with its stroke, white inner lines.
std::string piece_symbols() {
    std::string out = "<svg class=\"vz-defs\" width=\"0\" height=\"0\" aria-hidden=\"true\" "
                      "focusable=\"false\"><defs>\n";
    // The ids run from the first kind to the last, and the script forms the same ids from a
    // letter's index in its KINDS string. The order of PieceKind and of that string must therefore
    // agree.
    for (int kind = WHITE_KING; kind <= BLACK_PAWN; ++kind) {
        const PieceOutline& o = PIECE_OUTLINES[kind];
        // The view box is 72 units a side, the size at which the pieces are placed, so an outline
        // appears unscaled and just fills its square.
        out += "<symbol id=\"" + std::string(SYMBOL_PREFIX) + std::to_string(kind) +
               "\" viewBox=\"0 0 72 72\" overflow=\"hidden\">";
        out += "<path fill=\"#fff\" d=\"" + path_data(o.silhouette) + "\"/>";
        out += "<path fill=\"#000\"";
        // A width of zero means the ink is filled only, so no stroke attributes are written. The
        // inner lines below are nothing but stroke, so without a width their whole path is left
        // out.
        if (o.ink_stroke > 0)
            out += " stroke=\"#000\" stroke-linejoin=\"round\" stroke-width=\"" +
                   number(o.ink_stroke) + "\"";
        out += " d=\"" + path_data(o.ink) + "\"/>";
        if (o.inner_stroke > 0)
            out += "<path fill=\"none\" stroke=\"#fff\" stroke-linejoin=\"round\" stroke-width=\"" +
                   number(o.inner_stroke) + "\" d=\"" + path_data(o.inner) + "\"/>";
        out += "</symbol>\n";
    }
    return out + "</defs></svg>\n";
}

// Worked out on the first call and kept for the rest of the run, so the references handed out stay
// valid. Board, pieces, marks and arrows all take their places from it, and page() passes its left
// and top edges to the script.
const VectorLayout& layout() {
    static const VectorLayout l = vector_layout(false, false);
    return l;
}

// The top-left corner of a chess square on the board seen from the side given.
void square_corner(int square, bool flipped, double& x, double& y) {
    // Rows count from the bottom of the view, but the y edges from the top, hence 7 - r below: a1
    // on an unturned board is column 0, row 0, and its corner is x_edges[0], y_edges[7]. The
    // script's corner() does the same sum with a fixed step of 72.
    const VectorLayout& l = layout();
    const int c = view_column(chess::file_of(square), flipped);
    const int r = view_row(chess::rank_of(square), flipped);
    x = l.x_edges[c];
    y = l.y_edges[7 - r];
}

// Writes the same use elements as the script's draw(), which replaces them on its first run. A
// change to the size or the attributes here has to be made there too, or the board would change
// its look once the script starts.
std::string pieces_svg(const chess::Position& position, bool flipped) {
    std::string out;
    for (int square = 0; square < 64; ++square) {
        const int kind = position.squares[static_cast<std::size_t>(square)];
        if (kind == 0) continue;
        double x, y;
        square_corner(square, flipped, x, y);
        out += "<use href=\"#" + std::string(SYMBOL_PREFIX) + std::to_string(kind) + "\" x=\"" +
               number(x) + "\" y=\"" + number(y) + "\" width=\"72\" height=\"72\"/>";
    }
    return out;
}

// An arrow of a step's diagram: its SVG path data, as the vector drawing outlines it, and its
// colour.
struct ArrowPath {
    // The closed outline in the drawing's units, ready for a path's d attribute.
    std::string data;
    // DEFAULT means that the path gets no fill of its own.
    MarkColour colour;
};
// Outlines a step's arrows for one orientation. The result may be shorter than the diagram's list
// of arrows, as those without a path are passed over.
std::vector<ArrowPath> arrow_paths(const GameStep& step, const GameLook& look, bool flipped) {
    // A copy, so that the orientation can be set for this call alone: add() asks for both sides of
    // the same step, whatever the caller's look says.
    GameLook seen = look;
    seen.flipped = flipped ? 1 : 0;
    const Diagram d = step_diagram(step, seen);
    std::vector<ArrowPath> paths;
    for (const Arrow& arrow : d.arrows) {
        VectorArrowPath p;
        if (!vector_arrow_path(layout(), arrow, d.flipped, &p, &d)) continue;
        double x[MAX_ARROW_OUTLINE], y[MAX_ARROW_OUTLINE];
        const int n = vector_arrow_outline(p, x, y);
        std::string data;
        // The first point is a move, the rest are lines, and the Z added below closes the shape:
        // (0,0), (72,0), (72,72) becomes "M0 0L72 0L72 72Z".
        for (int k = 0; k < n; ++k) data += (k ? "L" : "M") + number(x[k]) + " " + number(y[k]);
        paths.push_back({data + "Z", arrow.colour});
    }
    return paths;
}

// Today's arrow takes the group's black; a coloured one its own fill.
std::string arrows_svg(const std::vector<ArrowPath>& paths) {
    std::string out;
    for (const ArrowPath& p : paths) {
        out += "<path d=\"" + p.data + "\"";
        if (p.colour != MarkColour::DEFAULT)
            out += " fill=\"" + std::string(vector_mark_colour(p.colour)) + "\"";
        out += "/>";
    }
    return out;
}

// The squares a step's diagram highlights, with their colours, as the vector drawing shows them:
// the last move's two, as the animation has them, and those of its comments.
std::vector<Highlight> step_highlights(const GameStep& step, const GameLook& look) {
    // These are chess squares, not places on the view, so one list serves both orientations.
    // highlights_svg and the script's corner() turn them when they are drawn.
    return step_diagram(step, look).highlights;
}

// The colours are written solid, because the opacity stands on the group around them. That way the
// script can replace the rectangles without knowing the opacity.
std::string highlights_svg(const std::vector<Highlight>& highlights, bool flipped) {
    std::string out;
    for (const Highlight& h : highlights) {
        double x, y;
        square_corner(h.square, flipped, x, y);
        out += "<rect x=\"" + number(x) + "\" y=\"" + number(y) +
               "\" width=\"72\" height=\"72\" fill=\"" + vector_mark_colour(h.colour) + "\"/>";
    }
    return out;
}

// Draws a whole board with the given position, which is also what a reader sees where scripts do
// not run. SVG paints in document order, so the order of the pieces of markup is the order of the
// layers: ground, squares, marks, frame, figures, arrows. The classes marks, pieces and arrows are
// how draw() finds the groups it refills. The alt text is expected raw and is escaped here.
std::string board_svg(const std::string& id, const GameLook& look,
                      const chess::Position& final_position,
                      const std::vector<ArrowPath>& final_arrows,
                      const std::vector<Highlight>& final_highlights, const std::string& alt) {
    const VectorLayout& l = layout();
    const std::string side = number(l.side);
    // All dark squares go into a single path over one light rectangle. Each is a closed run of
    // relative lines, 72 right, 72 down, 72 back, so only its corner has to be given.
    std::string dark;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (!is_light(c, r))
                dark += "M" + number(l.x_edges[c]) + " " + number(l.y_edges[7 - r]) + "h72v72h-72z";
    // The board is square, so this width serves as its height as well.
    const double left = l.x_edges[0], top = l.y_edges[0], width = l.x_edges[8] - left;
    std::string out = "<svg class=\"board\" viewBox=\"0 0 " + side + " " + side +
                      "\" role=\"img\" aria-labelledby=\"" + id + "-alt\">";
    out += "<title id=\"" + id + "-alt\">" + escaped(alt) + "</title>";
    out += "<rect width=\"" + side + "\" height=\"" + side + "\" fill=\"#fff\"/>";
    out += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(width) +
           "\" height=\"" + number(width) + "\" fill=\"" + light_colour(look.theme_index) + "\"/>";
    out += "<path fill=\"" + dark_colour(look.theme_index) + "\" d=\"" + dark + "\"/>";
    out += "<g class=\"marks\" fill-opacity=\"" + number(VECTOR_HIGHLIGHT_ALPHA) + "\">" +
           highlights_svg(final_highlights, look.flipped != 0) + "</g>";
    // The frame is one path of two nested squares. Under the even-odd rule the inner one is a
    // hole, which leaves a ring as thick as VECTOR_FRAME just outside the squares and does not
    // cover them.
    const double f = VECTOR_FRAME;
    out += "<path fill=\"#000\" fill-rule=\"evenodd\" d=\"M" + number(left - f) + " " +
           number(top - f) + "h" + number(width + 2 * f) + "v" + number(width + 2 * f) + "h-" +
           number(width + 2 * f) + "zM" + number(left) + " " + number(top) + "h" + number(width) +
           "v" + number(width) + "h-" + number(width) + "z\"/>";
    out += "<g class=\"pieces\">" + pieces_svg(final_position, look.flipped != 0) + "</g>";
    // Half of a stroke lies inside the outline, so the width is doubled to leave VECTOR_ARROW_EDGE
    // outside it. The paint order puts the stroke down first and the fill over its inner half; the
    // other way round the white would eat into the arrow.
    out += "<g class=\"arrows\" fill=\"#000\" fill-opacity=\"" + number(VECTOR_COLOUR_ARROW_ALPHA) +
           "\" stroke=\"#fff\" stroke-width=\"" + number(2 * VECTOR_ARROW_EDGE) +
           "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" + arrows_svg(final_arrows) +
           "</g>";
    return out + "</svg>";
}

// One letter for each square, a1 first, blanks for empty squares. The script splits the string
// into its board array, so the length and the blanks matter: losing one character would shift
// every square after it.
std::string placement(const chess::Position& position) {
    std::string s(64, ' ');
    for (int i = 0; i < 64; ++i)
        s[static_cast<std::size_t>(i)] =
            KIND_LETTERS[position.squares[static_cast<std::size_t>(i)]];
    return s;
}

// The squares whose content changed, each as its square character and new kind letter.
std::string changes(const chess::Position& before, const chess::Position& after) {
    // After 1. e4, square 12 (e2) is empty and square 28 (e4) has a pawn, which gives "M cP": "M"
    // with a blank, "c" with "P". The script reads two characters at a time, so the blank is data.
    // Castling and en passant need no special case, as they only change more squares.
    std::string out;
    for (int i = 0; i < 64; ++i)
        if (before.squares[static_cast<std::size_t>(i)] !=
            after.squares[static_cast<std::size_t>(i)]) {
            out += SQUARE_CHARS[i];
            out += KIND_LETTERS[after.squares[static_cast<std::size_t>(i)]];
        }
    return out;
}

// A comment as shown: without its bracketed commands ([%cal ...], [#]) and with its white space
// run together; empty when nothing else is left.
std::string shown_comment(const std::string& text) {
    // "  good [%cal Ge2e4]  move " becomes "good move". A command ends at the first closing
    // bracket, and one that is never closed swallows the rest of the comment.
    std::string out;
    bool in_command = false, space = false;
    for (char c : text) {
        if (c == '[') in_command = true;
        if (in_command) {
            if (c == ']') in_command = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Only remembered here, and written before the next character that is kept. So white
            // space on both sides of a command yields one blank, and none is left at the start or
            // the end.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Indexed by the white piece kinds, which start at 1, hence the empty first entry. The script's
// NAMES has to match.
const char* const PIECE_NAMES[] = {"", "king", "queen", "rook", "bishop", "knight", "pawn"};

// Files count from 0 and ranks from 1, so square 12 gives "e2".
std::string square_name(int square) {
    return std::string(1, char('a' + chess::file_of(square))) + char('0' + chess::rank_of(square));
}

// Lists one side's pieces by type and then by square, such as "king e1, rooks a1 h1". The loop
// runs over the white kinds for either side, and kind_for turns the type into the kind to look
// for.
std::string side_pieces(const chess::Position& position, chess::Side side) {
    std::string out;
    for (int type = WHITE_KING; type <= WHITE_PAWN; ++type) {
        std::string squares;
        int count = 0;
        for (int sq = 0; sq < 64; ++sq)
            if (position.squares[static_cast<std::size_t>(sq)] == chess::kind_for(type, side)) {
                squares += (count++ ? " " : "") + square_name(sq);
            }
        if (!count) continue;
        if (!out.empty()) out += ", ";
        out += std::string(PIECE_NAMES[type]) + (count > 1 ? "s " : " ") + squares;
    }
    return out.empty() ? "no pieces" : out;
}

// Returned unescaped; whoever writes it into the page has to escape it.
std::string game_title(const PgnGame& game) {
    return white_player(game) + " \u2013 " + black_player(game);
}

// "Event, Site, 2024, round 3, 1-0": what the tags say, without the unknown ones.
std::string game_details(const PgnGame& game) {
    std::string out;
    auto add = [&](const std::string& part) {
        // In PGN a question mark stands for an unknown value and a hyphen for one that does not
        // apply.
        if (part.empty() || part == "?" || part == "-") return;
        if (!out.empty()) out += ", ";
        out += part;
    };
    add(game.tag("Event"));
    add(game.tag("Site"));
    add(game_year(game));
    const std::string round = game.tag("Round");
    // Tested before the call, because with "round " in front add() would no longer recognise an
    // unknown value.
    if (!round.empty() && round != "?" && round != "-") add("round " + round);
    // An asterisk is PGN's mark for a game without a result, so it tells a reader nothing here.
    add(game.result == "*" ? "" : game.result);
    return out;
}

// Links name the game; a page of one game drops that (GameViewer::page).
std::string ply_link(int index, int ply) {
    // The ampersand is already escaped, as the link goes straight into an attribute. page()
    // searches for exactly this form, so a change here has to be made there as well.
    return "#game=" + std::to_string(index) + "&amp;ply=" + std::to_string(ply);
}

// The move list: the main line's moves as links to their positions, comments, NAGs as symbols
// and variations in brackets, with move numbers where a reader needs them.
std::string move_list(const PgnGame& game, int game_index) {
    // Walks the movetext once and writes markup as it goes, with two pieces of state: where each
    // depth stands, and whether a Black move must show its number.
    std::string out;
    std::vector<int> next{0}; // per depth: the index of the next half-move
    bool number_needed = true;
    auto move_number = [&](int index) {
        const std::string n = game.move_number(index);
        // A Black move's number ends in three dots, as in "12...". It is written only where the
        // line was interrupted; White's number is written every time.
        const bool black = n.size() > 3 && n.compare(n.size() - 3, 3, "...") == 0;
        if (!black || number_needed) out += "<span class=\"n\">" + n + "</span> ";
        number_needed = false;
    };
    for (const MovetextItem& item : game.movetext) {
        const int depth = item.depth < 0 ? 0 : item.depth;
        switch (item.kind) {
        case MovetextItem::MOVE: {
            if (static_cast<int>(next.size()) <= depth)
                next.resize(static_cast<std::size_t>(depth) + 1, 0);
            // A main-line move with a ply is placed by that ply, which counts from 1, so ply 1 is
            // index 0. Moves in variations have only the running count of their depth.
            const int index =
                depth == 0 && item.ply > 0 ? item.ply - 1 : next[static_cast<std::size_t>(depth)];
            // No blank follows an opening bracket, so a variation reads "(1... c5" and not "( 1...
            // c5".
            if (!out.empty() && out.back() != '(') out += " ";
            move_number(index);
            // Only these moves are links. draw() compares data-ply with the current ply to mark
            // the move, so it must equal the position's index in the script's boards.
            if (depth == 0 && item.ply > 0)
                out += "<a class=\"m\" href=\"" + ply_link(game_index, item.ply) +
                       "\" data-ply=\"" + std::to_string(item.ply) + "\">" + escaped(item.text) +
                       "</a>";
            else
                out += "<span class=\"vm\">" + escaped(item.text) + "</span>";
            next[static_cast<std::size_t>(depth)] = index + 1;
            break;
        }
        case MovetextItem::NAG: {
            const NagSymbol nag = nag_symbol(item.text);
            // A NAG that is not in the table is dropped without a trace. One that is shown does
            // not interrupt the line, so the next Black move still goes without a number.
            if (nag.symbol)
                out += "<span class=\"nag\" title=\"" + std::string(nag.meaning) + "\">" +
                       nag.symbol + "</span>";
            break;
        }
        case MovetextItem::COMMENT: {
            const std::string text = shown_comment(item.text);
            // A comment of nothing but commands shows nothing, so it must not force a number on
            // the next move either.
            if (text.empty()) break;
            out += " <span class=\"c\">" + escaped(text) + "</span>";
            number_needed = true;
            break;
        }
        case MovetextItem::VARIATION_START: {
            // A variation replaces the last move of the line it stands in.
            const int parent = next[static_cast<std::size_t>(depth - 1 < 0 ? 0 : depth - 1)];
            if (static_cast<int>(next.size()) <= depth)
                next.resize(static_cast<std::size_t>(depth) + 1, 0);
            // After 1. e4 e5 the main line's next index is 2, so a variation there starts at 1,
            // Black's first move. Setting it anew also discards what an earlier variation at this
            // depth left behind. The parent's own count is untouched, so its line goes on where it
            // stopped once the bracket closes.
            next[static_cast<std::size_t>(depth)] = parent > 0 ? parent - 1 : 0;
            out += " <span class=\"v\">(";
            number_needed = true;
            break;
        }
        case MovetextItem::VARIATION_END:
            out += ")</span>";
            number_needed = true;
            break;
        }
    }
    if (game.movetext_cut) out += " <span class=\"c\">\u2026</span>";
    out += " <span class=\"r\">" + escaped(game.result) + "</span>";
    return out;
}

// Without the script all games are shown one below the other and the buttons stay hidden. The
// script adds the class js to the root element, and the rules that start with it then show the
// buttons and only the current game.
constexpr const char* STYLE = R"CSS(
html{-webkit-text-size-adjust:100%}
body{font-family:sans-serif;margin:0 auto;padding:0 .8em 2em;max-width:64em;line-height:1.4;color:#111;background:#fff}
.vz-defs{position:absolute;width:0;height:0;overflow:hidden}
.game{margin:1.5em 0}
.game h2{font-size:1.2em;margin:.2em 0}
.details{margin:0 0 .6em;color:#444}
.view{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}
.board-side{flex:1 1 20em;max-width:30em;min-width:12em}
.board{display:block;width:100%;height:auto}
.moves{flex:1 1 16em;max-height:30em;overflow-y:auto}
.controls{display:none;gap:.3em;margin:.4em 0}
.controls button{flex:1;font-size:1.2em;padding:.3em 0;min-width:2.2em}
.status{margin:.2em 0;min-height:1.4em}
.n{color:#555}
.m{color:#111;text-decoration:none;padding:0 .1em;border-radius:.2em}
.m:hover,.m:focus{background:#ddd}
.m.current{background:#365f9c;color:#fff}
.vm{color:#333}
.v{color:#555}
.c{color:#2a5a2a;font-style:italic}
.nag{margin-left:.1em}
.r{font-weight:bold}
.js .game{display:none}
.js .game.current{display:block}
.js .controls{display:flex}
.games ol{padding-left:1.6em}
.games a.current{font-weight:bold}
)CSS";

// Steps through the main line of each game: the fragment opens a position and follows each
// step, buttons and keys move, a click on a move shows its position.
constexpr const char* SCRIPT = R"JS(
(function () {
  "use strict";
  var SQ = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  var KINDS = " KQRBNPkqrbnp";
  var NAMES = ["", "king", "queen", "rook", "bishop", "knight", "pawn"];
  var L = LAYOUT;
  document.documentElement.className += " js";
  var games = GAMES.map(function (g, i) {
    var board = g.start.split(""), boards = [board.slice()];
    g.plies.forEach(function (p) {
      for (var k = 0; k < p.c.length; k += 2) board[SQ.indexOf(p.c[k])] = p.c[k + 1];
      boards.push(board.slice());
    });
    var section = document.getElementById("game-" + (i + 1));
    return {data: g, boards: boards, section: section, ply: 0,
            svg: section.querySelector("svg.board"),
            links: section.querySelectorAll(".moves a.m")};
  });
  var current = 0, flipped = false;
  function corner(sq, flip) {
    var c = sq % 8, r = Math.floor(sq / 8);
    if (flip) { c = 7 - c; r = 7 - r; }
    return [L.left + 72 * c, L.top + 72 * (7 - r)];
  }
  function squareName(sq) { return "abcdefgh"[sq % 8] + (Math.floor(sq / 8) + 1); }
  function describe(board, whiteToMove) {
    function side(white) {
      var parts = [];
      for (var t = 1; t <= 6; ++t) {
        var letter = KINDS[white ? t : t + 6], squares = [];
        for (var sq = 0; sq < 64; ++sq) if (board[sq] === letter) squares.push(squareName(sq));
        if (squares.length) parts.push(NAMES[t] + (squares.length > 1 ? "s " : " ") + squares.join(" "));
      }
      return parts.length ? parts.join(", ") : "no pieces";
    }
    return "White: " + side(true) + ". Black: " + side(false) + ". " +
           (whiteToMove ? "White" : "Black") + " to move.";
  }
  function label(g, ply) {
    if (ply === 0) return "Start position";
    var p = g.data.plies[ply - 1];
    return "After " + p.n + " " + p.s;
  }
  function draw() {
    var g = games[current], ply = g.ply, flip = flipped !== g.data.flip;
    var board = g.boards[ply], html = "";
    for (var sq = 0; sq < 64; ++sq) {
      var kind = KINDS.indexOf(board[sq]);
      if (kind <= 0) continue;
      var at = corner(sq, flip);
      html += '<use href="#vz' + kind + '" x="' + at[0] + '" y="' + at[1] +
              '" width="72" height="72"/>';
    }
    g.svg.querySelector(".pieces").innerHTML = html;
    var arrows = ply > 0 ? g.data.plies[ply - 1].a : g.data.arrows0;
    g.svg.querySelector(".arrows").innerHTML = (arrows || []).map(function (a) {
      return '<path d="' + a[flip ? 1 : 0] + '"' + (a[2] ? ' fill="' + a[2] + '"' : '') + '/>';
    }).join("");
    var marks = ply > 0 ? g.data.plies[ply - 1].h : g.data.marks0;
    g.svg.querySelector(".marks").innerHTML = (marks || []).map(function (m) {
      var at = corner(m[0], flip);
      return '<rect x="' + at[0] + '" y="' + at[1] + '" width="72" height="72" fill="' + m[1] +
             '"/>';
    }).join("");
    var whiteToMove = (ply % 2 === 0) === g.data.white;
    var text = label(g, ply);
    g.svg.querySelector("title").textContent = text + ". " + describe(board, whiteToMove);
    g.section.querySelector(".status").textContent =
        text + (ply === g.boards.length - 1 ? " (end)" : "");
    for (var k = 0; k < g.links.length; ++k) {
      var on = Number(g.links[k].getAttribute("data-ply")) === ply;
      g.links[k].classList.toggle("current", on);
      if (on) g.links[k].setAttribute("aria-current", "true");
      else g.links[k].removeAttribute("aria-current");
    }
    games.forEach(function (other, i) { other.section.classList.toggle("current", i === current); });
    document.querySelectorAll(".games a").forEach(function (a, i) {
      a.classList.toggle("current", i === current);
    });
  }
  function fragment() {
    return games.length > 1 ? "#game=" + (current + 1) + "&ply=" + games[current].ply
                            : "#ply=" + games[current].ply;
  }
  function show(gameIndex, ply) {
    current = Math.max(0, Math.min(games.length - 1, gameIndex));
    var g = games[current];
    g.ply = Math.max(0, Math.min(g.boards.length - 1, ply));
    draw();
    if (location.hash !== fragment()) history.replaceState(null, "", fragment());
  }
  function fromFragment() {
    var values = {};
    location.hash.replace(/^#/, "").split("&").forEach(function (part) {
      var kv = part.split("=");
      if (kv.length === 2 && /^[0-9]+$/.test(kv[1])) values[kv[0]] = Number(kv[1]);
    });
    var gameIndex = "game" in values ? values.game - 1 : current;
    var ply = "ply" in values ? values.ply : ("game" in values ? 0 : games[current].ply);
    show(gameIndex, ply);
  }
  function step(to) {
    var g = games[current];
    show(current, to === "first" ? 0 : to === "last" ? g.boards.length - 1 : g.ply + to);
  }
  function flip() { flipped = !flipped; draw(); }
  games.forEach(function (g) {
    g.section.querySelectorAll(".controls button").forEach(function (b) {
      b.addEventListener("click", function () {
        var go = b.getAttribute("data-go");
        if (go === "flip") flip();
        else step(go === "first" || go === "last" ? go : Number(go));
      });
    });
  });
  window.addEventListener("hashchange", fromFragment);
  document.addEventListener("keydown", function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    var t = e.target && e.target.tagName;
    if (t === "INPUT" || t === "TEXTAREA" || t === "SELECT") return;
    var keys = {Home: "first", End: "last", ArrowLeft: -1, ArrowRight: 1};
    if (e.key in keys) { step(keys[e.key]); e.preventDefault(); }
    else if (e.key === "f" || e.key === "F") { flip(); e.preventDefault(); }
  });
  fromFragment();
})();
)JS";

} // namespace

// Takes either form of an annotation, "$6" or the suffix "?!". Both members of the result are null
// when there is no match, so callers must test the symbol before using it.
NagSymbol nag_symbol(const std::string& nag) {
    if (nag.size() > 1 && nag[0] == '$') {
        // Text that is not a number gives 0, which no row has, so it ends as not found.
        const int n = std::atoi(nag.c_str() + 1);
        for (const auto& row : NAGS)
            if (row.number == n) return {row.symbol, row.meaning};
        return {nullptr, nullptr};
    }
    // The first row wins where a symbol occurs twice.
    for (const auto& row : NAGS)
        if (nag == row.symbol) return {row.symbol, row.meaning};
    return {nullptr, nullptr};
}

// The board's text for screen readers. The script's describe() builds the same sentences for the
// other positions, so the wording has to stay the same in both.
std::string position_description(const chess::Position& position) {
    return "White: " + side_pieces(position, chess::WHITE) +
           ". Black: " + side_pieces(position, chess::BLACK) + ". " +
           (position.side == chess::WHITE ? "White" : "Black") + " to move.";
}

// Takes one more game into the page, or returns false and changes nothing when the page is full.
bool GameViewer::add(const PgnGame& game) {
    if (games() >= MAX_VIEWER_GAMES) return false;
    // Counted from 1, as it appears in the links and in the section's id. The script looks up
    // "game-1" for the first entry of GAMES, so data and sections must be added in step and in the
    // same order.
    const int index = games() + 1;
    // The first step is the start position and the rest follow one per ply. The code below takes
    // front() and back() without a test, so it relies on the start being there even for a game
    // without moves.
    const std::vector<GameStep> steps = replay_game(game);
    if (title_.empty()) title_ = game_title(game);
    // The page's data for the script: the start, then each ply's changed squares, its move and
    // its arrows in both orientations.
    std::string data = "{start:" + js_string(placement(steps.front().position)) +
                       ",white:" + (game.start.side == chess::WHITE ? "true" : "false") +
                       ",flip:" + (look_.flipped ? "true" : "false");
    // Each arrow becomes its path for the normal board, its path for the turned board and, unless
    // it has the default colour, its fill. draw() picks the path by orientation and takes a
    // missing third element as the group's black. The two lists are paired by position.
    auto arrows_of = [&](const GameStep& step) {
        const std::vector<ArrowPath> normal = arrow_paths(step, look_, false);
        const std::vector<ArrowPath> turned = arrow_paths(step, look_, true);
        std::string out = "[";
        for (std::size_t i = 0; i < normal.size() && i < turned.size(); ++i) {
            out += std::string(i ? "," : "") + "[" + js_string(normal[i].data) + "," +
                   js_string(turned[i].data);
            if (normal[i].colour != MarkColour::DEFAULT)
                out += "," + js_string(vector_mark_colour(normal[i].colour));
            out += "]";
        }
        return out + "]";
    };
    // Its highlights: each square with its colour.
    auto highlights_of = [&](const std::vector<Highlight>& highlights) {
        std::string out = "[";
        for (std::size_t i = 0; i < highlights.size(); ++i)
            out += std::string(i ? "," : "") + "[" + std::to_string(highlights[i].square) + "," +
                   js_string(vector_mark_colour(highlights[i].colour)) + "]";
        return out + "]";
    };
    // Keys for arrows and marks are left out when there is nothing to show, which keeps the data
    // small; the script reads a missing one as an empty list.
    if (!steps.front().arrows.empty()) data += ",arrows0:" + arrows_of(steps.front());
    const std::vector<Highlight> marks0 = step_highlights(steps.front(), look_);
    if (!marks0.empty()) data += ",marks0:" + highlights_of(marks0);
    data += ",plies:[";
    // Starts at 1 because each entry is the difference from the step before. The script adds one
    // board for each entry, so the order here is what makes a ply number lead to the right
    // position.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const GameStep& s = steps[i];
        data += std::string(i > 1 ? "," : "") +
                "{c:" + js_string(changes(steps[i - 1].position, s.position)) +
                ",n:" + js_string(game.move_number(s.ply - 1)) + ",s:" + js_string(s.san);
        if (!s.arrows.empty()) data += ",a:" + arrows_of(s);
        const std::vector<Highlight> marks = step_highlights(s, look_);
        if (!marks.empty()) data += ",h:" + highlights_of(marks);
        data += "}";
    }
    data += "]}";
    data_.push_back(data);

    const GameStep& last = steps.back();
    const std::string id = "game-" + std::to_string(index);
    // A game without moves ends at its start, where there is no move to name. The script's label()
    // forms the same texts.
    const std::string last_label = last.ply == 0
                                       ? "Start position"
                                       : "After " + game.move_number(last.ply - 1) + " " + last.san;
    const std::string alt = last_label + ". " + position_description(last.position);
    const std::string details = game_details(game);
    std::string section = "<section class=\"game\" id=\"" + id + "\" aria-labelledby=\"" + id +
                          "-title\">\n<h2 id=\"" + id + "-title\">" + escaped(game_title(game)) +
                          "</h2>\n";
    if (!details.empty()) section += "<p class=\"details\">" + escaped(details) + "</p>\n";
    section += "<div class=\"view\"><div class=\"board-side\">";
    // Only the look's own orientation is drawn here; turning the board is left to the script.
    section += board_svg(id, look_, last.position, arrow_paths(last, look_, look_.flipped != 0),
                         step_highlights(last, look_), alt);
    // The script reads data-go: first, last and flip are words it knows, and anything else is
    // turned into a number of plies to move by.
    section += "\n<div class=\"controls\">"
               "<button type=\"button\" data-go=\"first\" title=\"First position (Home)\" "
               "aria-label=\"First position\">\u23ee</button>"
               "<button type=\"button\" data-go=\"-1\" title=\"Previous move (\u2190)\" "
               "aria-label=\"Previous move\">\u25c0</button>"
               "<button type=\"button\" data-go=\"1\" title=\"Next move (\u2192)\" "
               "aria-label=\"Next move\">\u25b6</button>"
               "<button type=\"button\" data-go=\"last\" title=\"Last position (End)\" "
               "aria-label=\"Last position\">\u23ed</button>"
               "<button type=\"button\" data-go=\"flip\" title=\"Flip the board (F)\" "
               "aria-label=\"Flip the board\">\u21c5</button>"
               "</div>\n";
    section += "<p class=\"status\" aria-live=\"polite\">" + escaped(last_label) + "</p></div>\n";
    section += "<div class=\"moves\" aria-label=\"Moves\">";
    if (!game.error.empty()) section += "<span class=\"c\">" + escaped(game.error) + "</span> ";
    section += move_list(game, index) + "</div></div>\n</section>\n";
    sections_.push_back(section);

    // Opens the game at its start. This entry is used only on a page of several games, so its link
    // can always carry the game number.
    std::string entry = "<li><a href=\"#game=" + std::to_string(index) + "&amp;ply=0\">" +
                        escaped(game_title(game)) + "</a>";
    if (!details.empty()) entry += " <span class=\"details\">" + escaped(details) + "</span>";
    entries_.push_back(entry + "</li>\n");
    return true;
}

// Puts the page together from what add() has stored and changes nothing, so it can be called again
// after further games.
std::string GameViewer::page() const {
    const bool several = games() > 1;
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      // Nothing may be fetched: the page holds all it shows.
                      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">\n"
                      "<title>" +
                      escaped(several ? std::to_string(games()) + " games" : title_) +
                      "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n" + piece_symbols();
    if (several) {
        out += "<nav class=\"games\" aria-label=\"Games\"><h1>" + std::to_string(games()) +
               " games</h1><ol>\n";
        for (const std::string& e : entries_) out += e;
        out += "</ol></nav>\n";
    }
    std::string sections;
    for (const std::string& s : sections_) sections += s;
    // A single game's links need no game number.
    if (!several) {
        // Copies the sections and shortens each link on the way, so "#game=1&amp;ply=12" becomes
        // "#ply=12". This is the form that the script's fragment() writes for a single game.
        std::string single;
        const std::string from = "#game=1&amp;ply=";
        std::size_t at = 0;
        for (std::size_t hit; (hit = sections.find(from, at)) != std::string::npos;
             at = hit + from.size())
            single += sections.substr(at, hit - at) + "#ply=";
        // What follows the last link, or the whole text if there was none.
        sections = single + sections.substr(at);
    }
    out += sections;
    const VectorLayout& l = layout();
    // The two variables must come before the script, which runs as soon as it is read. The element
    // stands at the end of the body because the script looks up the sections at once, so they have
    // to exist by then.
    out += "<script>\nvar LAYOUT = {left:" + number(l.x_edges[0]) + ",top:" + number(l.y_edges[0]) +
           "};\nvar GAMES = [\n";
    // The stored data goes in as it is; its strings were already quoted by js_string when the game
    // was added.
    for (std::size_t i = 0; i < data_.size(); ++i) out += (i ? ",\n" : "") + data_[i];
    out += "];\n" + std::string(SCRIPT) + "</script>\n</body>\n</html>\n";
    return out;
}
