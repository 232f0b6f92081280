// The three surfaces of the vector drawing, each written to a string.
#include "export/vector/vector_files.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "core/output_file.h"

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string finish_surface(cairo_surface_t* surface, const std::string& bytes,
                           const std::function<void(cairo_t*)>& draw, cairo_status_t* status) {
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t failure =
        drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo_surface_status(surface);
    const bool ok = failure == CAIRO_STATUS_SUCCESS;
    if (status) *status = failure;
    cairo_surface_destroy(surface);
    return ok ? bytes : std::string();
}

namespace {

// Draws the diagram onto the surface, finishes it and keeps the bytes.
std::string finish(cairo_surface_t* surface, const Diagram& d, VectorStyle style, double side,
                   bool snap, std::string& bytes) {
    return finish_surface(surface, bytes, [&](cairo_t* cr) {
        draw_vector_diagram(cr, d, style, 0, 0, side, side, snap);
    });
}

// Cairo names the groups of an SVG after process-wide surface numbers; renumbered from 1 in the
// order they appear, the same diagram always gives the same document.
std::string renumber_surfaces(const std::string& svg) {
    static const std::string word = "surface";
    std::map<std::string, int> numbers;
    std::string out;
    out.reserve(svg.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t hit = svg.find(word, at);
        if (hit == std::string::npos) break;
        std::size_t end = hit + word.size();
        while (end < svg.size() && std::isdigit(static_cast<unsigned char>(svg[end]))) ++end;
        out.append(svg, at, hit + word.size() - at);
        if (end > hit + word.size()) {
            const std::string old = svg.substr(hit + word.size(), end - hit - word.size());
            const auto found = numbers.emplace(old, static_cast<int>(numbers.size()) + 1).first;
            out += std::to_string(found->second);
        }
        at = end;
    }
    out.append(svg, at, std::string::npos);
    return out;
}

} // namespace

std::string svg_bytes(const Diagram& d, VectorStyle style, int side_points) {
    if (side_points < MIN_VECTOR_SIDE || side_points > MAX_VECTOR_POINTS) return {};
    std::string bytes;
    cairo_surface_t* s =
        cairo_svg_surface_create_for_stream(append_bytes, &bytes, side_points, side_points);
    cairo_svg_surface_restrict_to_version(s, CAIRO_SVG_VERSION_1_1);
    return renumber_surfaces(finish(s, d, style, side_points, false, bytes));
}

std::string pdf_bytes(const Diagram& d, VectorStyle style, int side_points) {
    if (side_points < MIN_VECTOR_SIDE || side_points > MAX_VECTOR_POINTS) return {};
    std::string bytes;
    cairo_surface_t* s =
        cairo_pdf_surface_create_for_stream(append_bytes, &bytes, side_points, side_points);
    // An empty date leaves the time stamp out, so two runs give the same file.
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, "Chess diagram");
    return finish(s, d, style, side_points, false, bytes);
}

namespace {

// Deflate settings measured on the typical diagram with eight arrows and on the empty board, at
// 200, 800 and 2000 pixels, against libpng's defaults (adaptive filters, level 6) in RGBA: the
// fastest whose files are nowhere larger. Indexed pictures at level 3 are 40-50 % smaller and
// about twice as fast to encode; a picture of a few flat colours (the empty board) needs level 7
// to stay smaller, and costs little at it. RGBA ones take level 7 with matches searched up to
// deflate's longest, 258 bytes: a flat run of colour is one long match, and at 2000 pixels level
// 7 alone was slightly larger than libpng's defaults; this is 5-18 % smaller for about a quarter
// more deflate time.
constexpr int INDEXED_LEVEL = 3;
constexpr std::size_t FEW_COLOURS = 16;
constexpr int FEW_COLOURS_LEVEL = 7;
constexpr int RGBA_LEVEL = 7;
constexpr int RGBA_GOOD = 8, RGBA_LAZY = 32, RGBA_NICE = 258, RGBA_CHAIN = 256;

// The rows are deflated in 16 strips (from 64 KB to 4 MB each), each on whichever thread is
// free; a strip starts from the 32 KB before it as its dictionary, so the file is within 0.5 %
// of one stream's. The strips depend on the picture alone, so every run gives the same bytes
// however many threads it had.
constexpr int STRIPS = 16;
constexpr std::size_t LEAST_STRIP_BYTES = 64 * 1024, MOST_STRIP_BYTES = 4 * 1024 * 1024;
constexpr std::size_t DEFLATE_WINDOW = 32 * 1024;
constexpr unsigned MAX_THREADS = 8;

// Runs work on this thread and on as many more as there are cores, at most MAX_THREADS in all
// and at most jobs; work takes the jobs from a counter of its own until none is left, so a
// thread that cannot be started only leaves its share to the others.
void run_on_threads(int jobs, const std::function<void()>& work) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers =
        std::min({cores, MAX_THREADS, static_cast<unsigned>(std::max(1, jobs))}) - 1;
    std::vector<std::thread> threads;
    try {
        while (threads.size() < helpers) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads only take longer.
    }
    work();
    for (std::thread& t : threads) t.join();
}

// From this side on the picture is drawn in bands, one a row of squares (the top one with the
// frame above the board, the bottom one with the labels below it), each on whichever thread is
// free. A band's edge runs along squares' edges: a figure cut by one is not always the same, as
// cairo replays its recording into the band's part of the square only, and there strokes a
// curve lying outside that part as a straight line, whose joins then reach into it.
constexpr int LEAST_BANDED_SIDE = 192;

// PNG's filter types, the byte before each row.
constexpr unsigned char FILTER_NONE = 0, FILTER_UP = 2;

// The rows of a picture and how to deflate them.
struct PngRows {
    int height;
    std::size_t row_bytes;
    std::function<void(int, unsigned char*)> row; // writes row y
    int level;
    bool long_matches;
};

// A thread's buffers, kept from one strip to the next: the rows with their dictionary, and
// room for the deflated bytes, only as much of which is touched as deflate writes.
struct StripScratch {
    std::vector<unsigned char> rows;
    std::unique_ptr<Bytef[]> deflated;
    std::size_t room = 0;
};

struct DeflatedStrip {
    std::string bytes;
    uLong adler = 0;
    std::size_t length = 0; // of the rows before deflating
    bool ok = false;
};

// Strip s of the rows, each after its filter byte: unfiltered, or "up" when the row is the one
// above again (a row of zeros, which deflates to almost nothing at any level). The first strip
// opens the zlib stream, the last one closes it; the ones between end on a byte boundary, so
// their bytes follow one another.
void deflate_strip(const PngRows& rows, int s, int strips, int rows_per_strip,
                   StripScratch& scratch, DeflatedStrip& out) {
    std::vector<unsigned char>& buffer = scratch.rows;
    const std::size_t line = rows.row_bytes + 1;
    const int dictionary_rows = static_cast<int>((DEFLATE_WINDOW + line - 1) / line);
    const int first = s * rows_per_strip;
    const int end = std::min(rows.height, first + rows_per_strip);
    const int from = std::max(0, first - dictionary_rows);
    buffer.resize(static_cast<std::size_t>(end - from) * line);
    std::vector<unsigned char> above(rows.row_bytes), here(rows.row_bytes);
    if (from > 0) rows.row(from - 1, above.data());
    for (int y = from; y < end; ++y) {
        unsigned char* at = buffer.data() + static_cast<std::size_t>(y - from) * line;
        rows.row(y, here.data());
        if (y > 0 && here == above) {
            at[0] = FILTER_UP;
            std::fill_n(at + 1, rows.row_bytes, 0);
        } else {
            at[0] = FILTER_NONE;
            std::copy(here.begin(), here.end(), at + 1);
        }
        above.swap(here);
    }
    const std::size_t before = static_cast<std::size_t>(first - from) * line;
    const unsigned char* in = buffer.data() + before;
    out.length = buffer.size() - before;
    out.adler = adler32_z(adler32(0, nullptr, 0), in, out.length);
    z_stream z{};
    // The first strip carries the zlib header; the others are raw deflate.
    if (deflateInit2(&z, rows.level, Z_DEFLATED, s == 0 ? 15 : -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    bool ok =
        !rows.long_matches || deflateTune(&z, RGBA_GOOD, RGBA_LAZY, RGBA_NICE, RGBA_CHAIN) == Z_OK;
    if (ok && before > 0) {
        const std::size_t n = std::min(before, DEFLATE_WINDOW);
        ok = deflateSetDictionary(&z, in - n, static_cast<uInt>(n)) == Z_OK;
    }
    const bool last = s == strips - 1;
    if (ok) {
        const std::size_t room = deflateBound(&z, out.length) + 16;
        if (scratch.room < room) {
            scratch.deflated.reset(new Bytef[room]);
            scratch.room = room;
        }
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(out.length);
        z.next_out = scratch.deflated.get();
        z.avail_out = static_cast<uInt>(room);
        const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = (last ? status == Z_STREAM_END : status == Z_OK) && z.avail_in == 0;
        out.bytes.assign(reinterpret_cast<const char*>(scratch.deflated.get()), room - z.avail_out);
    }
    deflateEnd(&z);
    out.ok = ok;
}

// The image data of a PNG: one zlib stream of the filtered rows. Empty when zlib fails.
std::string deflate_rows(const PngRows& rows) {
    const std::size_t line = rows.row_bytes + 1;
    const std::size_t total = line * static_cast<std::size_t>(rows.height);
    const std::size_t strip_bytes = std::clamp(total / STRIPS, LEAST_STRIP_BYTES, MOST_STRIP_BYTES);
    const int rows_per_strip = static_cast<int>(std::max<std::size_t>(1, strip_bytes / line));
    const int strips = (rows.height + rows_per_strip - 1) / rows_per_strip;
    std::vector<DeflatedStrip> deflated(static_cast<std::size_t>(strips));
    std::atomic<int> next{0};
    auto work = [&] {
        StripScratch scratch;
        for (int s; (s = next++) < strips;) {
            // Out of memory, the strip stays failed and so does the picture: a failed save,
            // not an exception ending the process from a thread.
            try {
                deflate_strip(rows, s, strips, rows_per_strip, scratch,
                              deflated[static_cast<std::size_t>(s)]);
            } catch (const std::bad_alloc&) {
                scratch = StripScratch();
            }
        }
    };
    run_on_threads(strips, work);
    std::string stream;
    uLong adler = 0;
    for (int s = 0; s < strips; ++s) {
        const DeflatedStrip& d = deflated[static_cast<std::size_t>(s)];
        if (!d.ok) return {};
        stream += d.bytes;
        adler = s == 0 ? d.adler : adler32_combine(adler, d.adler, static_cast<z_off_t>(d.length));
    }
    // One strip closed its own stream; after several, the checksum of all rows ends it.
    if (strips > 1)
        for (int shift = 24; shift >= 0; shift -= 8)
            stream += static_cast<char>((adler >> shift) & 255);
    return stream;
}

void append_png(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// Undoes cairo's premultiplication of one pixel, rounding to the nearest value: RGBA bytes.
void unpremultiply(std::uint32_t p, unsigned char* out) {
    const unsigned a = p >> 24;
    auto channel = [a](unsigned v) {
        return static_cast<unsigned char>(a == 0 ? 0 : (v * 255 + a / 2) / a);
    };
    out[0] = channel((p >> 16) & 255);
    out[1] = channel((p >> 8) & 255);
    out[2] = channel(p & 255);
    out[3] = static_cast<unsigned char>(a);
}

// One row of the picture as RGBA bytes. Nearly every pixel of a diagram is opaque, and those
// need no division.
void unpremultiply_row(const std::uint32_t* in, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const std::uint32_t p = in[x];
        if (p >> 24 == 255) {
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out[3] = 255;
        } else {
            unpremultiply(p, out);
        }
    }
}

// The picture's pixels as indices into at most 256 colours, in the order they first appear; no
// palette when there are more.
struct Palette {
    std::vector<std::uint32_t> colours;
    // One a pixel, row after row; left uninitialised, as every one is written before it is read
    // and a picture in colour gives up after its first rows.
    std::unique_ptr<unsigned char[]> indices;
};

bool make_palette(cairo_surface_t* image, Palette& palette) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Open addressing over twice the most colours a palette holds; slot value index + 1.
    constexpr std::size_t SLOTS = 512;
    std::uint32_t keys[SLOTS];
    unsigned short values[SLOTS] = {};
    palette.indices.reset(new unsigned char[static_cast<std::size_t>(width) * height]);
    unsigned char* out = palette.indices.get();
    std::uint32_t last = 0;
    unsigned char last_index = 0;
    bool have_last = false;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x];
            // Flat pictures come in long runs of one colour.
            if (!have_last || p != last) {
                std::size_t slot = (p * 2654435761u) >> 23;
                while (values[slot] && keys[slot] != p) slot = (slot + 1) % SLOTS;
                if (!values[slot]) {
                    if (palette.colours.size() == 256) return false;
                    palette.colours.push_back(p);
                    keys[slot] = p;
                    values[slot] = static_cast<unsigned short>(palette.colours.size());
                }
                last = p;
                last_index = static_cast<unsigned char>(values[slot] - 1);
                have_last = true;
            }
            *out++ = last_index;
        }
    }
    return true;
}

std::string write_png(int width, int height, bool indexed, const std::vector<png_color>& colours,
                      const std::vector<png_byte>& alphas, std::size_t alpha_count,
                      std::uint32_t pixels_per_metre, const std::string& pixels);

// Encodes cairo's premultiplied ARGB pixels as a PNG with libpng: 8-bit indices into a palette
// when the picture has at most 256 colours (with their transparency where any is not opaque),
// else 8-bit RGBA (cairo's own writer drops the alpha channel of an opaque picture). Rows are
// not filtered: on these flat pictures that is both faster and smaller than libpng's choice of
// filters. A resolution is recorded when pixels_per_metre is not 0; no time or text chunks, so
// the bytes depend on the pixels and the resolution alone.
std::string encode_png(cairo_surface_t* image, std::uint32_t pixels_per_metre) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    Palette palette;
    const bool indexed = make_palette(image, palette);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const std::uint32_t p : palette.colours) {
        unsigned char rgba[4];
        unpremultiply(p, rgba);
        colours.push_back({rgba[0], rgba[1], rgba[2]});
        alphas.push_back(rgba[3]);
    }
    // Only as many alphas as up to the last colour that is not opaque.
    const std::size_t alpha_count = [&] {
        std::size_t count = alphas.size();
        while (count > 0 && alphas[count - 1] == 255) --count;
        return count;
    }();
    // RGBA rows are made from the picture strip by strip, so a picture of the largest side
    // stays in memory only once.
    PngRows rows{height, static_cast<std::size_t>(width) * (indexed ? 1 : 4), nullptr, RGBA_LEVEL,
                 !indexed};
    if (indexed) {
        rows.level = palette.colours.size() <= FEW_COLOURS ? FEW_COLOURS_LEVEL : INDEXED_LEVEL;
        rows.row = [&](int y, unsigned char* out) {
            std::copy_n(palette.indices.get() + static_cast<std::size_t>(y) * width, width, out);
        };
    } else {
        rows.row = [&](int y, unsigned char* out) {
            unpremultiply_row(
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride),
                width, out);
        };
    }
    const std::string pixels = deflate_rows(rows);
    if (pixels.empty()) return {};
    return write_png(width, height, indexed, colours, alphas, alpha_count, pixels_per_metre,
                     pixels);
}

// The PNG file of image data already deflated.
std::string write_png(int width, int height, bool indexed, const std::vector<png_color>& colours,
                      const std::vector<png_byte>& alphas, std::size_t alpha_count,
                      std::uint32_t pixels_per_metre, const std::string& pixels) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, append_png, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        if (alpha_count > 0)
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alpha_count), nullptr);
    }
    if (pixels_per_metre)
        png_set_pHYs(png, info, pixels_per_metre, pixels_per_metre, PNG_RESOLUTION_METER);
    // libpng writes the signature and the chunks; the image data, which zlib deflated on
    // several threads (libpng's row writer deflates on one), goes through its chunk writer.
    static const png_byte IDAT[5] = "IDAT";
    static const png_byte IEND[5] = "IEND";
    constexpr std::size_t MOST_IN_A_CHUNK = std::size_t(1) << 30;
    png_write_info(png, info);
    for (std::size_t at = 0; at < pixels.size(); at += MOST_IN_A_CHUNK)
        png_write_chunk(png, IDAT, reinterpret_cast<png_const_bytep>(pixels.data()) + at,
                        std::min(MOST_IN_A_CHUNK, pixels.size() - at));
    png_write_chunk(png, IEND, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace

std::uint32_t png_pixels_per_metre(int side_pixels, int side_points) {
    // side_points / 72 inches of 0.0254 metres each, rounded to the nearest pixel a metre.
    return static_cast<std::uint32_t>(side_pixels * 72.0 / (side_points * 0.0254) + 0.5);
}

int copy_image_pixels(int side_points) {
    return (side_points * COPY_IMAGE_DPI + 36) / 72;
}

std::vector<int> png_picture_bands(const Diagram& d, int side_pixels) {
    if (side_pixels < LEAST_BANDED_SIDE) return {0};
    // The rows the squares' edges snap to: the drawing rounds each edge to the nearest row at
    // this scale. From this side on the labels are drawn whenever the diagram asks for them.
    const VectorLayout l =
        vector_layout(d.show_coordinates != 0, d.side_to_move == WHITE || d.side_to_move == BLACK);
    const double scale = side_pixels / l.side;
    std::vector<int> tops{0};
    for (int i = 1; i < 8; ++i) tops.push_back(static_cast<int>(std::round(l.y_edges[i] * scale)));
    return tops;
}

cairo_surface_t* draw_png_picture(const Diagram& d, VectorStyle style, int side_pixels,
                                  const std::vector<int>& band_tops) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side_pixels, side_pixels);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Rows [tops[b], tops[b + 1]) make band b, the last one reaching the bottom.
    std::vector<int> tops;
    for (const int top : band_tops)
        if (top > (tops.empty() ? -1 : tops.back()) && top < side_pixels) tops.push_back(top);
    if (tops.empty() || tops[0] != 0) tops.insert(tops.begin(), 0);
    tops.push_back(side_pixels);
    const int bands = static_cast<int>(tops.size()) - 1;
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<char> drawn(static_cast<std::size_t>(bands), 0);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b; (b = next++) < bands;) {
            const int top = tops[static_cast<std::size_t>(b)];
            const int rows = tops[static_cast<std::size_t>(b) + 1] - top;
            // The band's rows of the one buffer; the offset moves the whole drawing up by the
            // band's top, leaving user space (and so the snapping to pixels) as one surface has.
            cairo_surface_t* band =
                cairo_image_surface_create_for_data(data + static_cast<std::size_t>(top) * stride,
                                                    CAIRO_FORMAT_ARGB32, side_pixels, rows, stride);
            cairo_surface_set_device_offset(band, 0, -top);
            cairo_t* cr = cairo_create(band);
            draw_vector_diagram(cr, d, style, 0, 0, side_pixels, side_pixels, true);
            drawn[static_cast<std::size_t>(b)] = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
            cairo_destroy(cr);
            cairo_surface_finish(band);
            cairo_surface_destroy(band);
        }
    };
    cairo_surface_flush(s);
    run_on_threads(bands, work);
    cairo_surface_mark_dirty(s);
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

std::string png_bytes(const Diagram& d, VectorStyle style, int side_pixels, int side_points) {
    if (side_pixels < MIN_VECTOR_SIDE || side_pixels > MAX_PNG_PIXELS) return {};
    if (side_points < MIN_VECTOR_SIDE || side_points > MAX_VECTOR_POINTS) return {};
    cairo_surface_t* s = draw_png_picture(d, style, side_pixels, png_picture_bands(d, side_pixels));
    if (!s) return {};
    std::string bytes = encode_png(s, png_pixels_per_metre(side_pixels, side_points));
    cairo_surface_destroy(s);
    return bytes;
}

namespace {

bool write_whole(const std::string& path, const std::string& bytes) {
    return !bytes.empty() && write_file_whole(path, bytes);
}

} // namespace

bool write_svg_file(const std::string& path, const Diagram& d, VectorStyle style, int side_points) {
    return write_whole(path, svg_bytes(d, style, side_points));
}
bool write_pdf_file(const std::string& path, const Diagram& d, VectorStyle style, int side_points) {
    return write_whole(path, pdf_bytes(d, style, side_points));
}
bool write_png_file(const std::string& path, const Diagram& d, VectorStyle style, int side_pixels,
                    int side_points) {
    return write_whole(path, png_bytes(d, style, side_pixels, side_points));
}

namespace {

// The vector drawing takes its coordinates flag from the diagram.
Diagram drawn(const Diagram& d, const RenderOptions& o) {
    Diagram copy = d;
    copy.show_coordinates = o.show_coordinates ? 1 : 0;
    return copy;
}

} // namespace

std::string svg_output(const Diagram& d, const RenderOptions& o) {
    return svg_bytes(drawn(d, o), o.style, o.vector_points);
}
std::string pdf_output(const Diagram& d, const RenderOptions& o) {
    return pdf_bytes(drawn(d, o), o.style, o.vector_points);
}
std::string png_output(const Diagram& d, const RenderOptions& o) {
    return png_bytes(drawn(d, o), o.style, o.png_pixels, o.vector_points);
}
std::string copy_image_png(const Diagram& d, const RenderOptions& o) {
    const int points = o.vector_points;
    const int pixels = copy_image_pixels(points);
    // The largest export sizes would go beyond the largest picture; those are made as large as
    // a picture may be, with the resolution that keeps their size in print.
    const int side = pixels < MAX_PNG_PIXELS ? pixels : MAX_PNG_PIXELS;
    return png_bytes(drawn(d, o), o.style, side, points);
}
