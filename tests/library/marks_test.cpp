// Coloured arrows, highlighted squares and the FEN state: through the PGN comments, the diagram
// file's optional lines, the FEN and the one-position PGN, each way.
#include "core/board_geometry.h"
#include "export/outputs.h"
#include "files/diagram_file.h"
#include "files/diagram_position.h"
#include "files/pgn.h"
#include "files/position_text.h"
#include "tests/support/diagram_view.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

PgnGame game_of(const std::string& text) {
    PgnGame game;
    EXPECT_TRUE(read_pgn_text(text, game));
    return game;
}

// The colours of "%cal" and the squares of "%csl" stand with their position; an item of no
// known colour letter keeps its arrow in the default colour and drops its square.
TEST(PgnMarks, ArrowColoursAndHighlightedSquaresPerPosition) {
    const PgnGame game = game_of("1. e4 {[%cal Ge2e4,Rd7d5,Yb1c3,Bg1f3,Xa2a3,h2h4] "
                                 "[%csl Gd4,Rf7,Xa1,Yd4]} e5 {[%csl Be5]} *");
    const std::vector<PgnArrow> arrows = game.arrows_at(1);
    ASSERT_EQ(arrows.size(), 6u);
    const MarkColour colours[] = {MarkColour::GREEN, MarkColour::RED,     MarkColour::YELLOW,
                                  MarkColour::BLUE,  MarkColour::DEFAULT, MarkColour::DEFAULT};
    for (std::size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i].colour, colours[i]) << i;
    EXPECT_EQ(arrows[1].from, square_at(3, 7));
    EXPECT_EQ(arrows[1].to, square_at(3, 5));
    // d4 given twice: the last colour holds.
    const std::vector<PgnSquare> squares = game.squares_at(1);
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0].square, square_at(3, 4));
    EXPECT_EQ(squares[0].colour, MarkColour::YELLOW);
    EXPECT_EQ(squares[1].square, square_at(5, 7));
    EXPECT_EQ(squares[1].colour, MarkColour::RED);
    ASSERT_EQ(game.squares_at(2).size(), 1u);
    EXPECT_EQ(game.squares_at(2)[0].colour, MarkColour::BLUE);
    EXPECT_TRUE(game.squares_at(0).empty());
}

// On the diagram: the arrows of the Parts' three shapes first, any other kept after them for
// the vector outputs; highlights as the comment gave them.
TEST(PgnMarks, PutOnTheDiagramWithEveryArrowKept) {
    const PgnGame game = game_of("1. e4 {[%cal Ga1d3,Re2e4,Bg1f3] [%csl Gd4]} *");
    Diagram d;
    put_position_on_diagram(d, game.shown_position(1), BLACK, game.arrows_at(1),
                            game.squares_at(1));
    ASSERT_EQ(d.arrows.size(), 3u);
    EXPECT_EQ(d.arrows[0].colour, MarkColour::RED);
    EXPECT_EQ(d.arrows[1].colour, MarkColour::BLUE);
    EXPECT_EQ(d.arrows[2].from, square_at(0, 1)); // a1-d3, no shape of the three
    EXPECT_EQ(d.arrows[2].colour, MarkColour::GREEN);
    ASSERT_EQ(d.highlights.size(), 1u);
    EXPECT_EQ(d.highlights[0], (Highlight{square_at(3, 4), MarkColour::GREEN}));
    // A diagram file keeps all three, in today's list what it can hold.
    const std::string text = diagram_file_text(d, 0);
    EXPECT_NE(text.find("Arrows:             2\r\n186 244 186 170\r\n260 281 223 207\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Side to move:       Black\r\nEnd of File\r\nArrow colours:      R B "
                        "\r\nMore arrows:        Ga1d3 \r\n"
                        "Highlights:         Gd4 \r\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(read_diagram_text(text).diagram == d);
}

// A diagram of random pieces, marks, coloured arrows, highlights and FEN state.
Diagram random_diagram(std::mt19937& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Diagram d;
    d.flipped = pick(2);
    d.theme_index = pick(8);
    d.picture_size = static_cast<PictureSize>(pick(3));
    d.show_coordinates = pick(2);
    for (int& kind : d.squares) kind = pick(3) ? NO_KIND : pick(CROSS + 1);
    const int arrows = pick(12);
    for (int i = 0; i < arrows; ++i) {
        Arrow a;
        a.from = pick(64);
        a.to = pick(64);
        a.colour = static_cast<MarkColour>(pick(MARK_COLOUR_COUNT));
        if (a.from != a.to) d.arrows.push_back(a);
    }
    // The file lists the arrows it can hold in today's lines first.
    std::stable_partition(d.arrows.begin(), d.arrows.end(), [](const Arrow& a) {
        return arrow_shape(file_of(a.to) - file_of(a.from), rank_of(a.to) - rank_of(a.from), 1)
                   .kind != ArrowShape::NONE;
    });
    const int highlights = pick(6);
    for (int i = 0; i < highlights; ++i) {
        const int square = pick(64);
        if (highlight_at(d, square) == MarkColour::DEFAULT)
            d.highlights.push_back({square, static_cast<MarkColour>(1 + pick(4))});
    }
    d.side_to_move = static_cast<Side>(pick(3));
    if (pick(2)) {
        d.fen.known = true;
        d.fen.side = pick(2) ? WHITE : BLACK;
        d.fen.castling = pick(16);
        d.fen.en_passant = pick(2) ? NO_SQUARE : square_at(pick(8), pick(2) ? 3 : 6);
        d.fen.halfmove_clock = pick(100);
        d.fen.fullmove_number = 1 + pick(300);
    }
    return d;
}

TEST(DiagramFileMarks, RandomDiagramsReadBackEqualAndWriteBackTheSameText) {
    std::mt19937 random(16);
    for (int n = 0; n < 300; ++n) {
        const Diagram d = random_diagram(random);
        const std::string text = diagram_file_text(d, d.show_coordinates);
        const DiagramFileReading reading = read_diagram_text(text);
        EXPECT_TRUE(reading.unread.empty()) << text;
        ASSERT_TRUE(reading.diagram == d) << text;
        EXPECT_EQ(diagram_file_text(reading.diagram, d.show_coordinates), text);
    }
}

// The monochrome picture holds no colour and the web page no arrow: both draw a diagram of
// coloured arrows and highlights as the same diagram with today's arrows and no highlights.
TEST(OutputMarks, PictureAndWebPageShowColouredArrowsAsTodaysAndLeaveHighlightsOut) {
    std::mt19937 random(21);
    for (int n = 0; n < 60; ++n) {
        const Diagram d = random_diagram(random);
        Diagram plain = d;
        for (Arrow& a : plain.arrows) a.colour = MarkColour::DEFAULT;
        plain.highlights.clear();
        for (const char* extension : {"bmp", "htm"}) {
            const OutputFormat* format = output_format(extension);
            ASSERT_NE(format, nullptr);
            const RenderOptions options = with_coordinates({}, d.show_coordinates);
            const std::string bytes = format->bytes(d, options);
            EXPECT_GT(bytes.size(), 100u) << extension;
            EXPECT_EQ(bytes, format->bytes(plain, options))
                << extension << "\n"
                << diagram_file_text(d, d.show_coordinates);
        }
    }
}

// Without colours, highlights or FEN state nothing is written after "End of File"; a reader
// of today's lines that stops there reads the same board and arrows.
TEST(DiagramFileMarks, OptionalLinesOnlyWhenUsedAndOlderReadersKeepTheRest) {
    Diagram d;
    d.squares = typical_squares();
    d.arrows = {typical_arrow()};
    const std::string plain = diagram_file_text(d, 0);
    EXPECT_EQ(plain.substr(plain.size() - 13), "End of File\r\n");
    Diagram marked = d;
    marked.arrows[0].colour = MarkColour::BLUE;
    marked.highlights.push_back({square_at(4, 1), MarkColour::RED});
    const std::string text = diagram_file_text(marked, 0);
    EXPECT_EQ(text.compare(0, plain.size(), plain), 0);
    EXPECT_TRUE(read_diagram_text(text.substr(0, plain.size())).diagram == d);
    // Bad items are named and left out; the rest of the line is read.
    const DiagramFileReading odd = read_diagram_text(
        plain + "Highlights:         Gd4 Qe5 Gz9 Rd\r\nMore arrows:        Ga1a1 Ba1c6\r\n");
    ASSERT_EQ(odd.diagram.highlights.size(), 1u);
    ASSERT_EQ(odd.diagram.arrows.size(), 2u);
    EXPECT_EQ(odd.diagram.arrows[1].colour, MarkColour::BLUE);
    EXPECT_EQ(odd.unread, std::vector<std::string>{"4 marks after End of File"});
}

// A FEN in is the FEN out; edits that take away what castling or en passant need take those
// fields away; a board command forgets the FEN.
TEST(FenState, ComesOutAsItWentInWhileThePositionAllowsIt) {
    const char* const records[] = {
        "r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qkq e3 5 40",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "8/8/8/4k3/8/8/4P3/4K3 w - - 99 120",
    };
    for (const char* record : records) {
        const TextPosition pasted = read_position_text(record);
        ASSERT_TRUE(pasted.ok) << record;
        Diagram d;
        put_position_on_diagram(d, pasted.position, NO_SIDE);
        EXPECT_EQ(diagram_fen(d), record);
        const Diagram again = read_diagram_text(diagram_file_text(d, 0)).diagram;
        EXPECT_EQ(diagram_fen(again), record);
        EXPECT_EQ(again.side_to_move, NO_SIDE);
    }
    Diagram d;
    put_position_on_diagram(d, read_position_text(records[1]).position, WHITE);
    d = toggled_kind(d, square_at(7, 1), NO_KIND); // the h1 rook goes: no K
    EXPECT_EQ(diagram_fen(d), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBN1 w Qkq f6 0 3");
    d = toggled_kind(d, square_at(5, 5), NO_KIND); // the f5 pawn goes: no en passant
    EXPECT_EQ(diagram_fen(d), "rnbqkbnr/ppp1p1pp/8/3pP3/8/8/PPPP1PPP/RNBQKBN1 w Qkq - 0 3");
}

// Copy PGN and Paste Position: the same pieces, side, FEN state, arrows and highlights.
TEST(DiagramPgn, PastingTheCopiedGameGivesTheSameDiagram) {
    std::mt19937 random(7);
    for (int n = 0; n < 100; ++n) {
        Diagram d = random_diagram(random);
        for (int& kind : d.squares)
            if (kind == DOT || kind == CROSS) kind = NO_KIND; // a PGN holds no markers
        // A position a FEN can hold: one king each, no pawn on the first or last rank.
        for (int& kind : d.squares)
            if (kind == WHITE_KING || kind == BLACK_KING ||
                ((kind == WHITE_PAWN || kind == BLACK_PAWN)))
                kind = NO_KIND;
        d.squares[square_at(4, 1)] = WHITE_KING;
        d.squares[square_at(4, 8)] = BLACK_KING;
        d.side_to_move = n % 2 ? WHITE : BLACK;
        const std::string pgn = diagram_pgn(d);
        const TextPosition pasted = read_position_text(pgn);
        ASSERT_TRUE(pasted.ok) << pgn << pasted.error;
        Diagram back = d;
        put_position_on_diagram(back, pasted.position, pasted.position.side, pasted.arrows,
                                pasted.squares);
        EXPECT_EQ(diagram_fen(back), diagram_fen(d)) << pgn;
        EXPECT_EQ(back.squares, d.squares) << pgn;
        EXPECT_EQ(back.arrows, d.arrows) << pgn;
        EXPECT_EQ(back.highlights, d.highlights) << pgn;
    }
    Diagram d;
    d.squares = start_squares();
    d.arrows = {{square_at(4, 2), square_at(4, 4), MarkColour::GREEN, std::nullopt},
                {square_at(3, 7), square_at(3, 5), MarkColour::DEFAULT, std::nullopt}};
    d.highlights = {{square_at(3, 4), MarkColour::RED}};
    EXPECT_EQ(diagram_pgn(d),
              "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n"
              "[Black \"?\"]\n[Result \"*\"]\n[SetUp \"1\"]\n"
              "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n\n"
              "{[%cal Ge2e4,d7d5][%csl Rd4]} *\n");
}

// The editing commands are functions of the document.
TEST(EditingCommands, ToggleKindsArrowsAndHighlights) {
    Diagram d;
    const int e4 = square_at(4, 4), e2 = square_at(4, 2);
    d = toggled_kind(d, e4, DOT);
    EXPECT_EQ(d.squares[e4], DOT);
    d = toggled_kind(d, e4, WHITE_KING); // a piece takes the mark's square
    EXPECT_EQ(d.squares[e4], WHITE_KING);
    d = toggled_kind(d, e4, WHITE_KING);
    EXPECT_EQ(d.squares[e4], NO_KIND);

    const Arrow green{e2, e4, MarkColour::GREEN, std::nullopt};
    d = toggled_arrow(d, green);
    Arrow red = green;
    red.colour = MarkColour::RED;
    d = toggled_arrow(d, red); // the same squares in another colour: recoloured
    ASSERT_EQ(d.arrows.size(), 1u);
    EXPECT_EQ(d.arrows[0].colour, MarkColour::RED);
    d = toggled_arrow(d, red);
    EXPECT_TRUE(d.arrows.empty());
    for (int i = 0; i < MAX_DRAWN_ARROWS + 3; ++i)
        d = toggled_arrow(
            d, {square_at(i % 8, 1), square_at(i % 8, 2 + i / 8), MarkColour::BLUE, std::nullopt});
    EXPECT_EQ(static_cast<int>(d.arrows.size()), MAX_DRAWN_ARROWS);

    d = toggled_highlight(d, e4, MarkColour::GREEN);
    d = toggled_highlight(d, e4, MarkColour::YELLOW);
    ASSERT_EQ(d.highlights.size(), 1u);
    EXPECT_EQ(highlight_at(d, e4), MarkColour::YELLOW);
    d = toggled_highlight(d, e4, MarkColour::YELLOW);
    EXPECT_TRUE(d.highlights.empty());
    EXPECT_TRUE(toggled_highlight(d, e4, MarkColour::DEFAULT) == d);
}

} // namespace
