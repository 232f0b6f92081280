/*
 * Builds an HTML table that pictures the board and hands the finished text to the file writer.
 * web_page_text appends to one local PageText from top to bottom: a border row, eight board rows,
 * a border row and, with coordinates on, a row of file letters. The helpers keep no state of their
 * own, so the order of the calls is the order of the page. Squares are read by view column and
 * row, and d.flipped is applied separately for the rank and file labels.
 */
#include "export/web_page.h"

#include "assets/image_names.h"
#include "core/board_geometry.h"
#include "core/output_file.h"
#include "core/theme.h"

#include <cstdio>
#include <string>

namespace {

const char* const EOL = "\r\n";

class PageText {
  public:
    void line(const std::string& text) { text_ += text + EOL; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

std::string image_cell(const std::string& image) {
    return "    <TD><IMG SRC='gifs/" + image + ".gif'></TD>";
}

void frame_row(PageText& page, int show_coordinates, const char* left_corner, const char* side,
               const char* right_corner, char size) {
    page.line("<TR>");
    // Keeps the border in line with the board rows, which begin with a rank cell when coordinates
    // are shown.
    if (show_coordinates) page.line("    <TD></TD>");
    page.line(image_cell(left_corner));
    // The eight side images carry the size letter; the corner names are used as given, the same at
    // each size.
    for (int i = 0; i < 8; ++i) page.line(image_cell(std::string(side) + size));
    page.line(image_cell(right_corner));
    page.line("</TR>");
}

// The side of a square of the image set at each PictureSize, in pixels.
constexpr int IMAGE_SQUARE_SIDES[3] = {30, 42, 56};

// The side to move as a disc in one extra cell beside the mover's first rank, a third of a
// square across as the other outputs draw it: white with a black edge for White, black for
// Black.
std::string side_cell(Side side, PictureSize size) {
    // The sides 30, 42 and 56 give discs 10, 14 and 19 pixels across, with edges of 1, 1 and 2.
    const int across = (IMAGE_SQUARE_SIDES[size] + 1) / 3;
    const int edge = across < 18 ? 1 : 2; // a twelfth of it, at least a pixel
    const bool white = side == WHITE;
    return std::string("    <TD TITLE='") + (white ? "White" : "Black") +
           " to move'>&nbsp;<SPAN STYLE='display:inline-block;box-sizing:border-box;width:" +
           std::to_string(across) + "px;height:" + std::to_string(across) +
           "px;border:" + std::to_string(edge) +
           "px solid #000000;border-radius:50%;background:" + (white ? "#FFFFFF" : "#000000") +
           "'></SPAN></TD>";
}

// The board row (0 = top) beside which the side-to-move cell stands.
int side_row(const Diagram& d) {
    // White unflipped gives false != false, so row 7 at the bottom; flipping the board or changing
    // the mover moves it to row 0, and doing both brings it back.
    const bool mover_at_top = (d.side_to_move == BLACK) != (d.flipped != 0);
    return mover_at_top ? 0 : 7;
}

} // namespace

std::string web_page_text(const Diagram& d, int show_coordinates) {
    char size = IMAGE_SIZE_LETTERS[d.picture_size];
    PageText page;
    page.line("<HTML><HEAD><TITLE>Veziroza by R.Dozudi Demo Web Page</TITLE></HEAD>");
    page.line("<BODY BGCOLOR='#DDBB99'>");
    page.line("<TABLE CELLSPACING=0 CELLPADDING=0>");
    frame_row(page, show_coordinates, "corner1", "upper", "corner2", size);

    for (int j = 0; j < 8; ++j) {
        page.line("<TR>");
        if (show_coordinates) {
            int rank = chess_rank(7 - j, d.flipped);
            page.line("    <TD ALIGN=RIGHT><FONT FACE='arial' SIZE='4'>" + std::to_string(rank) +
                      "</FONT></TD>");
        }
        page.line(image_cell(std::string("left") + size));
        for (int i = 0; i < 8; ++i) {
            // Table rows run downwards while view rows count up from the bottom, so j = 0 is view
            // row 7.
            int r = 7 - j;
            std::string colour =
                is_light(i, r) ? light_colour(d.theme_index) : dark_colour(d.theme_index);
            const char* stem = IMAGE_STEMS[kind_of(code_at_view(d, i, r))];
            page.line("    <TD BGCOLOR='" + colour + "'><IMG SRC='gifs/" + stem + size +
                      ".gif'></TD>");
        }
        page.line(image_cell(std::string("right") + size));
        // Without a side to move no cell is added; otherwise this one row is a cell longer than
        // the others, beyond the right border.
        if ((d.side_to_move == WHITE || d.side_to_move == BLACK) && j == side_row(d))
            page.line(side_cell(d.side_to_move, d.picture_size));
        page.line("</TR>");
    }

    frame_row(page, show_coordinates, "corner3", "lower", "corner4", size);
    if (show_coordinates) {
        page.line("<TR>");
        // One blank cell stands under the rank column and one under the left border, so the first
        // letter falls under the first square.
        page.line("    <TD></TD><TD></TD>");
        for (int i = 0; i < 8; ++i) {
            char letter = char('a' + chess_file(i, d.flipped));
            page.line(std::string("    <TD ALIGN=CENTER><FONT FACE='arial' SIZE='4'>") + letter +
                      "</TD>");
        }
        page.line("<TD></TD>");
        page.line("</TR>");
    }
    page.line("</TABLE>");
    page.line("</BODY></HTML>");

    return page.text();
}

bool write_web_page_to(const std::string& path, const Diagram& d, int show_coordinates) {
    return write_file_whole(path, web_page_text(d, show_coordinates));
}
