// Books of games: piece letters and NAG symbols, diagrams where the author marked them, and the
// real renderer's --book PDF read back by qpdf, pdftotext, pdffonts, poppler, Ghostscript and
// MuPDF, its diagrams beside our own PDF and SVG (rsvg) of their positions.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "export/book/book.h"
#include "export/vector/vector_drawing.h"
#include "export/vector/vector_files.h"
#include "files/diagram_position.h"
#include "tests/cli/renderer_fixture.h"

namespace {

const std::string FIXTURE = std::string(VEZIROZA_SOURCE_DIR) + "/tests/book/annotated.pgn";
const std::string RENDERER = std::string(VEZIROZA_BINARY_DIR) + "/cli/veziroza-render";

std::vector<PgnGame> fixture_games() {
    std::ifstream in(FIXTURE, std::ios::binary);
    PgnReader reader(in);
    reader.keep_movetext(true);
    std::vector<PgnGame> games;
    PgnGame game;
    while (reader.next(game, true)) games.push_back(game);
    return games;
}

// Runs a shell command and gives what it printed.
std::string output_of(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; p && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int s = p ? pclose(p) : -1;
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

struct Grey {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    double ink(int x0, int y0, int x1, int y1) const {
        long dark = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x, ++all)
                dark += pixels[std::size_t(y) * width + x] < 128;
        return all ? double(dark) / all : 0;
    }
    double ink() const { return ink(0, 0, width, height); }
};

// A binary PGM as pdftoppm, Ghostscript and MuPDF write them.
Grey read_pgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Grey g;
    // Ghostscript puts a comment line after the magic number.
    auto number = [&] {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int n = 0;
        in >> n;
        return n;
    };
    in >> magic;
    g.width = number();
    g.height = number();
    maxval = number();
    if (maxval != 255) return Grey();
    in.get();
    g.pixels.resize(std::size_t(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()), std::streamsize(g.pixels.size()));
    if (magic != "P5" || !in) g = Grey();
    return g;
}

// A PNG in grey, on white where it is transparent.
Grey read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Grey g;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return g;
    image.format = PNG_FORMAT_GRAY;
    g.width = static_cast<int>(image.width);
    g.height = static_cast<int>(image.height);
    g.pixels.resize(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, g.pixels.data(), 0, nullptr)) return Grey();
    return g;
}

enum Reader { POPPLER, GHOSTSCRIPT, MUPDF };

// Page `page` (1 = the first) of the PDF at `dpi` in grey, as the reader draws it.
Grey rasterise(Reader reader, const std::string& pdf, int page, int dpi, const std::string& out) {
    const std::string p = std::to_string(page), r = std::to_string(dpi);
    const std::string command =
        reader == POPPLER
            ? "pdftoppm -gray -singlefile -r " + r + " -f " + p + " -l " + p + " " + pdf + " " + out
        : reader == GHOSTSCRIPT
            ? "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pgmraw -dTextAlphaBits=4 "
              "-dGraphicsAlphaBits=4 -r" +
                  r + " -dFirstPage=" + p + " -dLastPage=" + p + " -sOutputFile=" + out + ".pgm " +
                  pdf
            : "mutool draw -q -c gray -r " + r + " -o " + out + ".pgm " + pdf + " " + p;
    int status = 0;
    output_of(command + " 2>&1", &status);
    EXPECT_EQ(status, 0) << command;
    return read_pgm(out + ".pgm");
}

// Whether the pieces of text stand in the text in this order.
::testing::AssertionResult in_order(const std::string& text,
                                    const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure()
                   << "\"" << part << "\" not found after byte " << at << " of:\n"
                   << text;
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

TEST(BookNotation, PieceLettersOfEveryNotation) {
    struct Case {
        Notation notation;
        const char* san;
        const char* text;
        int pieces;
    } cases[] = {
        {Notation::FIGURINE, "Nxe5", "Nxe5", 1},
        {Notation::EN, "e8=Q+", "e8=Q+", 1},
        {Notation::DE, "Nxe5", "Sxe5", 1},
        {Notation::DE, "e8=Q+", "e8=D+", 1},
        {Notation::FR, "Kxf7", "Rxf7", 1},
        {Notation::ES, "Bb5", "Ab5", 1},
        {Notation::IT, "Rd1", "Td1", 1},
        {Notation::NL, "Nf3", "Pf3", 1},
        {Notation::RU, "Kxf7", "Крxf7", 1},
        {Notation::TR, "Qh5", "Vh5", 1},
        {Notation::DE, "O-O-O", "O-O-O", 0},
        {Notation::FR, "exd6", "exd6", 0},
        // "B" as a file letter of a pawn move is no bishop, nor a square's file after a piece.
        {Notation::DE, "bxa8=N#", "bxa8=S#", 1},
        {Notation::DE, "Nbd7", "Sbd7", 1},
    };
    for (const Case& c : cases) {
        const NotatedMove m = notate_move(c.san, c.notation);
        EXPECT_EQ(m.text, c.text) << c.san << " in " << notation_word(c.notation);
        EXPECT_EQ(int(m.pieces.size()), c.pieces) << c.san;
    }
    const NotatedMove promotion = notate_move("e8=Q+", Notation::FIGURINE);
    ASSERT_EQ(promotion.pieces.size(), 1u);
    EXPECT_EQ(promotion.pieces[0].at, 3u);
    EXPECT_EQ(promotion.pieces[0].kind, WHITE_QUEEN);
    Notation n;
    for (const char* word : {"figurine", "en", "de", "fr", "es", "it", "nl", "ru", "tr"}) {
        ASSERT_TRUE(notation_from_word(word, &n)) << word;
        EXPECT_STREQ(notation_word(n), word);
    }
    EXPECT_FALSE(notation_from_word("xx", &n));
}

TEST(BookNotation, NagSymbols) {
    const std::pair<const char*, const char*> cases[] = {
        {"$1", "!"},        {"$2", "?"},        {"$3", "!!"},      {"$4", "??"},
        {"$5", "!?"},       {"$6", "?!"},       {"$10", "="},      {"$13", "\u221e"},
        {"$14", "\u2a72"},  {"$15", "\u2a71"},  {"$16", "\u00b1"}, {"$17", "\u2213"},
        {"$18", "+\u2212"}, {"$19", "\u2212+"}, {"!?", "!?"},      {"$0", ""},
        {"$255", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nag_symbol(c.first), c.second) << c.first;
}

TEST(BookText, CommentsHyphenateWhereTheEnglishPatternsAllow) {
    const std::string long_word(70, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"rapid development.", "rapid de|vel|op|ment."},
        // Capitals break where their small letters do.
        {"Development", "De|vel|op|ment"},
        {"Nxe5 counterattack, kingside", "Nxe5 coun|ter|at|tack, king|side"},
        // Short words, moves and numbers stay whole, and so does a word too long for a line.
        {"time 1. e4 Qxf7#", "time 1. e4 Qxf7#"},
        {long_word, long_word},
    };
    for (const auto& c : cases) {
        std::string want = c.second;
        for (std::size_t at; (at = want.find('|')) != std::string::npos;)
            want.replace(at, 1, "\u00ad");
        EXPECT_EQ(hyphenated(c.first, Notation::FIGURINE), want) << c.first;
    }
    // Invalid UTF-8 passes through as it came.
    EXPECT_EQ(hyphenated("ab\xff\xfe", Notation::EN), "ab\xff\xfe");
}

TEST(BookLayoutTest, NoLineAloneAtEitherEndOfAColumn) {
    struct Case {
        int fit, rest;
        bool column_empty;
        int here;
    } cases[] = {
        {5, 5, false, 5}, {9, 5, false, 5}, // all of it has room
        {2, 5, false, 2}, {4, 5, false, 3}, // two lines at least on either side
        {3, 4, false, 2}, {1, 5, false, 0}, // one would be left, at the end or at the start
        {2, 3, false, 0}, {1, 2, false, 0}, // neither side can have two: all goes on
        {0, 1, false, 0}, {0, 5, true, 1},  // a column too small for two lines takes one
        {2, 3, true, 2},  {1, 2, true, 1},  // the next column has no more room than this one
    };
    for (const Case& c : cases)
        EXPECT_EQ(book_lines_in_column(c.fit, c.rest, c.column_empty), c.here)
            << c.fit << " of " << c.rest << (c.column_empty ? " in an empty column" : "");
}

TEST(BookLayoutTest, DiagramsStandAtTheMarksAndEveryNPliesWithTheirPositions) {
    const std::vector<PgnGame> games = fixture_games();
    ASSERT_EQ(games.size(), 3u);
    for (int every : {0, 10}) {
        BookLayout layout;
        layout.diagram_every = every;
        std::vector<BookDiagram> diagrams;
        ASSERT_FALSE(book_pdf_bytes(games, layout, &diagrams).empty());
        // Game 1: marks after 9...b5 and 17.Rd8#, and every 10 plies; game 2: a mark at its start.
        std::vector<std::pair<int, int>> expected = {{0, 18}, {0, 33}, {1, 0}};
        if (every) expected = {{0, 10}, {0, 18}, {0, 20}, {0, 30}, {0, 33}, {1, 0}};
        ASSERT_EQ(diagrams.size(), expected.size()) << "every " << every;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const chess::Position want =
                games[expected[i].first].position_after(expected[i].second);
            const chess::Position got = position_of_diagram(diagrams[i].diagram);
            EXPECT_EQ(got.squares, want.squares) << "diagram " << i << ", every " << every;
            EXPECT_EQ(diagrams[i].diagram.side_to_move, want.side);
            // Only the comment after 9...b5 has marks: its coloured arrows and its square.
            const Diagram& d = diagrams[i].diagram;
            std::vector<Arrow> arrows;
            std::vector<Highlight> squares;
            if (expected[i] == std::make_pair(0, 18)) {
                arrows = {{square_at(2, 3), square_at(1, 5), MarkColour::GREEN, std::nullopt},
                          {square_at(1, 3), square_at(5, 7), MarkColour::RED, std::nullopt}};
                squares = {{square_at(5, 7), MarkColour::RED}};
            }
            EXPECT_EQ(d.arrows, arrows) << "diagram " << i << ", every " << every;
            EXPECT_EQ(d.highlights, squares) << "diagram " << i << ", every " << every;
        }
    }
}

class BookRun : public ::testing::Test {
  protected:
    test::Outcome render(const std::vector<std::string>& args) {
        return test::run_program(RENDERER, args, temp.path());
    }
    test::TempDir temp;
};

TEST_F(BookRun, FixtureBookReadsBackInMoveOrderWithHeadersAndEmbeddedSubsetFonts) {
    const std::string pdf = temp.file("book.pdf");
    const test::Outcome run =
        render({"--pgn", FIXTURE, "--book", pdf, "--columns", "1", "--contents"});
    ASSERT_EQ(run.status, 0) << run.err;
    int status = 0;
    const std::string check = output_of("qpdf --check " + pdf + " 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(output_of("pdfinfo " + pdf).find("Pages:           3"), std::string::npos);

    const std::string text = output_of("pdftotext -enc UTF-8 " + pdf + " -");
    EXPECT_TRUE(in_order(text, {"Contents", "1. Morphy, Paul", "2. Student", "3. Novice"}));
    EXPECT_TRUE(in_order(text, {"Morphy, Paul \u2013 Duke Karl / Count Isouard 1\u20130",
                                "Paris Opera, Paris FRA, 1858.11.02",
                                "C41 Philidor Defence",
                                "1. e4 e5 2. Nf3 d6 The Philidor Defence",
                                "3. d4 Bg4?! Giving up",
                                "3... exd4 4. Nxd4 Nf6 5. Nc3 Be7 =",
                                "4. dxe5 Bxf3",
                                "4... dxe5? 5. Qxd8+ Kxd8 6. Nxe5 \u00b1 (6. Bc4 \u2a72)",
                                "9. Bg5 b5??",
                                "White to move. Black has lost too much time.",
                                "10. Nxb5!! cxb5",
                                "16. Qb8+!! Nxb8",
                                "17. Rd8#",
                                "Black to move. A model of rapid development.",
                                "1\u20130",
                                "Student (1450) \u2013 Trainer (2210)",
                                "Club training, 2024.03.14",
                                "White to move. The back rank.",
                                "31. Rd8# +\u2212",
                                "31. h3 \u221e Kf8!? 32. Rd7",
                                "Novice \u2013 Beginner",
                                "3. Qh5 Nf6??",
                                "3... g6! 4. Qf3 Nf6 5. Ne2 = (5. g4? Nd4 \u2213)",
                                "4. Qxf7# \u2212+ 1\u20130"}));

    // Every font is in the file, as a subset ("ABCDEF+Name").
    const std::string fonts = output_of("pdffonts " + pdf);
    int truetype = 0;
    std::istringstream lines(fonts);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2) continue;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
        if (line.find("TrueType") != std::string::npos || line.find("CID") != std::string::npos) {
            ++truetype;
            EXPECT_EQ(line[6], '+') << line;
        }
    }
    EXPECT_GE(truetype, 2) << fonts;

    // In two columns the text reads in move order as the page holds it.
    const std::string two = temp.file("two.pdf");
    ASSERT_EQ(render({"--pgn", FIXTURE, "--book", two}).status, 0);
    EXPECT_TRUE(in_order(output_of("pdftotext -raw -enc UTF-8 " + two + " -"),
                         {"1. e4 e5 2. Nf3 d6", "9. Bg5", "b5??", "10. Nxb5!!", "17. Rd8#",
                          "31. Rd8#", "4. Qxf7#"}));
    // The narrow column breaks a comment's word where the patterns allow, with a hyphen that
    // reads back as the soft hyphen it is, so the word is still found.
    EXPECT_NE(output_of("pdftotext -raw -enc UTF-8 " + two + " -").find("pas\u00ad\nsive."),
              std::string::npos);

    // Two runs give the same bytes.
    const std::string again = temp.file("again.pdf");
    ASSERT_EQ(render({"--pgn", FIXTURE, "--book", again, "--columns", "1", "--contents"}).status,
              0);
    EXPECT_EQ(test::read_file(pdf), test::read_file(again));
}

TEST_F(BookRun, OneGameInLocalisedLettersAndTwoColumnsOnLetter) {
    const std::string pdf = temp.file("de.pdf");
    const test::Outcome run = render(
        {"--pgn", FIXTURE, "--game", "3", "--book", pdf, "--notation", "de", "--paper", "letter"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(output_of("pdfinfo " + pdf).find("612 x 792"), std::string::npos);
    const std::string text = output_of("pdftotext -enc UTF-8 " + pdf + " -");
    EXPECT_TRUE(in_order(text, {"Novice", "1. e4 e5 2. Lc4 Sc6 3. Dh5 Sf6??", "4. Dxf7#"}));
    EXPECT_EQ(text.find("Morphy"), std::string::npos);
}

TEST_F(BookRun, AMarkOnAPlyOfDiagramEveryKeepsItsCaptionOnTheOneDiagram) {
    // Every 9 plies falls on the author's mark after 9...b5 (ply 18): one diagram there, with
    // the author's words under it.
    const std::string pdf = temp.file("every.pdf");
    ASSERT_EQ(render({"--pgn", FIXTURE, "--game", "1", "--book", pdf, "--columns", "1",
                      "--diagram-every", "9"})
                  .status,
              0);
    const std::string text = output_of("pdftotext -enc UTF-8 " + pdf + " -");
    EXPECT_NE(text.find("White to move. Black has lost too much time."), std::string::npos) << text;
    std::size_t diagrams = 0;
    for (std::size_t at = 0; (at = text.find(" to move", at)) != std::string::npos; ++at)
        ++diagrams;
    EXPECT_EQ(diagrams, 4u) << text; // plies 9, 18, 27 and the mark after 17.Rd8# (33)
}

TEST_F(BookRun, HeaderLeavesOutUnknownTagsAndAGameFromAFenStartsAtItsMove) {
    const std::string pgn = temp.file("fen.pgn"), pdf = temp.file("fen.pdf");
    test::write_file(pgn, "[Event \"Casual game\"]\n[Site \"?\"]\n[Date \"1858.??.??\"]\n"
                          "[Round \"-\"]\n[White \"Anderssen\"]\n[Black \"Kieseritzky\"]\n"
                          "[BlackElo \"2100\"]\n[Result \"0-1\"]\n[ECO \"?\"]\n"
                          "[Opening \"Back rank\"]\n[SetUp \"1\"]\n"
                          "[FEN \"6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 31\"]\n\n"
                          "31... h6 {[#]} 32. Rd8+ Kh7 0-1\n");
    ASSERT_EQ(render({"--pgn", pgn, "--book", pdf, "--columns", "1"}).status, 0);
    const std::string text = output_of("pdftotext -enc UTF-8 " + pdf + " -");
    EXPECT_TRUE(
        in_order(text, {"Anderssen \u2013 Kieseritzky (2100) 0\u20131", "Casual game, 1858\n",
                        "Back rank\n", "31... h6", "White to move", "32. Rd8+ Kh7 0\u20131"}));
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    EXPECT_EQ(text.find("round"), std::string::npos) << text;
}

TEST_F(BookRun, EveryDiagramShowsItsPositionAsOurOwnPdfAndSvgDrawIt) {
    const std::vector<PgnGame> games = fixture_games();
    BookLayout layout;
    layout.columns = 1;
    layout.diagram_width = 180;
    std::vector<BookDiagram> diagrams;
    const std::string book = temp.file("book.pdf");
    test::write_file(book, book_pdf_bytes(games, layout, &diagrams));
    ASSERT_EQ(diagrams.size(), 3u);
    // Fine enough that the hatching drawn as glyphs and as paths inks alike.
    const int dpi = 288;
    const double scale = dpi / 72.0;
    for (std::size_t i = 0; i < diagrams.size(); ++i) {
        const BookDiagram& d = diagrams[i];
        ASSERT_DOUBLE_EQ(d.side, 180);
        const std::string name = temp.file("single" + std::to_string(i));
        test::write_file(name + ".pdf", pdf_bytes(d.diagram, VectorStyle::PRINT, 180));
        test::write_file(name + ".svg", svg_bytes(d.diagram, VectorStyle::PRINT, 180));
        const std::string pixels = std::to_string(int(180 * scale));
        int status = 0;
        output_of("rsvg-convert -w " + pixels + " -h " + pixels + " -o " + name + ".png " + name +
                      ".svg 2>&1",
                  &status);
        ASSERT_EQ(status, 0);
        const Grey page = rasterise(POPPLER, book, d.page + 1, dpi, temp.file("page"));
        const std::pair<const char*, Grey> ours[] = {
            {"our PDF", rasterise(POPPLER, name + ".pdf", 1, dpi, temp.file("alone"))},
            {"our SVG", read_png(name + ".png")},
        };
        // Square by square the ink agrees: every piece and mark stands where our own PDF and
        // SVG of the position have it.
        const VectorLayout l = vector_layout(false, d.diagram.side_to_move != NO_SIDE);
        const double unit = 180 * scale / l.side;
        for (const auto& [what, alone] : ours) {
            ASSERT_GT(alone.width, 0) << what;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) {
                    auto box = [&](const Grey& g, double ox, double oy) {
                        const double x = ox + l.x_edges[c] * unit, y = oy + l.y_edges[r] * unit;
                        const double w = (l.x_edges[c + 1] - l.x_edges[c]) * unit;
                        return g.ink(int(x + 2), int(y + 2), int(x + w - 2), int(y + w - 2));
                    };
                    // Glyph and path drawings of one figure differ by a few per cent of a
                    // square's ink; a piece missing or misplaced differs by ten times that.
                    EXPECT_NEAR(box(page, d.x * scale, d.y * scale), box(alone, 0, 0), 0.05)
                        << what << ", diagram " << i << ", square row " << r << " column " << c;
                }
        }
    }
}

TEST_F(BookRun, PopplerGhostscriptAndMupdfDrawEveryPageAlike) {
    const std::string pdf = temp.file("book.pdf");
    ASSERT_EQ(render({"--pgn", FIXTURE, "--book", pdf, "--diagram-every", "12"}).status, 0);
    const std::string info = output_of("pdfinfo " + pdf);
    const int pages = std::atoi(info.c_str() + info.find("Pages:") + 6);
    ASSERT_GE(pages, 2);
    for (int dpi : {150, 300})
        for (int page = 1; page <= pages; ++page) {
            const double poppler = rasterise(POPPLER, pdf, page, dpi, temp.file("p")).ink();
            const double gs = rasterise(GHOSTSCRIPT, pdf, page, dpi, temp.file("g")).ink();
            const double mupdf = rasterise(MUPDF, pdf, page, dpi, temp.file("m")).ink();
            EXPECT_GT(poppler, 0.001) << "page " << page;
            // Ghostscript widens every filled shape by a fraction of a pixel, which thickens the
            // hatching of the dark squares by about half at 150 dpi: alike, but not to the pixel.
            EXPECT_NEAR(gs, poppler, 0.04) << "page " << page << " at " << dpi << " dpi";
            EXPECT_NEAR(mupdf, poppler, 0.004) << "page " << page << " at " << dpi << " dpi";
        }
}

TEST_F(BookRun, BadRunsSayWhyAndWriteNothing) {
    const std::string fifo = temp.file("fifo.pgn");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = temp.file("out.pdf");
    // Knights out and back: a legal game of 10,004 plies, a diagram at each a drawing too many.
    std::string moves;
    for (int m = 1; m <= 5002; m += 2)
        moves += std::to_string(m) + ". Nf3 Nf6 " + std::to_string(m + 1) + ". Ng1 Ng8 ";
    const std::string long_game = temp.file("long.pgn");
    test::write_file(long_game, "[White \"A\"]\n[Black \"B\"]\n\n" + moves + "*\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--book", out}, 2, "--book sets games: give --pgn FILE"},
        {{"--pgn", FIXTURE, "--book"}, 2, "--book needs a value"},
        {{"--pgn", FIXTURE, "--book", out, "--notation", "xx"}, 2, "--notation xx"},
        {{"--pgn", FIXTURE, "--book", out, "--columns", "3"}, 2, "--columns 3"},
        {{"--pgn", FIXTURE, "--book", out, "--diagram-width", "5000"}, 2, "--diagram-width 5000"},
        {{"--pgn", FIXTURE, "--book", out, "--svg", "x.svg"}, 2, "--book sets whole games"},
        {{"--pgn", FIXTURE, "--columns", "1", "--svg", "x.svg"}, 2, "--columns needs --book"},
        {{"--batch", FIXTURE, "--contents"}, 2, "--batch makes no book"},
        {{"--pgn", temp.file("missing.pgn"), "--book", out}, 1, "No such file or directory"},
        {{"--pgn", fifo, "--book", out}, 1, "not a regular file"},
        {{"--pgn", "/dev/zero", "--book", out}, 1, "not a regular file"},
        {{"--pgn", FIXTURE, "--game", "9", "--book", out}, 1, "there is no game 9"},
        {{"--pgn", long_game, "--book", out, "--diagram-every", "1"},
         1,
         "the games up to game 1 call for more than 10000 diagrams, more than a book takes"},
    };
    for (const Case& c : cases) {
        const test::Outcome run = render(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(test::exists(out)) << c.message;
    }
}

} // namespace
