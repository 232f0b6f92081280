// SVG, PDF and PNG files read back by real readers: cairo's PNG reader, qpdf and pdftoppm,
// xmllint and rsvg-convert. Golden PNGs of four diagrams, with a difference picture on mismatch.
#include "export/vector/vector_files.h"
#include "tests/support/diagram_view.h"
#include "tests/support/test_support.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <functional>
#include <sys/stat.h>

namespace {

// Theme 0 at the centre of a1 (dark) and b1 (light), 288 units across: where a reader's
// picture of side 288 shows them.
constexpr int A1_X = 22, A1_Y = 265, B1_X = 57;
bool near_colour(std::uint32_t argb, int r, int g, int b) {
    auto close = [](int a, int e) { return a - e < 6 && e - a < 6; };
    return close((argb >> 16) & 255, r) && close((argb >> 8) & 255, g) && close(argb & 255, b);
}

class VectorFiles : public ::testing::Test {
  protected:
    test::TempDir dir;
    Diagram d = vt::typical_diagram();
};

TEST_F(VectorFiles, PngIsAnRgbaPictureOfTheAskedSide) {
    const std::string png = png_bytes(d, VectorStyle::COLOUR, 288);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png[25], 6) << "colour type RGBA";
    EXPECT_EQ(png[24], 8) << "8 bits a channel";
    const vt::Pixels p = vt::decode_png(png);
    ASSERT_EQ(p.width, 288);
    ASSERT_EQ(p.height, 288);
    EXPECT_TRUE(near_colour(p.at(A1_X - 15, A1_Y + 15), 0x97, 0x71, 0x51)); // beside the queen
    EXPECT_TRUE(near_colour(p.at(B1_X, A1_Y), 0xE7, 0xD0, 0xA7));
    EXPECT_EQ(vt::decode_png(png_bytes(d, VectorStyle::PRINT, 2000)).width, 2000);
}

// A picture of at most 256 colours is stored as indices into them, any other as RGBA; either way
// a reader gets back every pixel as drawn, and pngcheck finds the file sound (chunk checksums,
// the deflated data and its checksum), from the small ones deflated as one strip to those of
// many strips, and the empty board of a few flat colours, its rows mostly the row above again.
TEST_F(VectorFiles, PngKeepsEveryPixelInIndexedOrRgbaColour) {
    const Diagram empty = vt::empty_diagram();
    struct Case {
        const Diagram* diagram;
        VectorStyle style;
        int side;
    };
    const Case cases[] = {
        {&d, VectorStyle::PRINT, 320},      {&d, VectorStyle::PRINT, 2000},
        {&d, VectorStyle::COLOUR, 320},     {&d, VectorStyle::COLOUR, 800},
        {&d, VectorStyle::PRINT, 17},       {&d, VectorStyle::COLOUR, 17},
        {&empty, VectorStyle::COLOUR, 800}, {&empty, VectorStyle::PRINT, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.diagram == &empty ? "empty" : "typical") << ", print "
                     << (c.style == VectorStyle::PRINT) << ", " << c.side << " px");
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.side, c.side);
        cairo_t* cr = cairo_create(s);
        draw_vector_diagram(cr, *c.diagram, c.style, 0, 0, c.side, c.side, true);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(c.side) * c.side);
        for (int y = 0; y < c.side; ++y)
            std::memcpy(&drawn[static_cast<std::size_t>(y) * c.side],
                        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s),
                        4 * static_cast<std::size_t>(c.side));
        cairo_surface_destroy(s);
        const std::size_t colours = std::set<std::uint32_t>(drawn.begin(), drawn.end()).size();

        const std::string png = png_bytes(*c.diagram, c.style, c.side);
        EXPECT_EQ(png[25], colours <= 256 ? 3 : 6) << colours << " colours";
        const vt::Pixels p = vt::decode_png(png);
        ASSERT_EQ(p.width, c.side);
        EXPECT_TRUE(p.argb == drawn);
        const std::string path = dir.file("p.png");
        test::write_file(path, png);
        EXPECT_EQ(vt::run("pngcheck -q '" + path + "'"), 0);
    }
    EXPECT_EQ(png_bytes(d, VectorStyle::PRINT, 320)[25], 3) << "the print style is indexed";
}

// The pHYs chunk gives the size in print: the pixels over the points, or Copy Image's 300 dpi.
TEST_F(VectorFiles, PngRecordsItsResolution) {
    struct Case {
        int pixels, points;
        const char* says;
    };
    const Case cases[] = {
        {800, 288, "7874x7874 pixels/meter (200 dpi)"},
        {300, 200, "4252x4252 pixels/meter (108 dpi)"},
        {copy_image_pixels(288), 288, "11811x11811 pixels/meter (300 dpi)"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("r.png");
        test::write_file(path, png_bytes(d, VectorStyle::PRINT, c.pixels, c.points));
        const std::string out = dir.file("pngcheck.txt");
        EXPECT_EQ(vt::run("pngcheck -v '" + path + "' > '" + out + "'"), 0);
        EXPECT_NE(test::read_file(out).find(c.says), std::string::npos)
            << c.pixels << " px at " << c.points << " pt: " << test::read_file(out);
    }
    EXPECT_EQ(copy_image_pixels(288), 1200);
}

TEST_F(VectorFiles, PdfPassesQpdfAndRendersThroughPdftoppm) {
    const std::string pdf = pdf_bytes(d, VectorStyle::COLOUR, 288);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(pdf.find("CreationDate"), std::string::npos);
    EXPECT_EQ(pdf.find("ModDate"), std::string::npos);
    const std::string path = dir.file("d.pdf");
    test::write_file(path, pdf);
    EXPECT_EQ(vt::run("qpdf --check '" + path + "' >/dev/null 2>&1"), 0);
    ASSERT_EQ(vt::run("pdftoppm -r 72 -png -singlefile '" + path + "' '" + dir.file("page") +
                      "' 2>/dev/null"),
              0);
    const vt::Pixels p = vt::decode_png(test::read_file(dir.file("page.png")));
    ASSERT_EQ(p.width, 288) << "one page, 4 inches square";
    EXPECT_EQ(p.height, 288);
    EXPECT_TRUE(near_colour(p.at(A1_X - 15, A1_Y + 15), 0x97, 0x71, 0x51));
    EXPECT_TRUE(near_colour(p.at(B1_X, A1_Y), 0xE7, 0xD0, 0xA7));
    // Print style too, and one page only.
    test::write_file(path, pdf_bytes(d, VectorStyle::PRINT, 500));
    EXPECT_EQ(vt::run("qpdf --check '" + path + "' >/dev/null 2>&1"), 0);
    EXPECT_EQ(vt::run("test \"$(qpdf --show-npages '" + path + "')\" = 1"), 0);
}

TEST_F(VectorFiles, SvgParsesAndRendersThroughRsvg) {
    const std::string svg = svg_bytes(d, VectorStyle::COLOUR, 288);
    const std::string path = dir.file("d.svg");
    test::write_file(path, svg);
    EXPECT_NE(svg.find("width=\"288pt\""), std::string::npos);
    EXPECT_EQ(vt::run("xmllint --noout '" + path + "' 2>/dev/null"), 0);
    // Text is drawn as outlines: no font is named or needed.
    EXPECT_EQ(svg.find("<text"), std::string::npos);
    EXPECT_EQ(svg.find("font-family"), std::string::npos);
    ASSERT_EQ(vt::run("rsvg-convert -w 288 -h 288 -o '" + dir.file("d.png") + "' '" + path + "'"),
              0);
    const vt::Pixels p = vt::decode_png(test::read_file(dir.file("d.png")));
    ASSERT_EQ(p.width, 288);
    EXPECT_TRUE(near_colour(p.at(A1_X - 15, A1_Y + 15), 0x97, 0x71, 0x51));
    EXPECT_TRUE(near_colour(p.at(B1_X, A1_Y), 0xE7, 0xD0, 0xA7));
}

TEST_F(VectorFiles, TwoRunsGiveTheSameBytes) {
    for (VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT}) {
        EXPECT_EQ(svg_bytes(d, style, 288), svg_bytes(d, style, 288));
        EXPECT_EQ(pdf_bytes(d, style, 288), pdf_bytes(d, style, 288));
        EXPECT_EQ(png_bytes(d, style, 300), png_bytes(d, style, 300));
    }
}

TEST_F(VectorFiles, SizesOutOfRangeWriteNothingAndKeepTheOldFile) {
    EXPECT_TRUE(png_bytes(d, VectorStyle::COLOUR, 0).empty());
    EXPECT_TRUE(png_bytes(d, VectorStyle::COLOUR, MAX_PNG_PIXELS + 1).empty());
    EXPECT_TRUE(svg_bytes(d, VectorStyle::COLOUR, -5).empty());
    EXPECT_TRUE(pdf_bytes(d, VectorStyle::COLOUR, MAX_VECTOR_POINTS + 1).empty());
    const std::string path = dir.file("old.png");
    test::write_file(path, "old bytes");
    EXPECT_FALSE(write_png_file(path, d, VectorStyle::COLOUR, 0));
    EXPECT_EQ(test::read_file(path), "old bytes");
    EXPECT_FALSE(write_pdf_file(dir.file("no/such/folder/d.pdf"), d, VectorStyle::COLOUR, 288));
    EXPECT_TRUE(write_svg_file(dir.file("d.svg"), d, VectorStyle::PRINT, 288));
    EXPECT_EQ(test::read_file(dir.file("d.svg")), svg_bytes(d, VectorStyle::PRINT, 288));
}

// Whole pictures against committed PNG files. On a mismatch the actual picture and a picture of
// the differing pixels (black) are written under the build folder; VEZIROZA_REGENERATE_GOLDENS=1
// rewrites the committed files instead (look at each before committing it).
struct Golden {
    const char* name;
    VectorStyle style;
    int side;
    std::function<Diagram()> make;
};

void PrintTo(const Golden& golden, std::ostream* out) {
    *out << golden.name;
}

const Golden GOLDENS[] = {
    {"typical_colour_coordinates", VectorStyle::COLOUR, 320,
     [] {
         Diagram d = vt::typical_diagram();
         d.show_coordinates = 1;
         return d;
     }},
    {"typical_flipped_print", VectorStyle::PRINT, 320,
     [] {
         Diagram d = vt::typical_diagram();
         // Turned as the editor turns it: the view, not the pieces and arrows.
         return flipped_view(d);
     }},
    {"marks_colour", VectorStyle::COLOUR, 400, [] { return vt::marks_diagram(); }},
    {"marks_print", VectorStyle::PRINT, 400, [] { return vt::marks_diagram(); }},
};

class GoldenVector : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenVector, MatchesCommittedPicture) {
    const Golden& golden = GetParam();
    const std::string actual = png_bytes(golden.make(), golden.style, golden.side);
    const std::string path = std::string(VECTOR_GOLDEN_DIR) + "/" + golden.name + ".png";
    const char* regenerate = std::getenv("VEZIROZA_REGENERATE_GOLDENS");
    if (regenerate && std::string(regenerate) == "1") {
        test::write_file(path, actual);
        GTEST_SKIP() << "rewrote " << path;
    }
    ASSERT_TRUE(test::exists(path)) << path << " is missing";
    const vt::Pixels want = vt::decode_png(test::read_file(path));
    const vt::Pixels got = vt::decode_png(actual);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    vt::Pixels difference = got;
    int differing = 0;
    for (std::size_t i = 0; i < got.argb.size(); ++i) {
        const bool differs = got.argb[i] != want.argb[i];
        differing += differs;
        difference.argb[i] = differs ? 0xFF000000u : 0xFFFFFFFFu;
    }
    if (differing == 0) return;
    const std::string folder = std::string(VEZIROZA_BINARY_DIR) + "/vector-golden-out";
    mkdir(folder.c_str(), 0777);
    const std::string out = folder + "/" + golden.name;
    test::write_file(out + ".actual.png", actual);
    test::write_file(out + ".difference.png", vt::encode_png(difference));
    FAIL() << golden.name << ": " << differing << " pixels differ; see " << out
           << ".actual.png and " << out << ".difference.png";
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenVector, ::testing::ValuesIn(GOLDENS),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
