// Whole pictures against committed BMP files. Only the glyphs drawn from canvas operations (black
// rook, dot, cross) appear in them, so that new piece artwork does not change them.
//
// On a mismatch the actual picture and a picture of the differing pixels (black) are written
// under the build folder. VEZIROZA_REGENERATE_GOLDENS=1 rewrites the committed files instead;
// look at every rewritten picture before committing it.
#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "ui/editor_state.h"
#include "export/picture/picture.h"
#include "ui/editor_save.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Counted from zero, so {0, 0} and {7, 7} are opposite corners.
struct Square {
    int column, row;
};
struct Piece {
    Square square;
    int kind;
};
struct Move {
    Square from, to;
};

// Replaces the whole position but leaves the arrows alone. A code depends on the square as well as
// the kind, so code_for needs both.
void place(const std::vector<Piece>& pieces) {
    empty_all_squares();
    for (const Piece& p : pieces)
        test::set_code(diagram, p.square.column, p.square.row,
                       code_for(p.kind, p.square.column, p.square.row));
}

// Replaces the arrow list, turning squares into the centre points that arrows are stored as. The
// order of moves is the drawing order.
void set_arrows(const std::vector<Move>& moves) {
    diagram.arrows.clear();
    for (const Move& m : moves)
        test::add_arrow(diagram, {square_centre_x(m.from.column), square_centre_y(m.from.row),
                                  square_centre_x(m.to.column), square_centre_y(m.to.row)});
}

// The name is the BMP file's base name and also the gtest parameter name, so it must be unique and
// hold just letters, digits and underscores. The setup runs on a freshly reset diagram and states
// what differs from that.
struct Golden {
    const char* name;
    int show_coordinates;
    std::function<void()> setup;
};

// gtest finds this by argument-dependent lookup; without it, a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const Golden& golden, std::ostream* out) {
    *out << golden.name;
}

// Built on the first call, so the list is ready whenever gtest asks for its parameters. The setups
// change the global diagram later, when their test runs. A new entry needs a committed BMP of the
// same name, which a regenerating run writes.
const std::vector<Golden>& goldens() {
    static const std::vector<Golden> list = {
        {"empty_board", 0, [] { place({}); }},
        {"empty_board_coordinates", 1, [] { place({}); }},
        {"empty_board_coordinates_flipped", 1,
         [] {
             place({});
             // The flip shows in the labels, which then run h to a and 8 to 1, so this case needs
             // coordinates.
             diagram.flipped = 1;
         }},
        // Rooks, dots and crosses on light and dark squares, at the board's edges too; codes
        // outside the table leave their squares empty.
        {"rooks_dots_crosses_coordinates", 1,
         [] {
             place({{{0, 0}, BLACK_ROOK},
                    {{1, 0}, BLACK_ROOK},
                    {{7, 7}, BLACK_ROOK},
                    {{0, 7}, BLACK_ROOK},
                    {{3, 3}, DOT},
                    {{4, 3}, DOT},
                    {{0, 4}, DOT},
                    {{3, 4}, CROSS},
                    {{4, 4}, CROSS},
                    {{7, 2}, CROSS},
                    {{7, 1}, DOT},
                    {{6, 6}, CROSS}});
             // Set directly, since code_for is for real kinds. None of these three squares is in
             // the list above.
             test::set_code(diagram, 2, 2, 31);
             test::set_code(diagram, 5, 5, 0);
             test::set_code(diagram, 5, 6, -7);
         }},
        {"straight_arrows", 0,
         [] {
             place({{{2, 2}, BLACK_ROOK}, {{3, 7}, BLACK_ROOK}, {{6, 3}, DOT}});
             // Up, down, right and left, from one square long to seven. The arrows meet figures
             // both on their way (the dot at {6, 3}, the rook at {3, 7}) and at their target (the
             // rook at {2, 2}).
             set_arrows({{{1, 0}, {1, 1}}, {{6, 7}, {6, 0}}, {{0, 7}, {5, 7}}, {{5, 2}, {2, 2}}});
         }},
        {"diagonal_arrows", 0,
         [] {
             place({{{3, 3}, BLACK_ROOK}, {{1, 6}, CROSS}, {{2, 5}, BLACK_ROOK}});
             // One arrow for each diagonal direction, with lengths of one to three squares; the
             // first two end on a figure.
             set_arrows({{{0, 0}, {3, 3}}, {{0, 7}, {1, 6}}, {{7, 0}, {5, 2}}, {{6, 7}, {3, 4}}});
         }},
        {"knight_arrows", 0,
         [] {
             place({{{1, 2}, BLACK_ROOK}, {{4, 6}, BLACK_ROOK}, {{1, 3}, DOT}, {{6, 5}, CROSS}});
             // All eight knight directions, one arrow each; four of them end on a figure and four
             // on an empty square.
             set_arrows({{{0, 0}, {1, 2}},
                         {{2, 0}, {4, 1}},
                         {{7, 0}, {6, 2}},
                         {{7, 3}, {5, 4}},
                         {{0, 7}, {1, 5}},
                         {{2, 7}, {4, 6}},
                         {{7, 7}, {6, 5}},
                         {{3, 4}, {1, 3}}});
         }},
        // Later arrows are drawn over earlier ones, outlines included.
        {"crossing_arrows_coordinates", 1,
         [] {
             place({{{3, 3}, BLACK_ROOK}, {{5, 4}, CROSS}});
             // The order matters here: on {3, 3} the first arrow passes through, the fourth ends
             // and the fifth passes over both.
             set_arrows({{{0, 3}, {7, 3}},
                         {{0, 7}, {7, 0}},
                         {{4, 2}, {5, 4}},
                         {{2, 1}, {3, 3}},
                         {{3, 7}, {3, 0}}});
         }},
    };
    return list;
}

std::string output_folder() {
    std::string folder = std::string(VEZIROZA_BINARY_DIR) + "/picture-golden-out";
    // The result is ignored because the folder may remain from an earlier mismatch. mkdir makes
    // one level, so the build folder itself must exist.
    mkdir(folder.c_str(), 0777);
    return folder;
}

// Pixel j of file row y of a 1-bit picture: true for black.
bool black_at(const std::string& bmp, int side, int j, int y) {
    int stride = picture_stride(side);
    // Rows are padded to the stride, so y counts strides and not side / 8. With side 592 the
    // stride is 76, and pixel 10 of row 1 is in byte 62 + 76 + 1 = 139.
    auto byte = static_cast<unsigned char>(bmp[PICTURE_HEADER_SIZE + y * stride + j / 8]);
    // The leftmost pixel is the highest bit: j = 10 tests 0x80 >> 2 = 0x20. A clear bit is black,
    // as colour 0 of the palette is black.
    return (byte & (0x80 >> (j % 8))) == 0;
}

// Writes the pixels that differ in black; returns their count.
int write_difference(const std::string& expected, const std::string& actual, int side,
                     const std::string& path) {
    // Starting from a copy keeps a valid header and row padding; the loop then sets every pixel
    // bit anew. Both inputs must have the full size for this side, which the caller checks first.
    std::string difference = actual;
    int stride = picture_stride(side);
    int count = 0;
    for (int y = 0; y < side; ++y)
        for (int j = 0; j < side; ++j) {
            bool differs = black_at(expected, side, j, y) != black_at(actual, side, j, y);
            count += differs;
            char& byte = difference[PICTURE_HEADER_SIZE + y * stride + j / 8];
            if (differs)
                byte = static_cast<char>(byte & ~(0x80 >> (j % 8)));
            else
                byte = static_cast<char>(byte | (0x80 >> (j % 8)));
        }
    test::write_file(path, difference);
    return count;
}

class GoldenPicture : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenPicture, MatchesCommittedFile) {
    const Golden& golden = GetParam();
    test::TempDir dir;
    // Has to exist before write_picture runs, so that an error message is recorded for the check
    // below.
    test::RecordingLink link;
    test::reset_diagram_state();
    golden.setup();
    picture_path = dir.file("picture.bmp");
    write_picture(golden.show_coordinates);
    // The streamed part is evaluated only on failure, so front() is never called on an empty list.
    // Stopping here also keeps a failed write from replacing a committed file.
    ASSERT_TRUE(link.messages.empty()) << link.messages.front();
    const std::string actual = test::read_file(picture_path);
    const std::string golden_path = std::string(PICTURE_GOLDEN_DIR) + "/" + golden.name + ".bmp";

    const char* regenerate = std::getenv("VEZIROZA_REGENERATE_GOLDENS");
    // Any value other than exactly 1, such as 0 or an empty one, compares as usual.
    if (regenerate && std::string(regenerate) == "1") {
        test::write_file(golden_path, actual);
        // Returns from the test and reports it as skipped, so a regenerating run does not look
        // like a passed comparison.
        GTEST_SKIP() << "rewrote " << golden_path;
    }
    ASSERT_TRUE(test::exists(golden_path)) << golden_path << " is missing";
    const std::string expected = test::read_file(golden_path);
    if (expected == actual) return;

    const int side = picture_side(golden.show_coordinates);
    const std::string out = output_folder() + "/" + golden.name;
    test::write_file(out + ".actual.bmp", actual);
    // Pictures of different sizes cannot be compared pixel by pixel: black_at would read past the
    // end of the shorter one. FAIL returns, so the code below sees equal sizes.
    if (expected.size() != actual.size()) {
        FAIL() << golden.name << ": " << actual.size() << " bytes instead of " << expected.size()
               << "; actual picture in " << out << ".actual.bmp";
    }
    int differing = write_difference(expected, actual, side, out + ".difference.bmp");
    // Explains a mismatch without differing pixels, such as a changed resolution. If just the row
    // padding differs, the message says 0 pixels and does not mention the header.
    bool header_differs =
        expected.compare(0, PICTURE_HEADER_SIZE, actual, 0, PICTURE_HEADER_SIZE) != 0;
    FAIL() << golden.name << ": " << differing << " pixels differ"
           << (header_differs ? " and the header differs" : "") << "; see " << out
           << ".actual.bmp and " << out << ".difference.bmp";
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenPicture, ::testing::ValuesIn(goldens()),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             // Names each test after its picture instead of its index, so a single
                             // one can be chosen with a filter such as *empty_board.
                             return std::string(info.param.name);
                         });

} // namespace
