/*
 * One table ties each file extension to the function that turns a diagram into that format's
 * bytes. output_format finds a row by its extension, save_formats picks the rows for a save
 * choice, and write_output runs a row's function and hands the bytes to write_file_whole. The
 * lookups return pointers into the table, which is const, so its rows stay put while callers hold
 * them.
 */
#include "export/outputs.h"

#include "core/output_file.h"
#include "export/picture/picture.h"
#include "export/vector/vector_files.h"
#include "export/web_page.h"
#include "files/diagram_file.h"

#include <cstring>

namespace {

// The formats of the Parts draw only the coordinates flag of the options.
std::string zar_output(const Diagram& d, const RenderOptions& o) {
    return diagram_file_text(d, o.show_coordinates);
}
std::string bmp_output(const Diagram& d, const RenderOptions& o) {
    return picture_bytes(d, o.show_coordinates);
}
std::string htm_output(const Diagram& d, const RenderOptions& o) {
    return web_page_text(d, o.show_coordinates);
}

} // namespace

const std::vector<OutputFormat> OUTPUT_FORMATS = {
    {"zar", "the diagram file", zar_output, false},
    {"bmp", "the black-and-white picture", bmp_output, false},
    {"htm", "the colour web page", htm_output, true},
    // File/Export's formats, which no save writes.
    {"svg", "the vector drawing (SVG), --pt points square", svg_output, false},
    {"pdf", "a PDF page of the vector drawing, --pt points square", pdf_output, false},
    {"png", "the colour picture (PNG), --px pixels square", png_output, false},
};

namespace {

// The extensions each choice of the save dialog writes, index = SaveFormat.
const char* const SAVE_CHOICE_EXTENSIONS[3] = {
    "zar bmp",     // BMP
    "zar htm",     // HTM
    "zar bmp htm", // BOTH
};

// Matches whole words: a hit must start the list or follow a space, and end at a space or the
// terminator. In "zar bmp", "bmp" matches at offset 4, but "mp" at offset 5 follows a 'b', so the
// search moves on one character.
bool word_in(const char* word, const char* words) {
    const std::size_t n = std::strlen(word);
    for (const char* at = std::strstr(words, word); at; at = std::strstr(at + 1, word))
        if ((at == words || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

} // namespace

// The comparison is exact, so "BMP" finds no row.
const OutputFormat* output_format(const std::string& extension) {
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (extension == format.extension) return &format;
    return nullptr;
}

bool write_output(const OutputFormat& format, const std::string& path, const Diagram& diagram,
                  const RenderOptions& options, int* error) {
    // The bytes are complete before write_file_whole starts.
    return write_file_whole(path, format.bytes(diagram, options), error);
}

std::vector<const OutputFormat*> save_formats(int save_format) {
    std::vector<const OutputFormat*> formats;
    // A choice no dialog gives still writes the diagram file.
    const char* extensions =
        save_format >= BMP && save_format <= BOTH ? SAVE_CHOICE_EXTENSIONS[save_format] : "zar";
    // Walking the table instead of the words yields table order, whatever order the choice lists
    // them in.
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (word_in(format.extension, extensions)) formats.push_back(&format);
    return formats;
}
