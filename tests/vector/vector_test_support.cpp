/*
 * Decodes and encodes PNG bytes in memory through cairo, builds the diagrams the vector tests
 * draw, and runs command-line readers on SVG and PDF output. Failures come back as values the
 * tests check: a picture that could not be read is a Pixels left as constructed, and a command
 * that did not exit by itself gives -1. typical_diagram works through the editor's shared diagram
 * and resets it, while the other diagrams start from a fresh local one.
 */
#include "tests/vector/vector_test_support.h"
#include "tests/support/diagram_view.h"

#include "core/board_geometry.h"
#include "ui/editor_state.h"
#include "tests/support/test_support.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

namespace vt {

namespace {

// Borrows the string, which must outlive the read; at is the offset of the next unread byte.
struct Reader {
    const std::string* bytes;
    std::size_t at;
};

cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // A read past the end fails whole: with 10 bytes and at = 8, a request for 4 copies nothing
    // and leaves at unmoved.
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Pixels decode_png(const std::string& bytes) {
    Reader reader{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_bytes, &reader);
    Pixels p;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // cairo picks the surface format from the PNG's own colour type, so the picture is
        // repainted as ARGB32 to give one 32-bit word a pixel whatever the file held.
        cairo_surface_t* argb =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                       cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(argb);
        p.width = cairo_image_surface_get_width(argb);
        p.height = cairo_image_surface_get_height(argb);
        const int stride = cairo_image_surface_get_stride(argb);
        const unsigned char* data = cairo_image_surface_get_data(argb);
        p.argb.resize(static_cast<std::size_t>(p.width) * p.height);
        // Rows go one at a time because cairo chooses the stride, while argb is packed with row y
        // at y * width.
        for (int y = 0; y < p.height; ++y)
            std::memcpy(&p.argb[static_cast<std::size_t>(y) * p.width], data + y * stride,
                        4 * static_cast<std::size_t>(p.width));
        cairo_surface_destroy(argb);
    }
    cairo_surface_destroy(s);
    return p;
}

std::string encode_png(const Pixels& pixels) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
    // cairo needs the flush before its pixels are touched directly and the mark_dirty after, or it
    // may use stale contents.
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(data + y * stride, &pixels.argb[static_cast<std::size_t>(y) * pixels.width],
                    4 * static_cast<std::size_t>(pixels.width));
    cairo_surface_mark_dirty(s);
    std::string bytes;
    cairo_surface_write_to_png_stream(s, append_bytes, &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

Diagram empty_diagram(int theme) {
    Diagram d;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) test::set_code(d, c, r, empty_code(c, r));
    d.theme_index = theme;
    return d;
}

// Columns and rows count from 0 with a1 at 0, 0, so 1, 1 to 4, 4 is b2-e5.
Arrow arrow_between(int from_c, int from_r, int to_c, int to_r) {
    return arrow_of_view_points({square_centre_x(from_c), square_centre_y(from_r),
                                 square_centre_x(to_c), square_centre_y(to_r)},
                                0);
}

Diagram typical_diagram() {
    // The reset comes first, since it would undo the theme and position set next; arrows and marks
    // then go into the copy d.
    test::reset_diagram_state();
    diagram.theme_index = 0;
    set_typical_position();
    Diagram d = diagram;
    d.arrows.push_back(arrow_between(0, 0, 0, 2)); // a1-a3
    d.arrows.push_back(arrow_between(1, 1, 4, 4)); // b2-e5
    d.arrows.push_back(arrow_between(5, 0, 6, 2)); // f1-g3, a knight's jump
    d.arrows.push_back(arrow_between(7, 7, 5, 6)); // h8-f7
    d.arrows.push_back(arrow_between(6, 3, 2, 3)); // g4-c4
    test::set_code(d, 2, 3, code_for(DOT, 2, 3));
    test::set_code(d, 5, 2, code_for(CROSS, 5, 2));
    return d;
}

Diagram marks_diagram() {
    Diagram d = empty_diagram(0);
    const int back[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                         WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
    for (int file = 0; file < 8; ++file) {
        d.squares[square_at(file, 1)] = back[file];
        // Relies on the black pieces' codes following the white ones in the same order, a constant
        // distance apart.
        d.squares[square_at(file, 8)] = back[file] + (BLACK_KING - WHITE_KING);
        // Two neighbouring files share a colour: a and b get 1, c and d 2, e and f 3, g and h 4.
        const MarkColour colour = static_cast<MarkColour>(1 + file / 2);
        d.highlights.push_back({square_at(file, 1), colour});
        d.highlights.push_back({square_at(file, 8), colour});
    }
    d.highlights.push_back({square_at(5, 7), MarkColour::GREEN});
    d.highlights.push_back({square_at(6, 7), MarkColour::RED});
    d.highlights.push_back({square_at(7, 7), MarkColour::YELLOW});
    d.highlights.push_back({square_at(7, 2), MarkColour::BLUE});
    auto arrow = [&](int from, int to, MarkColour colour) {
        Arrow a;
        a.from = from;
        a.to = to;
        a.colour = colour;
        d.arrows.push_back(a);
    };
    // Files a to e take colours 0 to 4, so value 0, which the back-rank highlights skip, is drawn
    // too.
    for (int file = 0; file < 5; ++file)
        arrow(square_at(file, 2), square_at(file, 7), static_cast<MarkColour>(file));
    arrow(square_at(7, 2), square_at(6, 4), MarkColour::RED);  // h2-g4
    arrow(square_at(5, 3), square_at(7, 7), MarkColour::BLUE); // f3-h7, of no shape: straight
    return d;
}

int run(const std::string& command) {
    // system gives a wait status, not an exit code: a command exiting with 3 yields 3 here, one
    // killed by a signal -1.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The order is fixed, rsvg-convert then pdftoppm, and a reader that fails keeps its entry with
// undecoded pixels, so a caller must check the width first.
std::array<ReaderPicture, 2> read_back_svg_and_pdf(const std::string& svg, const std::string& pdf,
                                                   int side, const std::string& folder) {
    const std::string svg_file = folder + "/read.svg", pdf_file = folder + "/read.pdf";
    test::write_file(svg_file, svg);
    test::write_file(pdf_file, pdf);
    const std::string pixels = std::to_string(side);
    std::array<ReaderPicture, 2> pictures{{{"rsvg-convert", {}}, {"pdftoppm", {}}}};
    if (run("rsvg-convert -w " + pixels + " -h " + pixels + " -o '" + folder + "/svg.png' '" +
            svg_file + "'") == 0)
        pictures[0].pixels = decode_png(test::read_file(folder + "/svg.png"));
    // At 72 dpi a PDF point is one pixel, so the page itself must be side points wide; -singlefile
    // leaves out the page number, making the output pdf.png.
    if (run("pdftoppm -r 72 -png -singlefile '" + pdf_file + "' '" + folder +
            "/pdf' 2>/dev/null") == 0)
        pictures[1].pixels = decode_png(test::read_file(folder + "/pdf.png"));
    return pictures;
}

} // namespace vt
