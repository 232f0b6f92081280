// The SVG and the PDF as other programs draw them, square by square against the PNG of the
// same diagram: the figures and the hatching each file holds once land on every square they
// stand on, at their place, and nowhere else.
#include "export/vector/vector_files.h"
#include "tests/support/test_support.h"
#include "tests/vector/vector_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One layout unit a pixel, so that the PNG's squares, snapped to whole pixels, lie where the
// readers draw them.
constexpr int SIDE = 592;

int grey_at(const vt::Pixels& p, int x, int y) {
    const std::uint32_t v = p.at(x, y);
    return (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) / 3;
}

// The share of a square's pixels (a pixel in from its edges) that differ from the PNG's by more
// than half the range: a figure or the stripes a pixel out of place show in several percent, the
// readers' own smoothing of edges in less than a tenth of one.
double differing_share(const vt::Pixels& a, const vt::Pixels& b, int c, int i) {
    const VectorLayout l = vector_layout(false);
    int differing = 0, all = 0;
    for (int y = static_cast<int>(l.y_edges[i]) + 1; y < static_cast<int>(l.y_edges[i + 1]) - 1;
         ++y)
        for (int x = static_cast<int>(l.x_edges[c]) + 1; x < static_cast<int>(l.x_edges[c + 1]) - 1;
             ++x) {
            differing += std::abs(grey_at(a, x, y) - grey_at(b, x, y)) > 128;
            ++all;
        }
    return static_cast<double>(differing) / all;
}

} // namespace

TEST(VectorReaders, RsvgAndPdftoppmDrawEverySquareAsThePng) {
    test::TempDir dir;
    Diagram flipped = vt::typical_diagram();
    flipped.flipped = 1;
    const Diagram diagrams[] = {vt::typical_diagram(), flipped, vt::marks_diagram()};
    for (const Diagram& d : diagrams)
        for (VectorStyle style : {VectorStyle::COLOUR, VectorStyle::PRINT}) {
            SCOPED_TRACE(testing::Message()
                         << VECTOR_STYLE_WORDS[static_cast<int>(style)]
                         << (d.flipped ? ", flipped" : "") << ", " << d.arrows.size() << " arrows");
            Diagram bare = d;
            bare.show_coordinates = 0;
            const vt::Pixels png = vt::decode_png(png_bytes(bare, style, SIDE, SIDE));
            for (const vt::ReaderPicture& read :
                 vt::read_back_svg_and_pdf(svg_bytes(bare, style, SIDE),
                                           pdf_bytes(bare, style, SIDE), SIDE, dir.path())) {
                SCOPED_TRACE(read.reader);
                ASSERT_EQ(read.pixels.width, SIDE);
                ASSERT_EQ(read.pixels.height, SIDE);
                for (int i = 0; i < 8; ++i)
                    for (int c = 0; c < 8; ++c)
                        EXPECT_LT(differing_share(read.pixels, png, c, i), 0.01)
                            << "the square in column " << c << ", row " << i << " from the top";
            }
        }
}
