/*
 * Typesets chess games as a book in PDF, returned as a string of bytes. Each game becomes a list
 * of blocks, text paragraphs or diagrams, which Pango lays out and Pages spreads over columns.
 * Drawing is a second pass, because the table of contents comes first and needs the page on which
 * each game starts. The blocks and layouts must therefore live until the last page is drawn. Text
 * positions are byte offsets into UTF-8 throughout, and lengths on the page are in points.
 */
#include "export/book/book.h"

#include <cairo-pdf.h>
#include <hyphen.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "assets/piece_outlines.h"
#include "export/vector/pieces.h"
#include "export/vector/vector_drawing.h"
#include "export/vector/vector_files.h"
#include "files/diagram_position.h"
#include "files/game_replay.h"
#include "files/printable_text.h"

namespace {

// One row per notation. The letters must stand in the order of SAN_LETTERS and SAN_KINDS, since
// notate_move uses one index for all three. A letter may take several bytes: the Russian king is
// two characters and four bytes.
struct NotationRow {
    Notation notation;
    const char* word;
    const char* letters[5]; // king, queen, rook, bishop, knight
    // The hyphenation patterns for the comments: Debian's hyph_<language>_<region>.dic
    const char* language;
    const char* region;
};

constexpr NotationRow NOTATIONS[] = {
    {Notation::FIGURINE, "figurine", {"K", "Q", "R", "B", "N"}, "en", "US"},
    {Notation::EN, "en", {"K", "Q", "R", "B", "N"}, "en", "US"},
    {Notation::DE, "de", {"K", "D", "T", "L", "S"}, "de", "DE"},
    {Notation::FR, "fr", {"R", "D", "T", "F", "C"}, "fr", "FR"},
    {Notation::ES, "es", {"R", "D", "T", "A", "C"}, "es", "ES"},
    {Notation::IT, "it", {"R", "D", "T", "A", "C"}, "it", "IT"},
    {Notation::NL, "nl", {"K", "D", "T", "L", "P"}, "nl", "NL"},
    {Notation::RU, "ru", {"Кр", "Ф", "Л", "С", "К"}, "ru", "RU"},
    {Notation::TR, "tr", {"Ş", "V", "K", "F", "A"}, "tr", "TR"},
};

const NotationRow& notation_row(Notation n) {
    for (const NotationRow& row : NOTATIONS)
        if (row.notation == n) return row;
    // A value without a row gets the first one, so the figurine row with its English letters has
    // to stay on top.
    return NOTATIONS[0];
}

// The English SAN letters in the order of the rows' letters, and their piece kinds.
constexpr char SAN_LETTERS[] = "KQRBN";
constexpr int SAN_KINDS[] = {WHITE_KING, WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT};

struct NagRow {
    int number;
    const char* symbol;
};

// The symbols books print for the NAGs of the PGN standard that have one.
constexpr NagRow NAGS[] = {
    {1, "!"},         {2, "?"},         {3, "!!"},       {4, "??"},       {5, "!?"},
    {6, "?!"},        {7, "\u25a1"},    {10, "="},       {11, "="},       {12, "="},
    {13, "\u221e"},   {14, "\u2a72"},   {15, "\u2a71"},  {16, "\u00b1"},  {17, "\u2213"},
    {18, "+\u2212"},  {19, "\u2212+"},  {22, "\u2a00"},  {23, "\u2a00"},  {32, "\u27f3"},
    {33, "\u27f3"},   {36, "\u2191"},   {37, "\u2191"},  {40, "\u2192"},  {41, "\u2192"},
    {44, "=/\u221e"}, {45, "=/\u221e"}, {132, "\u21c6"}, {133, "\u21c6"}, {138, "\u2a01"},
    {139, "\u2a01"},  {140, "\u2206"},  {142, "\u2313"}, {146, "N"},
};

// ---- Paragraphs: text with bold and italic spans and figurines, laid out by Pango ----

constexpr double PT = 1; // user space is in points
const char* const BODY_FONT = "Noto Serif";
constexpr double BODY_SIZE = 9 * PT;
constexpr double HEAD_SIZE = 11 * PT;
constexpr double SMALL_SIZE = 8 * PT;

// A half-open range of bytes in the paragraph's text, as Pango's attributes take it.
struct Span {
    std::size_t from, to;
};

// The bytes of a piece letter that make_layout covers with a drawn shape. The letter itself stays
// in the text.
struct Figurine {
    std::size_t at, length;
    int kind;
};

// Text with its formatting beside it. The spans and figurines hold offsets into text, so text may
// grow at its end, but inserting or removing earlier bytes would shift them onto the wrong
// letters.
struct Paragraph {
    std::string text;
    std::vector<Span> bold, italic;
    std::vector<Figurine> figurines;
    double size = BODY_SIZE;
    double indent = 0;
    double space_after = 2 * PT;
    bool centred = false;
    // The paragraph and the next start in one column (a game's header and its first lines).
    bool keep_with_next = false;

    // Spaces alone count as empty, so flush in game_blocks drops a paragraph that never received a
    // word.
    bool empty() const { return text.find_first_not_of(' ') == std::string::npos; }
    void add(const std::string& s, bool in_bold = false, bool in_italic = false) {
        const std::size_t from = text.size();
        text += s;
        if (in_bold) bold.push_back({from, text.size()});
        if (in_italic) italic.push_back({from, text.size()});
    }
    // A space unless the paragraph starts here or already ends in one.
    void space() {
        // Nothing is added after "(" either, so a nested variation opens as "(12. Nf3" and not "(
        // 12. Nf3".
        if (!text.empty() && text.back() != ' ' && text.back() != '(') text += ' ';
    }
};

// A unit of the book's flow. A diagram is stored by value here and Placed points at it, so a block
// must not move or die between placing and drawing.
struct Block {
    enum Kind { TEXT, DIAGRAM } kind = TEXT;
    Paragraph paragraph; // the text, or the diagram's caption
    Diagram diagram;
};

// The width of a figurine in the text, in ems.
constexpr double FIGURINE_ADVANCE = 0.74;

// The figurines' font: one glyph per white piece kind, the ink of the diagrams' figure, so a
// figurine in the text is the piece of the diagrams. Its glyphs stand for the English letter,
// so text taken from the PDF reads as ordinary algebraic notation.
cairo_status_t render_figurine(cairo_scaled_font_t*, unsigned long glyph, cairo_t* cr,
                               cairo_text_extents_t* extents) {
    // The advance makes the figurine one character of the word it stands in, for text taken
    // from the PDF as for the eye.
    *extents = cairo_text_extents_t{0, -0.78, FIGURINE_ADVANCE, 0.9, FIGURINE_ADVANCE, 0};
    // The glyph number is the PieceKind itself and indexes the outlines directly. Other numbers
    // draw nothing but still report success, as an error would put the whole drawing context into
    // an error state.
    if (glyph < WHITE_KING || glyph > WHITE_PAWN) return CAIRO_STATUS_SUCCESS;
    const PieceOutline& o = PIECE_OUTLINES[glyph];
    // The figure's 72-unit square stands on the baseline, a little below it as descenders do.
    cairo_translate(cr, -0.08, 0.12);
    cairo_scale(cr, 0.9 / VECTOR_SQUARE_UNITS, 0.9 / VECTOR_SQUARE_UNITS);
    // Lifts the square by its own height, so its lower edge and not its upper one lies on the
    // line. The 0.12 shift above then lowers it a little.
    cairo_translate(cr, 0, -VECTOR_SQUARE_UNITS);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    append_outline_path(cr, o.ink);
    if (o.ink_stroke > 0) {
        // The stroke thickens the ink by half its width on each side. The path must be preserved,
        // because cairo_fill below uses it again.
        cairo_set_line_width(cr, o.ink_stroke);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    return CAIRO_STATUS_SUCCESS;
}

cairo_font_face_t* figurine_font() {
    // Made once, kept for the life of the process.
    static cairo_font_face_t* face = [] {
        cairo_font_face_t* f = cairo_user_font_face_create();
        cairo_user_font_face_set_render_glyph_func(f, render_figurine);
        return f;
    }();
    return face;
}

// What the shape renderer needs to know of one figurine: the glyph to draw and the letter it
// stands for in the text.
struct ShapeData {
    int kind;
    std::string letter;
};

void draw_figurine_shape(cairo_t* cr, PangoAttrShape* attr, gboolean do_path, gpointer) {
    // With do_path Pango asks for an outline to add to the current path, and a figurine gives
    // none.
    if (do_path || !attr->data) return;
    const auto* data = static_cast<const ShapeData*>(attr->data);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    // Recovers the font size from the width that make_layout gave the shape. At 9 points that is
    // 0.74 * 9 * 1024 = 6819 after truncation, and 6819 / 757.76 gives back about 9.
    const double size = attr->logical_rect.width / (FIGURINE_ADVANCE * PANGO_SCALE);
    cairo_save(cr);
    cairo_set_font_face(cr, figurine_font());
    cairo_set_font_size(cr, size);
    const cairo_glyph_t glyph{static_cast<unsigned long>(data->kind), x, y};
    // One cluster maps all bytes of the letter to the one glyph; this is how the PDF learns which
    // text the figurine stands for.
    const cairo_text_cluster_t cluster{static_cast<int>(data->letter.size()), 1};
    cairo_show_text_glyphs(cr, data->letter.data(), static_cast<int>(data->letter.size()), &glyph,
                           1, &cluster, 1, cairo_text_cluster_flags_t(0));
    cairo_restore(cr);
}

// Pango copies attributes as it splits and stores them. Every copy gets a ShapeData of its own,
// which free_shape_data deletes, so none is freed twice.
gpointer copy_shape_data(gconstpointer data) {
    return new ShapeData(*static_cast<const ShapeData*>(data));
}
void free_shape_data(gpointer data) {
    delete static_cast<ShapeData*>(data);
}

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::shared_ptr<PangoLayout>;

// Turns a paragraph into a Pango layout wrapped to the column. The indent narrows the wrapping
// width here but does not move the text: place_text adds it to x. A caller must pass the same
// indent to both.
LayoutPtr make_layout(PangoContext* context, const Paragraph& p, double width) {
    LayoutPtr layout(pango_layout_new(context), LayoutDeleter());
    PangoLayout* l = layout.get();
    pango_layout_set_text(l, p.text.data(), static_cast<int>(p.text.size()));
    pango_layout_set_width(l, static_cast<int>((width - p.indent) * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    if (p.centred) pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, BODY_FONT);
    // An absolute size is in the units of the drawing, so the font resolution does not scale it.
    pango_font_description_set_absolute_size(font, p.size * PANGO_SCALE);
    pango_layout_set_font_description(l, font);
    pango_font_description_free(font);
    PangoAttrList* attrs = pango_attr_list_new();
    // pango_attr_list_insert takes over the attribute, so nothing here frees it.
    auto insert = [&](PangoAttribute* a, std::size_t from, std::size_t to) {
        a->start_index = static_cast<guint>(from);
        a->end_index = static_cast<guint>(to);
        pango_attr_list_insert(attrs, a);
    };
    for (const Span& s : p.bold) insert(pango_attr_weight_new(PANGO_WEIGHT_BOLD), s.from, s.to);
    for (const Span& s : p.italic) insert(pango_attr_style_new(PANGO_STYLE_ITALIC), s.from, s.to);
    for (const Figurine& f : p.figurines) {
        const int advance = static_cast<int>(FIGURINE_ADVANCE * p.size * PANGO_SCALE);
        const int ascent = static_cast<int>(0.78 * p.size * PANGO_SCALE);
        // The ink box reaches 0.9 - 0.78 = 0.12 em below the baseline, while the logical box ends
        // on it. A figurine thus asks for no depth below the line of its own.
        const PangoRectangle ink{0, -ascent, advance, static_cast<int>(0.9 * p.size * PANGO_SCALE)};
        const PangoRectangle logical{0, -ascent, advance, ascent};
        // SAN_LETTERS has no pawn: index 5 would be its terminating NUL, so the pawn's letter is
        // chosen apart.
        const ShapeData data{f.kind, "KQRBNP"[f.kind - WHITE_KING] == 'P'
                                         ? std::string("P")
                                         : std::string(1, SAN_LETTERS[f.kind - WHITE_KING])};
        // data is a local of this loop, so the attribute receives a copy on the heap.
        insert(pango_attr_shape_new_with_data(&ink, &logical, copy_shape_data(&data),
                                              copy_shape_data, free_shape_data),
               f.at, f.at + f.length);
    }
    pango_layout_set_attributes(l, attrs);
    // The layout holds its own reference to the list, so this one can go.
    pango_attr_list_unref(attrs);
    return layout;
}

// ---- The text of a game ----

// A comment's words, without the commands in square brackets ("[%cal …]", "[#]"), on one line.
std::string comment_words(const std::string& raw) {
    std::string out;
    // The depth of open brackets, so nested ones are dropped whole. An opening bracket that is not
    // closed drops the rest of the comment.
    int bracket = 0;
    for (char c : printable_text(raw)) {
        if (c == '[') ++bracket;
        if (bracket == 0) {
            const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (blank) {
                if (!out.empty() && out.back() != ' ') out += ' ';
            } else {
                out += c;
            }
        }
        // Counted down after the test above, so the closing bracket is left out too. "good [%cal
        // Ge2e4] move" becomes "good move": the second blank finds one already at the end of out.
        if (c == ']' && bracket > 0) --bracket;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Takes the raw comment, since comment_words removes the mark together with the other brackets.
bool has_diagram_mark(const std::string& comment) {
    return comment.find("[#]") != std::string::npos;
}

// The hyphenation patterns of the notation's language, loaded once; null when Debian's
// dictionary for it is not installed.
const HyphenDict* hyphen_dictionary(Notation notation) {
    struct Free {
        void operator()(HyphenDict* d) const { hnj_hyphen_free(d); }
    };
    // The lock guards the map that all callers share. A dictionary stays loaded until the process
    // ends, so the pointer handed out remains good after the lock is released.
    static std::mutex mutex;
    static std::map<Notation, std::unique_ptr<HyphenDict, Free>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = loaded.find(notation);
    // A null entry counts as found: a missing dictionary is looked for once and not again for each
    // comment.
    if (found != loaded.end()) return found->second.get();
    const NotationRow& row = notation_row(notation);
    const std::string folder = "/usr/share/hyphen/hyph_" + std::string(row.language);
    HyphenDict* dict = nullptr;
    // The file with the region is tried first, then the one with the language alone; the first
    // that loads wins.
    for (const std::string& path : {folder + "_" + row.region + ".dic", folder + ".dic"})
        if (!dict && access(path.c_str(), R_OK) == 0) dict = hnj_hyphen_load(path.c_str());
    return loaded.emplace(notation, std::unique_ptr<HyphenDict, Free>(dict)).first->second.get();
}

void add_move(Paragraph& p, const std::string& san, Notation notation, bool bold) {
    const NotatedMove m = notate_move(san, notation);
    // Taken before the text is added. notate_move counts from the start of the move, so with "Nf3"
    // added at byte 10 its knight is at 10 + 0.
    const std::size_t at = p.text.size();
    p.add(m.text, bold);
    if (notation == Notation::FIGURINE)
        for (const NotatedMove::Piece& piece : m.pieces)
            p.figurines.push_back({at + piece.at, piece.length, piece.kind});
}

std::string known(const std::string& tag) {
    const std::string t = printable_text(tag);
    return t == "?" || t == "-" || t.find_first_not_of("?. ") == std::string::npos ? "" : t;
}

// A PGN date without the parts it leaves unknown: "1858.??.??" is 1858. A date in another
// form is printed as it came.
std::string date_text(const std::string& date) {
    std::string out;
    std::size_t from = 0;
    while (from <= date.size()) {
        const std::size_t dot = std::min(date.find('.', from), date.size());
        const std::string part = date.substr(from, dot - from);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) break;
        out += (out.empty() ? "" : ".") + part;
        from = dot + 1;
    }
    return out.empty() ? date : out;
}

std::string result_text(const std::string& result) {
    if (result == "1-0") return "1\u20130";
    if (result == "0-1") return "0\u20131";
    if (result == "1/2-1/2") return "\u00bd\u2013\u00bd";
    // An unfinished or unknown result, such as "*", prints as nothing.
    return "";
}

std::string players(const PgnGame& game) {
    return printable_text(white_player(game)) + " \u2013 " + printable_text(black_player(game));
}

std::vector<Block> game_header(const PgnGame& game) {
    std::vector<Block> blocks(1);
    // A reference into blocks, valid until the push_back further down may move the elements. All
    // work on the names has to come before it.
    Paragraph& names = blocks[0].paragraph;
    names.size = HEAD_SIZE;
    names.keep_with_next = true;
    names.space_after = 1 * PT;
    for (int side = 0; side < 2; ++side) {
        if (side == 1) names.add(" \u2013 ", true);
        names.add(printable_text(side == 0 ? white_player(game) : black_player(game)), true);
        const std::string elo = known(game.tag(side == 0 ? "WhiteElo" : "BlackElo"));
        if (!elo.empty()) names.add(" (" + elo + ")");
    }
    const std::string result = result_text(game.result);
    if (!result.empty()) names.add("   " + result, true);

    std::string where;
    auto join = [&](const std::string& s) {
        if (s.empty()) return;
        if (!where.empty()) where += ", ";
        where += s;
    };
    join(known(game.tag("Event")));
    join(known(game.tag("Site")));
    const std::string round = known(game.tag("Round"));
    if (!round.empty()) join("round " + round);
    join(date_text(known(game.tag("Date"))));
    // Joins what is known of code, name and variation: "C41", "Philidor Defence" and "Exchange"
    // give "C41 Philidor Defence, Exchange". A missing part takes its separator with it.
    std::string opening = known(game.tag("ECO"));
    const std::string name = known(game.tag("Opening"));
    const std::string variation = known(game.tag("Variation"));
    if (!name.empty()) opening += (opening.empty() ? "" : " ") + name;
    if (!variation.empty()) opening += (opening.empty() ? "" : ", ") + variation;
    for (const std::string& line : {where, opening}) {
        if (line.empty()) continue;
        Block b;
        b.paragraph.size = SMALL_SIZE;
        b.paragraph.keep_with_next = true;
        b.paragraph.space_after = 1 * PT;
        b.paragraph.add(line, false, true);
        blocks.push_back(b);
    }
    // The wider gap goes to whichever line ended up last, the names themselves when no details are
    // known.
    blocks.back().paragraph.space_after = 4 * PT;
    return blocks;
}

// The main line's positions with the marks of their comments, walked forward once: a game's
// diagrams stand at growing plies, so none replays the game from its start.
class MainLine {
  public:
    explicit MainLine(const PgnGame& game) : game_(game), position_(game.start) {}

    chess::Position position_at(int ply) {
        ply = std::clamp(ply, 0, game_.plies());
        // Going back means starting over, and the mark cursors must go back too, as marks_at moves
        // them forward and would miss the earlier ones.
        if (ply < ply_) ply_ = 0, position_ = game_.start, arrow_ = square_ = 0;
        while (ply_ < ply) position_ = chess::after(position_, game_.moves[ply_++]);
        return shown_position(position_);
    }
    template <class Mark>
    static std::vector<Mark> marks_at(const std::vector<Mark>& marks, std::size_t& i, int ply) {
        while (i < marks.size() && marks[i].ply < ply) ++i;
        // The marks must be in rising order of ply. The cursor stops at the first mark of the
        // asked ply and not behind it, so asking again for the same ply gives the same marks.
        std::vector<Mark> found;
        for (std::size_t k = i; k < marks.size() && marks[k].ply == ply; ++k)
            found.push_back(marks[k]);
        return found;
    }
    std::vector<PgnArrow> arrows_at(int ply) { return marks_at(game_.arrows, arrow_, ply); }
    std::vector<PgnSquare> squares_at(int ply) { return marks_at(game_.squares, square_, ply); }

  private:
    // Held by reference, so the game must outlive the walk.
    const PgnGame& game_;
    chess::Position position_;
    int ply_ = 0;
    std::size_t arrow_ = 0, square_ = 0;
};

Block diagram_block(MainLine& line, int ply, const std::string& caption) {
    Block b;
    b.kind = Block::DIAGRAM;
    // Has to come before arrows_at and squares_at below, because position_at resets their cursors
    // when it goes back. Those two may run in either order, as each has its own cursor.
    const chess::Position position = line.position_at(ply);
    const Side side = position.side;
    put_position_on_diagram(b.diagram, position, side, line.arrows_at(ply), line.squares_at(ply));
    b.paragraph.size = SMALL_SIZE;
    b.paragraph.centred = true;
    b.paragraph.space_after = 6 * PT;
    b.paragraph.add(side == WHITE ? "White to move" : "Black to move", false, true);
    if (!caption.empty()) b.paragraph.add(". " + caption, false, true);
    return b;
}

// The game's blocks: its header, then paragraphs of moves and comments, variations of the
// first depth on their own indented lines and deeper ones in brackets within them, and a
// diagram at each mark (and every `every` plies when asked).
std::vector<Block> game_blocks(const PgnGame& game, const BookLayout& layout) {
    std::vector<Block> blocks = game_header(game);
    Paragraph current;
    // Closes the paragraph in progress, if it has any words, and opens a fresh one. The indent is
    // carried over because a diagram may interrupt a text that goes on at the same depth; the
    // offsets and other settings start anew.
    auto flush = [&] {
        if (!current.empty()) {
            Block b;
            b.paragraph = current;
            blocks.push_back(b);
        }
        const double indent = current.indent;
        current = Paragraph();
        current.indent = indent;
    };
    // Per depth: the half-move index of the last move written there, and of the next one.
    std::vector<int> last(1, -1), next(1, 0);
    // Whether the next move must show its number even if it is Black's. That holds at the start
    // and after anything that interrupts the moves: a variation, a comment or a diagram.
    bool number_due = true;
    MainLine line(game);
    // -1 means no diagram yet; 0 would not do, as position_at takes it for the start position.
    int marked = -1;              // the ply of the last diagram
    std::size_t marked_block = 0; // and its block
    for (const MovetextItem& item : game.movetext) {
        const std::size_t d = static_cast<std::size_t>(std::max(0, item.depth));
        if (item.kind == MovetextItem::VARIATION_START) {
            if (last.size() <= d) last.resize(d + 1, -1), next.resize(d + 1, 0);
            // The variation's first move replaces the last move written one level up.
            next[d] = d > 0 ? std::max(0, last[d - 1]) : 0;
            // Suppose 1. e4 e5 has been written, so last[0] is 1. A variation now gets next[1] = 1
            // and last[1] = 0, and its first move is numbered as an alternative to Black's e5.
            last[d] = next[d] - 1;
            if (d == 1) {
                flush();
                current.indent = 12 * PT;
            } else {
                current.space();
                current.add("(");
            }
            number_due = true;
            continue;
        }
        if (item.kind == MovetextItem::VARIATION_END) {
            if (d == 1) {
                flush();
                current.indent = 0;
            } else {
                current.add(")");
            }
            number_due = true;
            continue;
        }
        // Makes room for an item whose depth no variation start has announced, so the indexing
        // below stays in range.
        if (d >= next.size()) last.resize(d + 1, -1), next.resize(d + 1, 0);
        const bool main = d == 0;
        switch (item.kind) {
        case MovetextItem::MOVE: {
            const int index = next[d];
            // A number ending in "..." marks a Black move. It is left out in a running line, "1.
            // e4 e5", but printed when number_due is set, as in "1... e5" after a comment.
            const std::string number = game.move_number(index);
            const bool black =
                number.size() > 3 && number.compare(number.size() - 3, 3, "...") == 0;
            current.space();
            // A move is never split from its number: a no-break space holds them together.
            if (!black || number_due) current.add(number + "\u00a0", main);
            add_move(current, item.text, layout.notation, main);
            // last is what a variation opened now would replace, and next is where this depth goes
            // on. Both are kept per depth, so the outer line resumes at its own place after a
            // variation.
            last[d] = index;
            next[d] = index + 1;
            number_due = false;
            // With diagram_every at 10, the main line gets diagrams after plies 10, 20, 30 and so
            // on.
            if (main && item.ply > 0 && layout.diagram_every > 0 &&
                item.ply % layout.diagram_every == 0) {
                flush();
                blocks.push_back(diagram_block(line, item.ply, ""));
                // Remembered so that a "[#]" comment at the same ply replaces this diagram instead
                // of adding a second one.
                marked = item.ply;
                marked_block = blocks.size() - 1;
                number_due = true;
            }
            break;
        }
        case MovetextItem::NAG: {
            const std::string symbol = nag_symbol(item.text);
            if (symbol.empty()) break;
            // Signs up to $6, and symbols written out such as "!", sit tight against the move.
            // Higher numbers are judgements of the position and get a thin space before them.
            const bool suffix = item.text[0] != '$' || std::atoi(item.text.c_str() + 1) <= 6;
            if (!suffix) current.add("\u2009");
            current.add(symbol, main);
            break;
        }
        case MovetextItem::COMMENT: {
            const std::string words = comment_words(item.text);
            // A mark inside a variation makes no diagram, since MainLine knows the positions of
            // the main line alone. Its words are still printed in the text.
            if (main && has_diagram_mark(item.text)) {
                flush();
                if (item.ply != marked) {
                    blocks.push_back(diagram_block(line, item.ply, words));
                    marked_block = blocks.size() - 1;
                } else if (!words.empty()) {
                    // The author's mark falls on a diagram --diagram-every already set there:
                    // one diagram, with the author's caption.
                    blocks[marked_block] = diagram_block(line, item.ply, words);
                }
                marked = item.ply;
                number_due = true;
                break;
            }
            if (words.empty()) break;
            current.space();
            // The comment is hyphenated before it is added, so the soft hyphens lie ahead of every
            // offset recorded later and shift none of them.
            current.add(hyphenated(words, layout.notation));
            number_due = true;
            break;
        }
        default:
            break;
        }
    }
    const std::string result = result_text(game.result);
    if (!result.empty()) {
        // The result belongs to the main line, so it must not end up in a variation's indented
        // paragraph. The indent is cleared after flush because flush carries it over.
        if (current.indent > 0) flush(), current.indent = 0;
        current.space();
        current.add(result, true);
    }
    flush();
    // There is always a last block, as game_header returns at least the names. The gap parts this
    // game from the next.
    blocks.back().paragraph.space_after = 14 * PT;
    return blocks;
}

// ---- Pages ----

struct PageSizePt {
    double width, height;
};

PageSizePt paper_size(Paper paper) {
    // A4 is 210 by 297 mm at 72 points an inch. Every other value gets US Letter, 8.5 by 11
    // inches.
    return paper == Paper::A4 ? PageSizePt{595.276, 841.890} : PageSizePt{612, 792};
}

constexpr double MARGIN = 54 * PT;
constexpr double GUTTER = 18 * PT;

// What is drawn where: a line of a laid-out paragraph, or a diagram.
struct Placed {
    double x, y; // the line's baseline start, or the diagram's top left
    // Shared, because the lines of one paragraph may lie in different columns or pages and the
    // layout has to last until all are drawn.
    LayoutPtr layout;
    int line = -1;
    // Not owned: it points into the blocks that book_pdf_bytes keeps.
    const Diagram* diagram = nullptr;
    double side = 0;
};

struct Page {
    std::vector<Placed> items;
    std::string head; // the players of the game at the top of the page
};

// Fills pages from top to bottom and left to right. The state is a cursor, made up of the last
// page, column_ and y_, which moves forward and not back. Nothing is drawn here: the items are
// collected with their final coordinates, and the drawing pass reads them through pages().
class Pages {
  public:
    Pages(PageSizePt size, int columns) : size_(size), columns_(columns) {
        // On A4 with two columns: (595.276 - 108 - 18) / 2 = 234.6 points.
        column_width_ = (size.width - 2 * MARGIN - (columns - 1) * GUTTER) / columns;
    }
    double column_width() const { return column_width_; }

    // Holds for pages started from now on. A page already begun keeps the players it opened with,
    // so this is called before the new game asks for room.
    void set_game(const std::string& head) { game_head_ = head; }
    // The index of the current page from 0, or -1 before the first one exists.
    int page() const { return static_cast<int>(pages_.size()) - 1; }

    // Starts a new column (and page) unless this one is still empty.
    void break_column() {
        // The exact comparison works because next_column sets y_ from top() itself. Without the
        // test a break in an empty column would leave it blank.
        if (!pages_.empty() && y_ == top()) return;
        next_column();
    }
    double room() {
        // Opens the first page on demand, so asking for room also makes current() valid.
        if (pages_.empty()) next_column();
        return bottom() - y_;
    }

    // Places the lines of a laid-out paragraph, moving on between columns and pages: never
    // one line alone at either end of a column when the paragraph has more.
    void place_text(const LayoutPtr& layout, double indent, double space_after) {
        struct Line {
            double height, baseline, x;
        };
        std::vector<Line> lines;
        PangoLayoutIter* it = pango_layout_get_iter(layout.get());
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            // Pango measures lines from the top of the whole layout. Taking each baseline relative
            // to its own line lets the line be placed in any column.
            const double top = double(logical.y) / PANGO_SCALE;
            lines.push_back({double(logical.height) / PANGO_SCALE,
                             double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE - top,
                             double(logical.x) / PANGO_SCALE});
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        const int n = static_cast<int>(lines.size());
        int i = 0;
        while (i < n) {
            double room_left = room();
            // Counts the whole lines that fit. The 0.01 absorbs rounding, so a line that fits
            // exactly is not pushed on.
            int fit = 0;
            for (double used = 0; i + fit < n && used + lines[i + fit].height <= room_left + 0.01;
                 ++fit)
                used += lines[i + fit].height;
            // The answer may be 0, and then the loop moves to the next column. An empty column
            // takes at least one line, which is why the loop ends.
            fit = book_lines_in_column(fit, n - i, y_ == top());
            for (int k = 0; k < fit; ++k, ++i) {
                Placed p;
                p.x = x() + indent + lines[i].x;
                p.y = y_ + lines[i].baseline;
                p.layout = layout;
                p.line = i;
                current().items.push_back(p);
                y_ += lines[i].height;
            }
            if (i < n) next_column();
        }
        // May carry y_ below the bottom. room() is then negative, and whatever comes next goes to
        // a new column.
        y_ += space_after;
    }

    void place_diagram(const Diagram* diagram, double side) {
        // Tests the diagram alone. Keeping its caption in the same column is the caller's task,
        // done before this call.
        if (room() < side) next_column();
        Placed p;
        p.x = x() + (column_width_ - side) / 2;
        p.y = y_;
        p.diagram = diagram;
        p.side = side;
        current().items.push_back(p);
        y_ += side + 3 * PT;
    }

    const std::vector<Page>& pages() const { return pages_; }
    double top() const { return MARGIN + 10 * PT; }
    double bottom() const { return size_.height - MARGIN; }

  private:
    Page& current() { return pages_.back(); }
    double x() const { return MARGIN + column_ * (column_width_ + GUTTER); }
    void next_column() {
        // With two columns, column_ goes from 0 to 1 on the same page, and the step to 2 starts a
        // new one. Without any page the increment is skipped and the first page is made.
        if (pages_.empty() || ++column_ >= columns_) {
            pages_.emplace_back();
            pages_.back().head = game_head_;
            column_ = 0;
        }
        y_ = top();
    }

    PageSizePt size_;
    int columns_;
    double column_width_;
    std::vector<Page> pages_;
    int column_ = 0;
    double y_ = 0;
    std::string game_head_;
};

// The lines of the table of games that one page holds.
constexpr int CONTENTS_LINES = 44;

// Shows one line of text apart from the flow: heads, page numbers and contents. The text is laid
// out like a paragraph, but its first line alone is drawn at the given baseline.
void show_text_at(cairo_t* cr, PangoContext* context, const std::string& text, double size,
                  double x, double baseline, double width, PangoAlignment align, bool italic) {
    Paragraph p;
    p.size = size;
    p.add(text, false, italic);
    LayoutPtr l = make_layout(context, p, width);
    pango_layout_set_alignment(l.get(), align);
    // Cuts text that is too long with an ellipsis, where it would otherwise wrap onto lines that
    // are not shown.
    pango_layout_set_ellipsize(l.get(), PANGO_ELLIPSIZE_END);
    // A line shown alone is not moved by the layout's alignment: its offset is added here.
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(l.get(), 0), nullptr, &logical);
    const double line_width = double(logical.width) / PANGO_SCALE;
    const double offset = align == PANGO_ALIGN_CENTER  ? (width - line_width) / 2
                          : align == PANGO_ALIGN_RIGHT ? width - line_width
                                                       : 0;
    // A number 10 points wide, set right in a width of 36, starts 26 points in. The 0 keeps an
    // overlong line from starting left of x.
    cairo_move_to(cr, x + std::max(0.0, offset), baseline);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(l.get(), 0));
}

} // namespace

const char* notation_word(Notation notation) {
    return notation_row(notation).word;
}

// An unknown word gives false and leaves *notation as it was.
bool notation_from_word(const std::string& word, Notation* notation) {
    for (const NotationRow& row : NOTATIONS)
        if (word == row.word) {
            *notation = row.notation;
            return true;
        }
    return false;
}

// Puts soft hyphens (U+00AD) at the places where a word may be divided; they show up only where a
// line breaks. The words are walked character by character, letters gathered into words and all
// else copied as it is. Without a dictionary the text comes back unchanged.
std::string hyphenated(const std::string& words, Notation notation) {
    const HyphenDict* dict = hyphen_dictionary(notation);
    if (!dict) return words;
    // Words of more letters break too rarely to matter, and the patterns' work grows with them.
    constexpr std::size_t MIN_LETTERS = 5, MAX_BYTES = 64;
    std::string out;
    const char* const end = words.data() + words.size();
    auto letter_at = [&](const char* p) {
        // Bytes that are not valid UTF-8 come back as values above the Unicode range and so count
        // as no letter.
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        return c < 0x110000 && g_unichar_isalpha(c);
    };
    for (const char* p = words.data(); p < end;) {
        if (!letter_at(p)) {
            const gunichar c = g_utf8_get_char_validated(p, end - p);
            // An invalid byte is stepped over singly, so p moves on whatever the input holds.
            const char* next = c < 0x110000 ? g_utf8_next_char(p) : p + 1;
            out.append(p, next);
            p = next;
            continue;
        }
        const char* word_end = p;
        std::size_t letters = 0;
        for (; word_end < end && letter_at(word_end); ++letters)
            word_end = g_utf8_next_char(word_end);
        const std::string word(p, word_end);
        p = word_end;
        // Allocated by GLib, so both ways out of this block must free it.
        gchar* lower = g_utf8_strdown(word.data(), static_cast<gssize>(word.size()));
        // The patterns are of small letters; a word whose small letters are of other lengths
        // (rare) is left whole, as its breaks would not fall between the same bytes.
        if (letters < MIN_LETTERS || word.size() > MAX_BYTES || std::strlen(lower) != word.size()) {
            g_free(lower);
            out += word;
            continue;
        }
        // libhyphen asks for a buffer five bytes longer than the word.
        std::vector<char> hyphens(word.size() + 5, 0);
        char** rep = nullptr;
        int* pos = nullptr;
        int* cut = nullptr;
        // The last four numbers ask for at least two letters before a break and three after it,
        // for the word as a whole and for the parts of a compound.
        hnj_hyphen_hyphenate3(const_cast<HyphenDict*>(dict), lower, static_cast<int>(word.size()),
                              hyphens.data(), nullptr, &rep, &pos, &cut, 2, 3, 2, 3);
        g_free(lower);
        // An odd value at k allows a break after byte k. The values were found for the small
        // letters but are applied to the word as written, which works because both have the same
        // length.
        for (std::size_t k = 0; k < word.size(); ++k) {
            out += word[k];
            // A byte of the form 10xxxxxx continues a character, and a soft hyphen before it would
            // split that character. The end of the word is no place for one either.
            const bool between_letters =
                k + 1 < word.size() && (static_cast<unsigned char>(word[k + 1]) & 0xc0) != 0x80;
            // A break that changes the letters (old German "ck" to "k-k") is not taken.
            if ((hyphens[k] & 1) && between_letters && !(rep && rep[k])) out += "\u00ad";
        }
        // The library allocates these arrays when a break changes letters, and leaves it to the
        // caller to free them and the strings in rep.
        if (rep) {
            for (std::size_t k = 0; k < word.size(); ++k) std::free(rep[k]);
            std::free(rep);
            std::free(pos);
            std::free(cut);
        }
    }
    return out;
}

// How many of a paragraph's remaining lines go into this column, given that fit of them have room.
// 0 sends them to the next column. With 5 of 6 fitting, 4 stay and 2 go on; with 2 of 3, none stay
// unless the column is empty.
int book_lines_in_column(int fit, int rest, bool column_empty) {
    // Comes first, so a paragraph of one line, or the end of a longer one, is not held back as an
    // orphan.
    if (fit >= rest) return rest;
    // No widow: the last line goes on with the one before it, or the paragraph goes on whole
    // when that would leave one line alone here.
    if (rest - fit == 1) fit = fit >= 3 ? fit - 1 : column_empty ? fit : 0;
    if (fit == 1 && !column_empty) fit = 0; // no orphan
    // An empty column takes a line whatever: the next one has no more room.
    return std::max(fit, column_empty ? 1 : 0);
}

// Writes a SAN move with the letters of a notation and records where each piece letter went.
// "e8=Q" in German becomes "e8=D", with a queen of one byte at offset 3. Squares, captures, checks
// and castling pass through unchanged.
NotatedMove notate_move(const std::string& san, Notation notation) {
    NotatedMove m;
    const NotationRow& row = notation_row(notation);
    for (std::size_t i = 0; i < san.size(); ++i) {
        const char* letter = nullptr;
        // A piece letter starts a move, or follows "=" as the piece promoted to.
        const bool piece_place = i == 0 || san[i - 1] == '=';
        if (piece_place)
            for (int k = 0; k < 5; ++k)
                if (san[i] == SAN_LETTERS[k]) {
                    // The offset is the length of m.text before the letter is appended below, so
                    // the order matters. It counts bytes of the output, which differ from san's
                    // once a letter is longer.
                    letter = row.letters[k];
                    m.pieces.push_back({m.text.size(), std::string(letter).size(), SAN_KINDS[k]});
                }
        m.text += letter ? std::string(letter) : std::string(1, san[i]);
    }
    return m;
}

std::string nag_symbol(const std::string& nag) {
    if (nag.empty()) return "";
    // A symbol already written out, such as "!?", is its own answer.
    if (nag[0] != '$') return nag;
    // Text after "$" that is no number gives 0, which has no row and so no symbol.
    const int number = std::atoi(nag.c_str() + 1);
    for (const NagRow& row : NAGS)
        if (row.number == number) return row.symbol;
    return "";
}

// Builds the whole book in two passes: the first turns games into placed items and notes each
// game's first page, the second draws the contents and then the pages. On failure it returns an
// empty string; why is filled in when the diagram limit is passed. When diagrams is given, it
// receives the place of every diagram.
std::string book_pdf_bytes(const std::vector<PgnGame>& games, const BookLayout& layout,
                           std::vector<BookDiagram>* diagrams, std::string* why) {
    // The PDF surface writes into this string as it goes, so it must stay in place until the
    // surface is finished.
    std::string bytes;
    const PageSizePt size = paper_size(layout.paper);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_bytes, &bytes, size.width, size.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return "";
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Chess games");
    cairo_t* cr = cairo_create(surface);
    PangoContext* context = pango_cairo_create_context(cr);
    // At 72 dots an inch a font point equals one unit of the page.
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, text measures are not rounded to whole units, which would be coarse at one
    // unit a point.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Without this renderer Pango would leave the figurines' places blank.
    pango_cairo_context_set_shape_renderer(context, draw_figurine_shape, nullptr, nullptr);

    const int columns = std::clamp(layout.columns, 1, 2);
    Pages pages(size, columns);
    const double width = pages.column_width();
    // Zero or less means 80% of the column but at most 200 points; up to 1 is a share of the
    // column; more is a width in points. In a column of 234.6 points, 0 gives 187.7, 0.5 gives
    // 117.3 and 300 is cut to 234.6.
    const double diagram_side = layout.diagram_width <= 0   ? std::min(0.8 * width, 200 * PT)
                                : layout.diagram_width <= 1 ? layout.diagram_width * width
                                                            : std::min(layout.diagram_width, width);
    // Rounds up: 44 games need (44 + 43) / 44 = 1 page, 45 need 2, and none need 0.
    const int contents_pages =
        layout.contents ? static_cast<int>((games.size() + CONTENTS_LINES - 1) / CONTENTS_LINES)
                        : 0;

    // Every game's blocks are kept until the pages are drawn: the diagrams are drawn from them.
    std::vector<std::vector<Block>> all(games.size());
    std::vector<int> first_page(games.size(), 0);
    std::size_t diagram_count = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        // Filled in place. The outer vector has its full size from the start, so the diagram
        // pointers taken below remain valid.
        all[g] = game_blocks(games[g], layout);
        for (const Block& b : all[g]) diagram_count += b.kind == Block::DIAGRAM;
        // The count runs over all games so far and is checked before this game is laid out. This
        // early return has to release everything created above.
        if (diagram_count > MAX_BOOK_DIAGRAMS) {
            if (why)
                *why = "the games up to game " + std::to_string(games[g].number) +
                       " call for more than " + std::to_string(MAX_BOOK_DIAGRAMS) + " diagrams";
            g_object_unref(context);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            return "";
        }
        pages.set_game(players(games[g]));
        // A game starts with its header and at least a few lines in one column.
        const double start_room = 4 * HEAD_SIZE + 8 * BODY_SIZE * 1.4;
        // The room asked for is 4 * 11 + 8 * 9 * 1.4 = 144.8 points. Calling room() also makes
        // sure that a page exists for first_page below.
        if (pages.room() < start_room) pages.break_column();
        // Read after the possible break, or the contents would name the page before.
        first_page[g] = pages.page();
        for (const Block& b : all[g]) {
            if (b.kind == Block::DIAGRAM) {
                const double caption = 3 * SMALL_SIZE * 1.4;
                // Keeps 3 * 8 * 1.4 = 33.6 points free for the caption, which follows as ordinary
                // text after the diagram.
                if (pages.room() < diagram_side + caption) pages.break_column();
                pages.place_diagram(&b.diagram, diagram_side);
            } else if (b.paragraph.keep_with_next && pages.room() < 3 * HEAD_SIZE) {
                pages.break_column();
            }
            // Reached for both kinds of block: for a diagram the paragraph is its caption.
            const LayoutPtr l = make_layout(context, b.paragraph, width);
            pages.place_text(l, b.paragraph.indent, b.paragraph.space_after);
        }
    }

    int number = 0;
    // Ends a page: counts it, prints its number and sends it out. Everything else on the page must
    // be drawn before this call.
    auto foot = [&] {
        ++number;
        show_text_at(cr, context, std::to_string(number), SMALL_SIZE, MARGIN,
                     size.height - MARGIN / 2, size.width - 2 * MARGIN, PANGO_ALIGN_CENTER, false);
        cairo_show_page(cr);
    };
    for (int c = 0; c < contents_pages; ++c) {
        double y = MARGIN + 10 * PT;
        if (c == 0) {
            show_text_at(cr, context, "Contents", HEAD_SIZE * 1.3, MARGIN, y,
                         size.width - 2 * MARGIN, PANGO_ALIGN_LEFT, false);
            y += 2 * HEAD_SIZE;
        }
        // Page c lists the games from c * 44 on, so the second one starts with index 44, printed
        // as 45.
        for (std::size_t g = c * CONTENTS_LINES;
             g < games.size() && g < std::size_t(c + 1) * CONTENTS_LINES; ++g) {
            const PgnGame& game = games[g];
            std::string line = std::to_string(g + 1) + ". " + players(game);
            const std::string event = known(game.tag("Event"));
            const std::string year = game_year(game);
            if (!event.empty() || !year.empty())
                line += ", " + event + (event.empty() || year.empty() ? "" : " ") + year;
            const std::string result = result_text(game.result);
            if (!result.empty()) line += "  " + result;
            const double text_width = size.width - 2 * MARGIN - 36 * PT;
            show_text_at(cr, context, line, BODY_SIZE, MARGIN, y, text_width, PANGO_ALIGN_LEFT,
                         false);
            // first_page counts from 0 and leaves out the contents. With two contents pages, a
            // game on the first page of games is listed at 2 + 0 + 1 = 3, the number that foot
            // prints there.
            show_text_at(cr, context, std::to_string(contents_pages + first_page[g] + 1), BODY_SIZE,
                         MARGIN + text_width, y, 36 * PT, PANGO_ALIGN_RIGHT, false);
            // Lines are 13.5 points apart. On the first page the last of 44 stands at 64 + 22 + 43
            // * 13.5 = 666.5, above the lower margin at 738 on the shorter paper.
            y += BODY_SIZE * 1.5;
        }
        foot();
    }
    for (const Page& page : pages.pages()) {
        // foot has not counted this page yet, so number is still the page's index from 0, contents
        // pages included.
        for (const Placed& p : page.items)
            if (p.diagram && diagrams) diagrams->push_back({number, p.x, p.y, p.side, *p.diagram});
        show_text_at(cr, context, page.head, SMALL_SIZE, MARGIN, MARGIN - 6 * PT,
                     size.width - 2 * MARGIN, PANGO_ALIGN_CENTER, true);
        for (const Placed& p : page.items) {
            if (p.diagram) {
                draw_vector_diagram(cr, *p.diagram, VectorStyle::PRINT, p.x, p.y, p.side, p.side,
                                    false, true);
                continue;
            }
            // The line is drawn from its baseline, which place_text worked out; Pango starts at
            // cairo's current point.
            cairo_move_to(cr, p.x, p.y);
            pango_cairo_show_layout_line(cr,
                                         pango_layout_get_line_readonly(p.layout.get(), p.line));
        }
        foot();
    }
    g_object_unref(context);
    cairo_destroy(cr);
    // Finishing writes the end of the PDF into bytes. The status is read after it, so that a
    // failure in these last writes is noticed too.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? bytes : "";
}
