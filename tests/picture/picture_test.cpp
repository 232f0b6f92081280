#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "ui/editor_state.h"
#include "core/output_file.h"
#include "export/picture/canvas.h"
#include "export/picture/glyphs.h"
#include "export/picture/labels.h"
#include "export/picture/picture.h"
#include "ui/editor_save.h"
#include "tests/picture/picture_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::uint32_t u32(const std::string& s, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}
std::uint32_t u16(const std::string& s, int at) {
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}

// Random pieces, marks and codes outside the kinds on a third of the squares, and up to the most
// arrows between random square centres.
void randomise_board(Diagram& d, std::mt19937& random) {
    for (int& kind : d.squares)
        kind = random() % 3 == 0 ? static_cast<int>(random() % (CROSS + 3)) : NO_KIND;
    d.arrows.clear();
    const int arrows = static_cast<int>(random() % (MAX_ARROWS + 1));
    for (int a = 0; a < arrows; ++a)
        test::add_arrow(d,
                        {square_centre_x(int(random() % 8)), square_centre_y(int(random() % 8)),
                         square_centre_x(int(random() % 8)), square_centre_y(int(random() % 8))});
}

class Picture : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reset_diagram_state();
        empty_all_squares();
        diagram.arrows.clear();
        picture_path = dir.file("picture.bmp");
    }
    std::string write(int show_coordinates) {
        write_picture(show_coordinates);
        return test::read_file(picture_path);
    }
    // Pixel j (from the left) of file row y (from the bottom): true for black.
    static bool black(const std::string& bmp, int j, int y) {
        const int side = static_cast<int>(u32(bmp, 18));
        const int stride = picture_stride(side);
        auto byte = static_cast<unsigned char>(bmp[PICTURE_HEADER_SIZE + y * stride + j / 8]);
        return (byte & (0x80 >> (j % 8))) == 0;
    }
    test::TempDir dir;
    test::RecordingLink link;
};

TEST_F(Picture, HeaderFieldsForBothSides) {
    const struct {
        int show_coordinates;
        std::uint32_t side, stride, file_size;
    } cases[] = {{0, 592, 76, 45054}, {1, 624, 80, 49982}};
    for (const auto& c : cases) {
        const std::string bmp = write(c.show_coordinates);
        ASSERT_EQ(bmp.size(), c.file_size);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(u32(bmp, 2), c.file_size);
        EXPECT_EQ(u32(bmp, 6), 0u);
        EXPECT_EQ(u32(bmp, 10), 62u);
        EXPECT_EQ(u32(bmp, 14), 40u);
        EXPECT_EQ(u32(bmp, 18), c.side);
        EXPECT_EQ(u32(bmp, 22), c.side);
        EXPECT_EQ(u16(bmp, 26), 1u);
        EXPECT_EQ(u16(bmp, 28), 1u);
        EXPECT_EQ(u32(bmp, 30), 0u);
        EXPECT_EQ(u32(bmp, 34), c.stride * c.side);
        EXPECT_EQ(u32(bmp, 38), 5905u); // the default size is MEDIUM
        EXPECT_EQ(u32(bmp, 42), 5905u);
        EXPECT_EQ(u32(bmp, 46), 0u);
        EXPECT_EQ(u32(bmp, 50), 0u);
        EXPECT_EQ(bmp.substr(54, 8), std::string("\0\0\0\0\xff\xff\xff\0", 8));
        // Two zero bytes after the pixels of every row.
        for (std::uint32_t y = 0; y < c.side; ++y) {
            std::size_t end = 62 + (y + 1) * c.stride;
            ASSERT_EQ(bmp[end - 1], 0) << "row " << y;
            ASSERT_EQ(bmp[end - 2], 0) << "row " << y;
        }
    }
    EXPECT_TRUE(link.messages.empty());
}

TEST_F(Picture, SizeChangesOnlyTheResolution) {
    diagram.picture_size = MEDIUM;
    const std::string medium = write(1);
    const struct {
        PictureSize size;
        std::uint32_t pixels_per_metre;
    } cases[] = {{SMALL, 11811}, {LARGE, 3937}, {MEDIUM, 5905}};
    for (const auto& c : cases) {
        diagram.picture_size = c.size;
        const std::string bmp = write(1);
        ASSERT_EQ(bmp.size(), medium.size());
        EXPECT_EQ(u32(bmp, 38), c.pixels_per_metre) << c.size;
        EXPECT_EQ(u32(bmp, 42), c.pixels_per_metre) << c.size;
        for (std::size_t i = 0; i < bmp.size(); ++i)
            if (i < 38 || i > 45) {
                ASSERT_EQ(bmp[i], medium[i]) << "byte " << i;
            }
    }
}

// Bottom first: without coordinates the bottom rows are margin and the frame starts at y = 6;
// with them the tail of the g reaches canvas row 1 and the frame starts at y = 36.
TEST_F(Picture, RowsAreStoredBottomFirst) {
    auto lowest_black_row = [](const std::string& bmp, int side) {
        for (int y = 0; y < side; ++y)
            for (int j = 0; j < side; ++j)
                if (black(bmp, j, y)) return y;
        return -1;
    };
    const std::string plain = write(0);
    EXPECT_EQ(lowest_black_row(plain, 592), 5); // canvas row 6
    EXPECT_FALSE(black(plain, 4, 5));           // the margin left of the frame
    EXPECT_TRUE(black(plain, 5, 5));            // the frame's corner, canvas cell (6, 6)
    EXPECT_TRUE(black(plain, 586, 5));
    EXPECT_FALSE(black(plain, 587, 5));
    const std::string labelled = write(1);
    EXPECT_EQ(lowest_black_row(labelled, 624), 0); // the g's tail on canvas row 1
    for (int y = 0; y < 35; ++y) EXPECT_FALSE(black(labelled, 100, y)) << y;
    EXPECT_TRUE(black(labelled, 100, 35)); // the frame's lowest row, canvas row 36
    EXPECT_TRUE(black(labelled, 616, 100));
    EXPECT_FALSE(black(labelled, 617, 100));
    for (int y = 617; y < 624; ++y) EXPECT_FALSE(black(labelled, 300, y)) << y;
}

// The labels go into their slots: letters under the board left to right, digits beside it from
// the bottom, h..a and 8..1 on a flipped board.
TEST_F(Picture, LabelsInBothOrders) {
    void (*const letters[8])(int, int) = {glyph_label_a, glyph_label_b, glyph_label_c,
                                          glyph_label_d, glyph_label_e, glyph_label_f,
                                          glyph_label_g, glyph_label_h};
    void (*const digits[8])(int, int) = {glyph_label_1, glyph_label_2, glyph_label_3,
                                         glyph_label_4, glyph_label_5, glyph_label_6,
                                         glyph_label_7, glyph_label_8};
    const int letter_y[8] = {7, 7, 7, 7, 7, 3, 1, 7}; // by letter: f and g sit lower
    for (int flipped = 0; flipped <= 1; ++flipped) {
        diagram.flipped = flipped;
        compose_picture(1);
        std::vector<std::uint8_t> picture(canvas, canvas + sizeof canvas);
        // The bands alone, from the glyphs drawn at their slots on an empty canvas.
        test::clear_canvas();
        for (int k = 0; k < 8; ++k) {
            const int letter = flipped ? 7 - k : k;
            letters[letter](62 + 72 * k, letter_y[letter]);
            const int digit = flipped ? 7 - k : k;
            digits[digit](digit == 0 ? 20 : 15, 60 + 72 * k);
        }
        int compared = 0;
        for (int x = 1; x <= 624; ++x)
            for (int y = 1; y <= 624; ++y) {
                if (x >= 36 && y >= 36) continue;
                // The frame's lowest row and leftmost column are the board's.
                if ((y == 36 && x >= 36 && x <= 617) || (x == 36 && y >= 36 && y <= 617)) continue;
                ++compared;
                ASSERT_EQ(picture[y + CANVAS_SIDE * x] != 0, canvas_cell(x, y) != 0)
                    << (flipped ? "flipped" : "unflipped") << " at (" << x << ", " << y << ")";
            }
        EXPECT_GT(compared, 40000);
    }
}

// The same glyph on every square, hatched or not, wherever the codes put it; codes outside the
// table and the empty codes leave the square as an empty one.
TEST_F(Picture, CodesChooseTheGlyphAndStrangeCodesDrawNothing) {
    compose_picture(0);
    const std::vector<std::uint8_t> empty(canvas, canvas + sizeof canvas);
    const int strange[] = {0, -1, 31, 32, 1000, -2147483647 - 1, 2147483647};
    for (int i = 0; i < 7; ++i) test::set_code(diagram, i, i % 3, strange[i]);
    test::set_code(diagram, 7, 7, EMPTY_LIGHT); // on a dark square: still hatched
    compose_picture(0);
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), canvas));

    // A rook drawn by the composer on a light and on a dark square matches the rook drawn alone
    // on a white or hatched square.
    for (int code : {19, 20}) {
        for (const auto& square : {std::pair<int, int>{1, 0}, std::pair<int, int>{0, 0}}) {
            empty_all_squares();
            test::set_code(diagram, square.first, square.second, code);
            compose_picture(0);
            std::vector<std::uint8_t> composed(canvas, canvas + sizeof canvas);
            std::memcpy(canvas, empty.data(), sizeof canvas);
            glyph_black_rook(square_origin_x(square.first), square_origin_y(square.second));
            EXPECT_TRUE(std::equal(composed.begin(), composed.end(), canvas))
                << "code " << code << " on (" << square.first << ", " << square.second << ")";
        }
    }
}

// The frame is drawn before the glyphs: white cells a glyph writes just outside its square land
// on the frame beside the rightmost column or the top row of squares and stay white there.
TEST_F(Picture, GlyphsDrawOverTheFrame) {
    void (*const glyphs[])(int, int) = {nullptr,          glyph_white_king,   glyph_white_queen,
                                        glyph_white_rook, glyph_white_bishop, glyph_white_knight,
                                        glyph_white_pawn, glyph_black_king,   glyph_black_queen,
                                        glyph_black_rook, glyph_black_bishop, glyph_black_knight,
                                        glyph_black_pawn, glyph_dot,          glyph_cross};
    for (int kind = WHITE_KING; kind <= CROSS; ++kind)
        for (const auto& square : {std::pair<int, int>{7, 3}, std::pair<int, int>{2, 7}}) {
            const int c = square.first, r = square.second;
            empty_all_squares();
            test::set_code(diagram, c, r, code_for(kind, c, r));
            compose_picture(0);
            const std::vector<std::uint8_t> picture(canvas, canvas + sizeof canvas);
            test::clear_canvas(2);
            glyphs[kind](square_origin_x(c), square_origin_y(r));
            for (int x = 6; x <= 587; ++x)
                for (int y = 6; y <= 587; ++y) {
                    if (x > 8 && x < 585 && y > 8 && y < 585) continue;
                    const std::uint8_t written = canvas_cell(x, y);
                    const bool black = written == 2 || written != 0;
                    ASSERT_EQ(picture[y + CANVAS_SIDE * x] != 0, black)
                        << "kind " << kind << " at (" << x << ", " << y << ")";
                }
        }
}

// A diagram file may hold any numbers: arrows whose squares lie off the board draw nothing, and
// arrows beyond the list's 32 are not drawn.
TEST_F(Picture, ArrowsFromAnyNumbersStayInsideTheCanvas) {
    compose_picture(0);
    const std::vector<std::uint8_t> empty(canvas, canvas + sizeof canvas);
    diagram.arrows.clear();
    const ArrowPoints strange[] = {
        {-2147483647 - 1, 22, 38, 59},
        {38, 22, 2147483647, 59},
        {38, -40, 38, 22},
        {38, 22, 38, 400},
        {400, 22, 38, 22},
        {0, 0, 0, 0},
        {38, 22, 38, 22},
        {19, 22, 56, 22},
        {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647},
    };
    for (const ArrowPoints& a : strange) test::add_arrow(diagram, a);
    compose_picture(0);
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), canvas));

    diagram.arrows.clear();
    for (int i = 0; i < MAX_ARROWS + 8; ++i)
        test::add_arrow(diagram, {square_centre_x(0), square_centre_y(0), square_centre_x(0),
                                  square_centre_y(2)});
    compose_picture(1);
    diagram.arrows.clear();
    compose_picture(0);
    // Cells beyond the 592-cell picture keep what the larger picture left there.
    for (int x = 0; x <= 592; ++x)
        for (int y = 0; y <= 592; ++y)
            ASSERT_EQ(canvas_cell(x, y), empty[y + CANVAS_SIDE * x]) << x << ", " << y;
}

// A later picture shows nothing of an earlier one.
TEST_F(Picture, EachPictureStartsClean) {
    const std::string plain = write(0);
    set_typical_position();
    write(1);
    empty_all_squares();
    diagram.arrows.clear();
    EXPECT_EQ(write(0), plain);
}

// The first picture of a process is drawn directly, the later ones laid from records: both give
// the same file, for any pieces, marks, arrows, side and coordinates.
TEST_F(Picture, DrawnDirectlyOrFromRecordsTheSameFile) {
    std::mt19937 random(18);
    auto encoded = [](const Diagram& d, int coordinates, BoardDrawing drawing) {
        compose_picture(d, coordinates, drawing);
        std::string bytes(picture_file_size(picture_side(coordinates)), '\0');
        encode_bmp(picture_side(coordinates), 0, reinterpret_cast<std::uint8_t*>(&bytes[0]));
        return bytes;
    };
    for (int n = 0; n < 200; ++n) {
        Diagram d = diagram;
        d.flipped = static_cast<int>(random() % 2);
        randomise_board(d, random);
        const int coordinates = static_cast<int>(random() % 2);
        // The records are made in the canvas; drawing directly after them shows none of it.
        const std::string laid = encoded(d, coordinates, BoardDrawing::FROM_RECORDS);
        ASSERT_EQ(encoded(d, coordinates, BoardDrawing::DIRECT), laid) << "diagram " << n;
    }
}

// The file is composed in the bit canvas; the byte canvas, which the drawers' tests read, is its
// reference: both give the same file for any pieces, marks, arrows, side, coordinates and size,
// whatever an earlier picture left in the bit canvas.
TEST_F(Picture, TheBitCanvasGivesTheFileOfTheByteCanvas) {
    std::mt19937 random(1618);
    for (int n = 0; n < 300; ++n) {
        Diagram d = diagram;
        d.flipped = static_cast<int>(random() % 2);
        d.picture_size = static_cast<PictureSize>(random() % 3);
        randomise_board(d, random);
        const int coordinates = static_cast<int>(random() % 2);
        const int side = picture_side(coordinates);
        for (std::uint8_t& byte : canvas_bits) byte = static_cast<std::uint8_t>(random());
        const std::string from_bits = picture_bytes(d, coordinates);
        compose_picture(d, coordinates, n % 2 ? BoardDrawing::DIRECT : BoardDrawing::FROM_RECORDS);
        std::string from_bytes(picture_file_size(side), '\0');
        encode_bmp(side, picture_resolution(d.picture_size),
                   reinterpret_cast<std::uint8_t*>(&from_bytes[0]));
        ASSERT_EQ(from_bits, from_bytes) << "diagram " << n;
        // The first picture of a process draws the kinds shown once or twice by their drawers.
        {
            DrawingBits bits;
            compose_picture(d, coordinates, BoardDrawing::DIRECT);
        }
        std::string direct(picture_file_size(side), '\0');
        encode_bmp_from_bits(side, picture_resolution(d.picture_size),
                             reinterpret_cast<std::uint8_t*>(&direct[0]));
        ASSERT_EQ(direct, from_bytes) << "diagram " << n;
    }
}

TEST_F(Picture, ComposingAllocatesNothing) {
    set_start_position();
    for (int n = 0; n < 8; ++n)
        test::add_arrow(diagram, {square_centre_x(n), square_centre_y(1), square_centre_x(n),
                                  square_centre_y(3)});
    std::uint8_t header[PICTURE_HEADER_SIZE];
    std::uint8_t row[PICTURE_MAX_STRIDE];
    const long before = test::allocation_count();
    for (int coordinates = 0; coordinates <= 1; ++coordinates) {
        compose_picture(coordinates);
        fill_picture_header(header, picture_side(coordinates));
        for (int y = 1; y <= picture_side(coordinates); ++y)
            pack_picture_row(y, picture_side(coordinates), row);
    }
    EXPECT_EQ(test::allocation_count(), before);
}

// A folder that does not exist: the message names the file, and no file appears.
TEST_F(Picture, MissingFolderIsReported) {
    picture_path = dir.file("no-such-folder/picture.bmp");
    write_picture(0);
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0], "ERROR: Couldnt create " + picture_path + " (disk full?)\n");
    EXPECT_FALSE(test::exists(picture_path));
}

// A disk that fills up part way (a file size limit in a child process): the message, the old
// picture unchanged, no temporary file left behind.
TEST_F(Picture, FailedWriteKeepsTheOldFile) {
    const std::string old_bytes = "an older picture";
    test::write_file(picture_path, old_bytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        test::RecordingLink child_link;
        write_picture(1);
        const bool reported =
            child_link.messages.size() == 1 &&
            child_link.messages[0] == "ERROR: Couldnt create " + picture_path + " (disk full?)\n";
        _exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw no message, or another one";
    EXPECT_EQ(test::read_file(picture_path), old_bytes);
    DIR* folder = opendir(dir.path().c_str());
    ASSERT_NE(folder, nullptr);
    int entries = 0;
    while (dirent* entry = readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++entries;
    closedir(folder);
    EXPECT_EQ(entries, 1);
}

// The typical position with coordinates: the file an image viewer is given.
TEST_F(Picture, TypicalPositionWithCoordinates) {
    set_typical_position();
    const std::string bmp = write(1);
    EXPECT_EQ(bmp.size(), 49982u);
    EXPECT_TRUE(link.messages.empty());
}

} // namespace
