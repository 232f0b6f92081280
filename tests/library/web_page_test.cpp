/*
 * Checks the exported web page as text: whole pages against golden files, then the table's shape,
 * colours, images, labels and the side-to-move mark. Most fixture tests set the global diagram,
 * write the page to a temporary file and read it back; the later tests build a diagram of their
 * own and take the page text directly. The text is split into lines and then into table rows, so a
 * test can address a cell by row and column. This relies on the page putting each tag or cell the
 * tests look at on a line of its own.
 */
#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "ui/editor_save.h"
#include "export/web_page.h"
#include "tests/support/diagram_view.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at CR LF only, so a lone line feed stays inside its line and spoils the comparison there.
// Text after the last CR LF is not returned, but it leaves start short of the end and fails the
// check.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

// The table's rows, each as the list of its cell lines.
std::vector<std::vector<std::string>> rows_of(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> rows;
    // A row opens at a line that is exactly "<TR>", and anything before the first one is ignored.
    // Entries are lines, not cells: two cells written on one line count as one entry.
    for (const std::string& line : lines) {
        if (line == "<TR>")
            rows.emplace_back();
        else if (line != "</TR>" && !rows.empty() && line.find("TD") != std::string::npos)
            rows.back().push_back(line);
    }
    return rows;
}

class WebPage : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reset_diagram_state();
        web_page_path = dir.file("page.htm");
    }
    // Writes through the global path and diagram, so changes made between two calls show in the
    // second page.
    std::string page(int coords) {
        write_web_page(coords);
        return test::read_file(web_page_path);
    }
    test::TempDir dir;
    test::RecordingLink link;
};

// The files are compared whole, so any changed byte fails, line ends included. The second page
// changes the view, position, theme, size and coordinates together.
TEST_F(WebPage, StartPositionMatchesTheGoldenPage) {
    diagram.theme_index = 0;
    diagram.picture_size = MEDIUM;
    EXPECT_EQ(page(0),
              test::read_file(VEZIROZA_SOURCE_DIR "/tests/library/golden/start_medium_theme0.htm"));
    diagram.flipped = 1;
    set_typical_position();
    diagram.theme_index = 5;
    diagram.picture_size = LARGE;
    EXPECT_EQ(page(1),
              test::read_file(VEZIROZA_SOURCE_DIR
                              "/tests/library/golden/typical_flipped_large_theme5_coords.htm"));
}

TEST_F(WebPage, TableShapeWithAndWithoutCoordinates) {
    for (int coords : {0, 1}) {
        std::vector<std::string> lines = lines_of(page(coords));
        // Guards the checks below, which count back from the last line.
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[0], "<HTML><HEAD><TITLE>Veziroza by R.Dozudi Demo Web Page</TITLE></HEAD>");
        EXPECT_EQ(lines[1], "<BODY BGCOLOR='#DDBB99'>");
        EXPECT_EQ(lines[2], "<TABLE CELLSPACING=0 CELLPADDING=0>");
        EXPECT_EQ(lines[lines.size() - 2], "</TABLE>");
        EXPECT_EQ(lines.back(), "</BODY></HTML>");
        auto rows = rows_of(lines);
        // Eight ranks with a border row above and below make ten rows. Coordinates add the row of
        // letters and, in each row, a cell for the rank label.
        ASSERT_EQ(rows.size(), coords ? 11u : 10u);
        for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(rows[i].size(), coords ? 11u : 10u) << i;
        if (coords) {
            // two empty cells share one line, then the eight letters and one empty cell
            ASSERT_EQ(rows[10].size(), 10u);
            EXPECT_EQ(rows[10][0], "    <TD></TD><TD></TD>");
            EXPECT_EQ(rows[10][1], "    <TD ALIGN=CENTER><FONT FACE='arial' SIZE='4'>a</TD>");
            EXPECT_EQ(rows[10][9], "<TD></TD>");
        }
    }
}

TEST_F(WebPage, ColoursImagesAndLabelsFollowTheView) {
    // With coordinates, row 0 is the upper border and column 0 the label, column 1 the side
    // border, and the squares start at row 1, column 2. Unflipped, a rank stands in row 9 minus
    // rank, so a4 is at row 5, column 2.
    auto rows = rows_of(lines_of(page(1)));
    EXPECT_EQ(rows[1][0], "    <TD ALIGN=RIGHT><FONT FACE='arial' SIZE='4'>8</FONT></TD>");
    EXPECT_EQ(rows[1][2], "    <TD BGCOLOR='#E7D0A7'><IMG SRC='gifs/brm.gif'></TD>"); // a8, light
    EXPECT_EQ(rows[1][3], "    <TD BGCOLOR='#977151'><IMG SRC='gifs/bnm.gif'></TD>"); // b8, dark
    EXPECT_EQ(rows[5][2], "    <TD BGCOLOR='#E7D0A7'><IMG SRC='gifs/em.gif'></TD>");  // a4, light

    flip_board();
    diagram.picture_size = SMALL;
    diagram.theme_index = 7;
    // The rows must be taken again, as they are copies of the earlier page. Flipped, the board
    // starts with h1 at the upper left, ranks run 1 to 8 downwards and the letters run from h to
    // a.
    rows = rows_of(lines_of(page(1)));
    EXPECT_EQ(rows[1][0], "    <TD ALIGN=RIGHT><FONT FACE='arial' SIZE='4'>1</FONT></TD>");
    EXPECT_EQ(rows[8][0], "    <TD ALIGN=RIGHT><FONT FACE='arial' SIZE='4'>8</FONT></TD>");
    EXPECT_EQ(rows[1][2], "    <TD BGCOLOR='#DBDBB7'><IMG SRC='gifs/wrs.gif'></TD>"); // h1, light
    // The corner is at column 1 because the label column comes first in the border row too.
    EXPECT_EQ(rows[0][1], "    <TD><IMG SRC='gifs/corner1.gif'></TD>");
    EXPECT_EQ(rows[0][2], "    <TD><IMG SRC='gifs/uppers.gif'></TD>");
    EXPECT_EQ(rows[10][1], "    <TD ALIGN=CENTER><FONT FACE='arial' SIZE='4'>h</TD>");
    EXPECT_EQ(rows[10][8], "    <TD ALIGN=CENTER><FONT FACE='arial' SIZE='4'>a</TD>");
}

TEST_F(WebPage, ArrowsDoNotChangeThePageAndMarkersUseTheirImages) {
    std::string before = page(0);
    test::add_arrow(diagram, {38, 281, 297, 22});
    EXPECT_EQ(page(0), before);

    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) test::set_code(diagram, c, r, code_for(DOT, c, r));
    // The upper left square as seen gets a code that is no piece or marker, while the other 63
    // keep their dots.
    diagram.squares[view_square(0, 0, diagram.flipped)] = 99; // no kind: shown as an empty square
    std::string dots = page(0);
    // The first and last match being at the same place means that no second empty-square image is
    // on the page.
    EXPECT_EQ(dots.find("gifs/e"), dots.rfind("gifs/e"));
    std::istringstream in(dots);
    int dot_cells = 0;
    // Each square has its own line, so counting lines with a dot counts squares. The CR that
    // getline leaves at the end does not disturb the search.
    for (std::string line; std::getline(in, line);)
        dot_cells += line.find("dotm.gif") != std::string::npos;
    EXPECT_EQ(dot_cells, 63);
}

TEST_F(WebPage, UnwritablePathIsReported) {
    // Points into folders that do not exist, so creating the file fails and the one message has to
    // name the full path.
    web_page_path = dir.file("no/such/folder/page.htm");
    write_web_page(0);
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0], "ERROR: Couldnt create " + web_page_path + " (disk full?)\n");
    EXPECT_FALSE(test::exists(web_page_path));
}

} // namespace

namespace {

// The side to move adds one cell beside the mover's first rank, and nothing else changes.
TEST(WebPageSide, OneExtraCellBesideTheMoversFirstRank) {
    // A local diagram is passed in and the text comes back directly, so neither the global diagram
    // nor a file takes part.
    Diagram d;
    for (int coords = 0; coords <= 1; ++coords)
        for (int flipped = 0; flipped <= 1; ++flipped) {
            d.flipped = flipped;
            d.side_to_move = NO_SIDE;
            // The page without a side is made anew for each view and coordinates setting, as the
            // marked page must match it in everything else.
            const std::vector<std::string> plain = lines_of(web_page_text(d, coords));
            for (Side side : {WHITE, BLACK}) {
                d.side_to_move = side;
                std::vector<std::string> marked = lines_of(web_page_text(d, coords));
                ASSERT_EQ(marked.size(), plain.size() + 1);
                // The board row of the mover's first rank: rank 1 for White, 8 for Black.
                const bool top = (side == BLACK) != (flipped == 1);
                const std::vector<std::vector<std::string>> rows = rows_of(marked);
                // Row 0 is the border, so the board's top row is 1 and its bottom row 8. White's
                // first rank is at the bottom unflipped and on top when flipped; for Black it is
                // the other way round.
                const std::vector<std::string>& row = rows[top ? 1 : 8];
                // Row 1 of the plain page serves as the measure for either row, since all board
                // rows have the same number of entries.
                EXPECT_EQ(row.size(), rows_of(plain)[1].size() + 1);
                EXPECT_EQ(row.back(),
                          side == WHITE
                              ? "    <TD TITLE='White to move'>&nbsp;<SPAN "
                                "STYLE='display:inline-block;box-sizing:border-box;width:14px;"
                                "height:14px;border:1px solid #000000;border-radius:50%;"
                                "background:#FFFFFF'></SPAN></TD>"
                              : "    <TD TITLE='Black to move'>&nbsp;<SPAN "
                                "STYLE='display:inline-block;box-sizing:border-box;width:14px;"
                                "height:14px;border:1px solid #000000;border-radius:50%;"
                                "background:#000000'></SPAN></TD>");
                // Taking out the one added line must give back the plain page, which proves that
                // nothing else moved or changed. The row holds copies of the strings, so erasing
                // from marked does not affect it.
                marked.erase(std::find(marked.begin(), marked.end(), row.back()));
                EXPECT_EQ(marked, plain);
            }
        }
}

// The disc is a third of a square of the image set at every size, as the vector drawing's mark.
TEST(WebPageSide, DiscIsAThirdOfASquareAtEverySize) {
    Diagram d;
    // A side has to be set, or the page would have no disc to measure.
    d.side_to_move = WHITE;
    // Indexed by the picture size itself, so the letters must stay in the order of SMALL, MEDIUM
    // and LARGE.
    const char letters[3] = {'s', 'm', 'l'};
    for (PictureSize size : {SMALL, MEDIUM, LARGE}) {
        d.picture_size = size;
        const std::string page = web_page_text(d, 0);
        const std::size_t at = page.find("width:");
        ASSERT_NE(at, std::string::npos);
        // The number is read up to the "px" behind it; the 6 skips the characters of "width:".
        const int across = std::stoi(page.substr(at + 6));
        // The width of the image set's square, from its GIF's screen descriptor.
        const std::string gif = test::read_file(std::string(VEZIROZA_SOURCE_DIR) +
                                                "/assets/gifs/wk" + letters[size] + ".gif");
        // Bytes 6 and 7 of a GIF hold its screen width, low byte first, so the file must reach
        // past them before they are read.
        ASSERT_GT(gif.size(), 8u);
        const int square = static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7])
                                                                    << 8;
        // The disc has a whole number of pixels, so the tolerance leaves room for rounding either
        // way: a square of 40 would give 13.33 and accept 13 or 14, but not 12 or 15.
        EXPECT_NEAR(across, square / 3.0, 0.7) << letters[size];
        // The height must equal the width, or the rounded corners would draw an oval instead of a
        // disc.
        EXPECT_NE(page.find("height:" + std::to_string(across) + "px"), std::string::npos);
    }
}

} // namespace
