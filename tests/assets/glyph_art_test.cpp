/*
 * Draws the chess figures on the shared canvas and checks which cells they turn black or white,
 * and checks the point and step tables directly. draw_alone fills the canvas with a marker value,
 * runs one drawer and copies what it wrote into two sets of cells relative to the square's origin;
 * the tests of figures compare those sets. enclosed_by turns a black outline into the area within
 * it, which gives silhouettes and the insides of outlined pieces. Each drawing overwrites the
 * canvas, so its cells must be copied out before the next one starts.
 */
#include "assets/glyph_art.h"
#include "ui/editor_state.h"
#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>; // dx, dy from the square's origin

// Must differ from 0 (white) and 1 (black), or a cell painted white could not be told from one the
// drawer left alone.
constexpr std::uint8_t UNTOUCHED = 7;
// A square well inside the canvas, so cells just outside it can be looked at too.
constexpr int X0 = 9 + 72 * 3;
constexpr int Y0 = 9 + 72 * 3;

struct Drawer {
    int kind;
    void (*draw)(int, int);
    // Inclusive limits, not exact extents: a smaller figure passes. A limit of 72 is one cell
    // beyond the square, which spans 0 to 71, and leaves room there for white border only.
    int dx_min, dx_max, dy_min, dy_max; // the cells a glyph may write, its white border included
};

// The eleven drawers made from the generated artwork.
const Drawer DRAWERS[] = {
    {WHITE_KING, glyph_white_king, 2, 71, 4, 70},
    {WHITE_QUEEN, glyph_white_queen, 0, 71, 4, 69},
    {WHITE_ROOK, glyph_white_rook, 5, 66, 5, 67},
    {WHITE_BISHOP, glyph_white_bishop, 1, 72, 2, 72},
    {WHITE_KNIGHT, glyph_white_knight, 2, 70, 5, 71},
    {WHITE_PAWN, glyph_white_pawn, 11, 60, 5, 67},
    {BLACK_KING, glyph_black_king, 1, 72, 3, 71},
    {BLACK_QUEEN, glyph_black_queen, 1, 71, 3, 70},
    {BLACK_BISHOP, glyph_black_bishop, 1, 72, 1, 71},
    {BLACK_KNIGHT, glyph_black_knight, 1, 70, 4, 69},
    {BLACK_PAWN, glyph_black_pawn, 11, 60, 5, 67},
};

// What one drawer wrote on a canvas whose cells all held UNTOUCHED.
struct Drawing {
    // A cell is in at most one of the two sets; a cell in neither kept the background.
    std::set<Cell> white, black;
    bool written(Cell c) const { return white.count(c) || black.count(c); }
};

Drawing draw_alone(void (*draw)(int, int)) {
    std::memset(canvas, UNTOUCHED, sizeof canvas);
    draw(X0, Y0);
    Drawing d;
    // The scan takes in the square and its eight neighbours, canvas cells 153 to 368 both ways
    // with an origin of 225, so that writing outside the square is seen as well.
    for (int dx = -72; dx < 144; ++dx)
        for (int dy = -72; dy < 144; ++dy) {
            std::uint8_t v = canvas_cell(X0 + dx, Y0 + dy);
            if (v == 0) d.white.insert({dx, dy});
            if (v == 1) d.black.insert({dx, dy});
            // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that
            // returns void.
            EXPECT_TRUE(v == 0 || v == 1 || v == UNTOUCHED) << dx << "," << dy;
        }
    return d;
}

// Cells of the square not black and not joined to the square's outside through such cells (steps
// to the four neighbours): what the black cells enclose.
std::set<Cell> enclosed_by(const std::set<Cell>& black) {
    std::set<Cell> outside;
    // The fill starts in a ring one cell wide around the square (-1 and 72). Through it the fill
    // reaches all four sides even where black touches the square's edge and would cut one part of
    // the background off from another.
    std::vector<Cell> todo{{-1, -1}};
    while (!todo.empty()) {
        Cell c = todo.back();
        todo.pop_back();
        // Keeps the fill within 74 by 74 cells; without this limit it would never end.
        if (c.first < -1 || c.second < -1 || c.first > 72 || c.second > 72) continue;
        // A cell can be pushed from several neighbours, so repeats are dropped here. As steps go
        // only to the four neighbours, black cells that touch just at their corners still hold the
        // fill back.
        if (outside.count(c) || black.count(c)) continue;
        outside.insert(c);
        todo.push_back({c.first + 1, c.second});
        todo.push_back({c.first - 1, c.second});
        todo.push_back({c.first, c.second + 1});
        todo.push_back({c.first, c.second - 1});
    }
    std::set<Cell> inside;
    for (int dx = 0; dx < 72; ++dx)
        for (int dy = 0; dy < 72; ++dy)
            if (!black.count({dx, dy}) && !outside.count({dx, dy})) inside.insert({dx, dy});
    return inside;
}

bool is_hatched(int dx, int dy) {
    // Two of every seven diagonals are hatched. % keeps the sign of a negative difference, hence
    // the added 7: dx 6, dy 0 gives -6, then 1, which is hatched, while dx 5, dy 0 gives 2, which
    // is not.
    return ((dy - dx) % 7 + 7) % 7 <= 1;
}

} // namespace

TEST(GlyphArt, PointListsAreSortedFreeOfRepeatsAndDisjoint) {
    for (int kind : {WHITE_KING, WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                     BLACK_QUEEN}) {
        SCOPED_TRACE(kind);
        const GlyphPoints& g = GLYPH_POINTS[kind];
        ASSERT_GT(g.white_count, 500);
        ASSERT_GT(g.black_count, 300);
        std::vector<Cell> white, black;
        for (int i = 0; i < g.white_count; ++i) white.push_back({g.white[i].dx, g.white[i].dy});
        for (int i = 0; i < g.black_count; ++i) black.push_back({g.black[i].dx, g.black[i].dy});
        // Pairs compare by dx first, then dy, so the lists run column by column. The checks below
        // rest on this order: adjacent_find sees only repeats that stand side by side, and
        // set_intersection needs sorted input.
        EXPECT_TRUE(std::is_sorted(white.begin(), white.end()));
        EXPECT_TRUE(std::is_sorted(black.begin(), black.end()));
        EXPECT_EQ(std::adjacent_find(white.begin(), white.end()), white.end());
        EXPECT_EQ(std::adjacent_find(black.begin(), black.end()), black.end());
        std::vector<Cell> both;
        std::set_intersection(white.begin(), white.end(), black.begin(), black.end(),
                              std::back_inserter(both));
        EXPECT_TRUE(both.empty()) << both.size() << " cells in both lists";
    }
    // These four kinds have no points and must have steps in the other table instead.
    for (int kind : {BLACK_KING, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN}) {
        EXPECT_EQ(GLYPH_POINTS[kind].white_count + GLYPH_POINTS[kind].black_count, 0) << kind;
        EXPECT_GT(GLYPH_STEPS[kind].count, 0) << kind;
    }
}

TEST(GlyphArt, EachGlyphWritesOnlyInItsPlaceAndBlackOnlyInsideItsSquare) {
    for (const Drawer& d : DRAWERS) {
        SCOPED_TRACE(d.kind);
        Drawing g = draw_alone(d.draw);
        ASSERT_FALSE(g.black.empty());
        int lo_x = 99, hi_x = -99, lo_y = 99, hi_y = -99;
        // The list holds pointers, so the two sets are walked without being copied.
        for (const auto* cells : {&g.white, &g.black})
            for (Cell c : *cells) {
                lo_x = std::min(lo_x, c.first), hi_x = std::max(hi_x, c.first);
                lo_y = std::min(lo_y, c.second), hi_y = std::max(hi_y, c.second);
            }
        EXPECT_GE(lo_x, d.dx_min);
        EXPECT_LE(hi_x, d.dx_max);
        EXPECT_GE(lo_y, d.dy_min);
        EXPECT_LE(hi_y, d.dy_max);
        for (Cell c : g.black) {
            ASSERT_TRUE(c.first >= 0 && c.first <= 71 && c.second >= 0 && c.second <= 71)
                << "black at " << c.first << "," << c.second;
        }
        // Figures stand on the board's common base line and fill their height.
        int black_lo_y = 99, black_hi_y = -99;
        for (Cell c : g.black)
            black_lo_y = std::min(black_lo_y, c.second),
            black_hi_y = std::max(black_hi_y, c.second);
        // dy grows from the base to the top, so the lowest black row must be at 10 or below, and
        // the highest at least 50 rows above it.
        EXPECT_LE(black_lo_y, 10);
        EXPECT_GE(black_hi_y - black_lo_y, 50);
    }
}

TEST(GlyphArt, EveryBlackCellHasFourWhiteCellsAroundItInsideTheSquare) {
    for (const Drawer& d : DRAWERS) {
        SCOPED_TRACE(d.kind);
        Drawing g = draw_alone(d.draw);
        // Counts pairs of a black cell and an unwritten cell near it, so one gap may count many
        // times; only zero matters.
        int bare = 0;
        for (Cell b : g.black)
            for (int i = -4; i <= 4; ++i)
                for (int j = -4; j <= 4; ++j) {
                    Cell c{b.first + i, b.second + j};
                    // The nine by nine block around a black cell is cut at the square's edges, and
                    // column dx 0 is left out as well. A black cell at dx 3 is thus checked from
                    // dx 1 to 7.
                    if (c.first < 1 || c.first > 71 || c.second < 0 || c.second > 71) continue;
                    if (!g.written(c)) ++bare;
                }
        EXPECT_EQ(bare, 0) << "cells near the figure left to the background";
    }
}

TEST(GlyphArt, OnADarkSquareTheInsideIsWhiteAndTheHatchingStaysOutsideTheBorder) {
    for (const Drawer& d : DRAWERS) {
        SCOPED_TRACE(d.kind);
        // Taken first, because draw_alone wipes the canvas that the dark square is then drawn on.
        Drawing alone = draw_alone(d.draw);
        std::memset(canvas, 0, sizeof canvas);
        // The hatching has to come before the figure, whose white cells must cover it. Drawn
        // afterwards it would run through the piece.
        canvas_hatch_square(X0, Y0);
        d.draw(X0, Y0);
        for (int dx = 0; dx < 72; ++dx)
            for (int dy = 0; dy < 72; ++dy) {
                std::uint8_t v = canvas_cell(X0 + dx, Y0 + dy);
                if (alone.black.count({dx, dy}))
                    ASSERT_EQ(v, 1) << dx << "," << dy;
                else if (alone.white.count({dx, dy}))
                    ASSERT_EQ(v, 0) << dx << "," << dy;
                else
                    ASSERT_EQ(v, is_hatched(dx, dy) ? 1 : 0) << dx << "," << dy;
            }
        // Nothing the outline encloses is left to the hatching.
        for (Cell c : enclosed_by(alone.black))
            ASSERT_TRUE(alone.white.count(c)) << c.first << "," << c.second;
    }
}

TEST(GlyphArt, TheBorderCutsNoSpecksOutOfTheHatching) {
    for (const Drawer& d : DRAWERS) {
        SCOPED_TRACE(d.kind);
        Drawing g = draw_alone(d.draw);
        // The hatched cells that stay visible. A band is two diagonals wide, so its cells connect
        // by steps to the four neighbours and an uncut band forms one part.
        std::set<Cell> left;
        for (int dx = 0; dx < 72; ++dx)
            for (int dy = 0; dy < 72; ++dy)
                if (is_hatched(dx, dy) && !g.written({dx, dy})) left.insert({dx, dy});
        std::set<Cell> seen;
        for (Cell start : left) {
            if (seen.count(start)) continue;
            std::set<Cell> part;
            std::vector<Cell> todo{start};
            while (!todo.empty()) {
                Cell c = todo.back();
                todo.pop_back();
                if (part.count(c) || !left.count(c)) continue;
                part.insert(c);
                todo.push_back({c.first + 1, c.second});
                todo.push_back({c.first - 1, c.second});
                todo.push_back({c.first, c.second + 1});
                todo.push_back({c.first, c.second - 1});
            }
            seen.insert(part.begin(), part.end());
            // Small parts also arise where the square's corner cuts a band: (0,70), (0,71) and
            // (1,71) make a part of three. Such a part reaches outside the figure's limits and is
            // no speck, so only parts wholly within them count.
            bool in_place = std::all_of(part.begin(), part.end(), [&](Cell c) {
                return c.first >= d.dx_min && c.first <= d.dx_max && c.second >= d.dy_min &&
                       c.second <= d.dy_max;
            });
            EXPECT_FALSE(part.size() <= 6 && in_place)
                << "a speck of " << part.size() << " at " << start.first << "," << start.second;
        }
    }
}

// The white rook is the black rook's silhouette with two rows fewer in the base (dy 10, 11) and
// in the top (dy 55, 56), so that it keeps the white pieces' placement.
TEST(GlyphArt, WhiteRookIsTheBlackRooksSilhouetteAsAnOutline) {
    std::set<Cell> black = draw_alone(glyph_black_rook).black;
    std::set<Cell> white = draw_alone(glyph_white_rook).black;
    std::set<Cell> expected, shape;
    for (const auto* from : {&black, &white}) {
        std::set<Cell> inside = enclosed_by(*from);
        inside.insert(from->begin(), from->end());
        // The loop variable is compared by address to tell the two figures apart; the white
        // silhouette is kept as it is, and only the black one is reshaped.
        if (from == &white) {
            shape = inside;
            continue;
        }
        for (Cell c : inside) {
            int y = c.second;
            if (y == 10 || y == 11 || y == 55 || y == 56) continue;
            // Closes the gaps left by the dropped rows from both ends: dy 9 moves to 11, rows 12
            // to 54 stay, and dy 57 moves to 55.
            expected.insert({c.first, y < 10 ? y + 2 : y < 55 ? y : y - 2});
        }
    }
    EXPECT_EQ(shape, expected);
    EXPECT_LT(white.size() * 2, shape.size()) << "an outline, white inside";
}

TEST(GlyphArt, BlackPawnIsTheWhitePawnWithExactlyItsInsideFilled) {
    Drawing white = draw_alone(glyph_white_pawn);
    Drawing black = draw_alone(glyph_black_pawn);
    std::set<Cell> inside = enclosed_by(white.black);
    EXPECT_GT(inside.size(), 400u);
    std::set<Cell> added;
    for (Cell c : black.black)
        if (!white.black.count(c)) added.insert(c);
    // Together with the later check that every outline cell is black in both pawns, this makes the
    // black pawn exactly outline plus inside.
    EXPECT_EQ(added, inside);
    for (Cell c : inside) EXPECT_TRUE(white.white.count(c));
    for (Cell c : white.black) EXPECT_TRUE(black.black.count(c));
    std::set<Cell> white_left;
    for (Cell c : white.white)
        if (!inside.count(c)) white_left.insert(c);
    EXPECT_EQ(black.white, white_left);
}

TEST(GlyphArt, NoTwoDrawersDrawTheSameFigure) {
    std::vector<std::set<Cell>> figures;
    // The black cells of all the figures are stored first, then each pair is compared once.
    for (const Drawer& d : DRAWERS) figures.push_back(draw_alone(d.draw).black);
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j)
            EXPECT_NE(figures[i], figures[j]) << DRAWERS[i].kind << " and " << DRAWERS[j].kind;
}

TEST(GlyphArt, BothColoursOfAKindShareOneSilhouette) {
    using Draw = void (*)(int, int);
    const std::pair<Draw, Draw> pairs[] = {
        {glyph_white_king, glyph_black_king},     {glyph_white_queen, glyph_black_queen},
        {glyph_white_rook, glyph_black_rook},     {glyph_white_bishop, glyph_black_bishop},
        {glyph_white_knight, glyph_black_knight}, {glyph_white_pawn, glyph_black_pawn},
    };
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        std::set<Cell> white = draw_alone(pairs[k].first).black;
        std::set<Cell> black = draw_alone(pairs[k].second).black;
        for (auto* figure : {&white, &black}) {
            std::set<Cell> inside = enclosed_by(*figure);
            // Adding the enclosed cells makes an outlined and a solid figure comparable as
            // silhouettes.
            figure->insert(inside.begin(), inside.end());
        }
        std::size_t common = 0;
        for (Cell c : white) common += black.count(c);
        std::size_t either = white.size() + black.size() - common;
        // The shared cells must exceed three quarters of the cells in either silhouette. Two of
        // 2000 cells sharing 1800 pass, as 1800 > 2200 * 3 / 4 = 1650; sharing 1700 they fail
        // against 1725.
        EXPECT_GT(common, either * 3 / 4);
    }
}
