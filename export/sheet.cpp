#include "export/sheet.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cstdint>

#include "export/vector/vector_files.h"
#include "files/printable_text.h"

namespace {

constexpr double MM = 72.0 / 25.4;
constexpr double MARGIN = 15 * MM; // at the sides and the top
constexpr double FOOT = 18 * MM;   // at the bottom, with the page number in it
constexpr double GAP = 7 * MM;     // between the cells of the grid
constexpr double HEADING_SIZE = 10;
constexpr double CAPTION_SIZE = 9;
constexpr double SOLUTION_SIZE = 10;
constexpr double TITLE_SIZE = 14;
constexpr double LEADING = 1.35; // line pitch over font size
constexpr const char* FONT = "DejaVu Sans";

struct PageSize {
    double width, height;
};
PageSize page_size(Paper paper) {
    return paper == Paper::A4 ? PageSize{210 * MM, 297 * MM} : PageSize{8.5 * 72, 11 * 72};
}

void set_font(cairo_t* cr, bool bold, double size) {
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// Where the UTF-8 character at or after `at` starts.
std::size_t character_start(const std::string& text, std::size_t at) {
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// The text, cut at a character and ended with an ellipsis when it is wider than width. The
// width of a beginning grows with its length, so the longest that fits is searched for: first
// by doubling, then by halving, each step measuring one beginning no longer than twice what is
// kept, so a long caption costs little more than the part of it shown.
std::string fitted(cairo_t* cr, const std::string& text, double width) {
    if (text_width(cr, text) <= width) return text;
    auto fits = [&](std::size_t end) {
        return text_width(cr, text.substr(0, end) + "\u2026") <= width;
    };
    std::size_t good = 0, bad = text.size(); // fits(good); bad is too long or the whole text
    for (std::size_t end = 16; end < bad; end *= 2) {
        const std::size_t at = character_start(text, end);
        if (at >= bad) break;
        if (!fits(at)) {
            bad = at;
            break;
        }
        good = at;
    }
    while (true) {
        std::size_t middle = good + (bad - good) / 2;
        while (middle > good && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) --middle;
        if (middle <= good) middle = character_start(text, good + 1);
        if (middle >= bad) break; // no character starts between the two
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    if (good == 0 && !fits(0)) return "";
    return text.substr(0, good) + "\u2026";
}

void show_text_at(cairo_t* cr, const std::string& text, double x, double baseline) {
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
}

void show_centred(cairo_t* cr, const std::string& text, double centre_x, double baseline) {
    show_text_at(cr, text, centre_x - text_width(cr, text) / 2, baseline);
}

class SheetWriter {
  public:
    SheetWriter(cairo_t* cr, const SheetLayout& layout)
        : cr_(cr), layout_(layout), page_(page_size(layout.paper)) {}

    void diagram_pages(const std::vector<SheetEntry>& entries) {
        const int columns = layout_.columns, rows = layout_.rows;
        const double cell_w = (page_.width - 2 * MARGIN - (columns - 1) * GAP) / columns;
        const double cell_h = (page_.height - MARGIN - FOOT - (rows - 1) * GAP) / rows;
        // Room for the heading and as many lines below it as the fullest entry has (one at
        // least), so every diagram of the sheet has one size.
        int below = 1;
        for (const SheetEntry& e : entries)
            below = std::max(below, (e.caption.empty() ? 0 : 1) + (e.source.empty() ? 0 : 1));
        const double caption_h = (HEADING_SIZE + below * CAPTION_SIZE) * LEADING + 2 * MM;
        const double side = std::max(0.0, std::min(cell_w, cell_h - caption_h));
        const std::size_t per_page = static_cast<std::size_t>(columns * rows);
        for (std::size_t first = 0; first < entries.size(); first += per_page) {
            for (std::size_t i = first; i < entries.size() && i < first + per_page; ++i) {
                const int cell = static_cast<int>(i - first);
                const double x = MARGIN + (cell % columns) * (cell_w + GAP);
                const double y = MARGIN + (cell / columns) * (cell_h + GAP);
                Diagram d = entries[i].diagram;
                d.show_coordinates = layout_.show_coordinates;
                cairo_save(cr_);
                draw_vector_diagram(cr_, d, layout_.style, x + (cell_w - side) / 2, y, side, side,
                                    false, true);
                cairo_restore(cr_);
                cairo_set_source_rgb(cr_, 0, 0, 0);
                const double centre = x + cell_w / 2;
                double baseline = y + side + 2 * MM + HEADING_SIZE;
                set_font(cr_, true, HEADING_SIZE);
                show_centred(cr_, fitted(cr_, printable_text(entries[i].heading), cell_w), centre,
                             baseline);
                set_font(cr_, false, CAPTION_SIZE);
                if (!entries[i].caption.empty()) {
                    baseline += CAPTION_SIZE * LEADING;
                    show_centred(cr_, fitted(cr_, printable_text(entries[i].caption), cell_w),
                                 centre, baseline);
                }
                if (!entries[i].source.empty()) {
                    baseline += CAPTION_SIZE * LEADING;
                    // The tail, such as the year, stays whole; the source before it is cut.
                    const std::string tail = printable_text(entries[i].source_tail);
                    const std::string source = fitted(cr_, printable_text(entries[i].source),
                                                      cell_w - text_width(cr_, tail));
                    show_centred(cr_, source + tail, centre, baseline);
                }
            }
            end_page();
        }
    }

    void solution_pages(const std::vector<SheetEntry>& entries) {
        const double line = SOLUTION_SIZE * LEADING;
        double y = MARGIN + TITLE_SIZE;
        cairo_set_source_rgb(cr_, 0, 0, 0);
        set_font(cr_, true, TITLE_SIZE);
        show_text_at(cr_, "Solutions", MARGIN, y);
        y += TITLE_SIZE * 0.8;
        // The numbers in a column as wide as the widest of them.
        set_font(cr_, true, SOLUTION_SIZE);
        double indent = 0;
        for (const SheetEntry& e : entries)
            indent = std::max(indent, text_width(cr_, printable_text(e.number)));
        indent += SOLUTION_SIZE / 2;
        const double text_w = page_.width - 2 * MARGIN - indent;
        for (const SheetEntry& e : entries) {
            set_font(cr_, false, SOLUTION_SIZE);
            const std::vector<std::string> lines =
                wrapped(printable_text(e.solution.empty() ? "\u2013" : e.solution), text_w);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (y + line > page_.height - FOOT) {
                    end_page();
                    cairo_set_source_rgb(cr_, 0, 0, 0);
                    y = MARGIN;
                }
                y += line;
                if (k == 0) {
                    set_font(cr_, true, SOLUTION_SIZE);
                    show_text_at(cr_, printable_text(e.number), MARGIN, y);
                    set_font(cr_, false, SOLUTION_SIZE);
                }
                show_text_at(cr_, lines[k], MARGIN + indent, y);
            }
        }
        end_page();
    }

  private:
    // Words joined into lines no wider than width; a word wider than a line stands alone, cut.
    std::vector<std::string> wrapped(const std::string& text, double width) {
        std::vector<std::string> lines;
        std::string current;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t space = text.find(' ', at);
            const std::string word = text.substr(at, space - at);
            at = space == std::string::npos ? text.size() : space + 1;
            if (word.empty()) continue;
            const std::string longer = current.empty() ? word : current + ' ' + word;
            if (current.empty() || text_width(cr_, longer) <= width) {
                current = longer;
            } else {
                lines.push_back(fitted(cr_, current, width));
                current = word;
            }
        }
        lines.push_back(fitted(cr_, current, width));
        return lines;
    }

    void end_page() {
        ++pages_;
        cairo_set_source_rgb(cr_, 0, 0, 0);
        set_font(cr_, false, CAPTION_SIZE);
        show_centred(cr_, std::to_string(pages_), page_.width / 2,
                     page_.height - FOOT / 2 + CAPTION_SIZE / 2);
        cairo_show_page(cr_);
    }

    cairo_t* cr_;
    const SheetLayout& layout_;
    PageSize page_;
    int pages_ = 0;
};

} // namespace

std::string sheet_pdf_bytes(const std::vector<SheetEntry>& entries, const SheetLayout& layout,
                            std::string* error) {
    if (layout.columns < 1 || layout.columns > MAX_SHEET_COLUMNS || layout.rows < 1 ||
        layout.rows > MAX_SHEET_ROWS) {
        if (error)
            *error = "a grid of " + std::to_string(layout.columns) + "x" +
                     std::to_string(layout.rows) + " does not fit a page";
        return {};
    }
    const PageSize page = page_size(layout.paper);
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_bytes, &bytes, page.width, page.height);
    // An empty date leaves the time stamp out, so two runs give the same file.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Chess worksheet");
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    std::string pdf = finish_surface(
        surface, bytes,
        [&](cairo_t* cr) {
            SheetWriter writer(cr, layout);
            writer.diagram_pages(entries);
            if (layout.solutions) writer.solution_pages(entries);
        },
        &status);
    if (pdf.empty() && error) *error = cairo_status_to_string(status);
    return pdf;
}
