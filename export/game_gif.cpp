#include "export/game_gif.h"

#include "core/chess.h"
#include "core/theme.h"
#include "export/vector/vector_drawing.h"
#include "files/printable_text.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

constexpr const char* BAR_FONT = "DejaVu Sans";
// The palette's last entry stands for "as the frame before" and is no colour.
constexpr int TRANSPARENT_INDEX = 255;
constexpr int COLOURS = 255;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb hex_rgb(const std::string& hex) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}

// Over `under`, a layer of `over` at opacity `alpha`, as cairo composes it.
Rgb blend(Rgb under, Rgb over, double alpha) {
    auto mix = [alpha](int u, int o) { return int(std::lround(u + (o - u) * alpha)); };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}

// How far apart two colours are in their most different channel, the one an edge pixel
// rounded to a blend strays in most.
int distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The flat colour at the centre of a chess square of a probe board drawn at PROBE_SIDE pixels.
constexpr int PROBE_SIDE = 592; // one pixel a unit of the drawing's layout
Rgb centre_colour(cairo_surface_t* surface, int square) {
    const VectorLayout l = vector_layout(false);
    const int x = int(layout_centre_x(l, chess::file_of(square)));
    const int y = int(layout_centre_y(l, chess::rank_of(square) - 1));
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface) +
        std::size_t(y) * std::size_t(cairo_image_surface_get_stride(surface)))[x];
    return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

// A colour the frames are drawn with: the arrow colour it lies under (-1: none), and whether it
// is the white or the black of figures (and, with no arrow, of the frame, the text and the
// arrows' edges), which meet every other colour of their layer at antialiased edges.
struct Key {
    Rgb colour;
    int under_arrow;
    bool ink;
};

// Blends inside a translucent arrow, a small part of a frame, are this many times coarser than
// those of the figures on the squares, so that these, all over every frame, keep fine steps.
constexpr double ARROW_BLEND_COARSENESS = 3;

// The colours a frame is drawn with: white and black, in colour the theme's squares; then, for
// each highlight and arrow colour the frames use, what the drawing paints with it on a light and
// a dark square, read off empty probe boards drawn as the frames are, so that those flat areas
// are shown exactly; and a translucent arrow over the white and the black of a figure, in the
// drawing's own colour for it. (An arrow over a highlight is left to the blends: a key for
// every pair would leave too few blends for the figures' edges.)
std::vector<Key> key_colours(const GameAnimation& a, VectorStyle style) {
    const Diagram& first = a.frames.front();
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    std::vector<Key> keys{{white, -1, true}, {black, -1, true}};
    auto add = [&keys](Rgb c, int under_arrow, bool ink) {
        for (const Key& k : keys)
            if (k.colour == c && k.under_arrow == under_arrow) return;
        keys.push_back({c, under_arrow, ink});
    };
    if (style == VectorStyle::COLOUR) {
        add(hex_rgb(light_colour(first.theme_index)), -1, false);
        add(hex_rgb(dark_colour(first.theme_index)), -1, false);
    }
    bool highlight_used[MARK_COLOUR_COUNT] = {}, arrow_used[MARK_COLOUR_COUNT] = {};
    auto index_of = [](MarkColour c) {
        const int i = static_cast<int>(c);
        return i >= 0 && i < MARK_COLOUR_COUNT ? i : 0;
    };
    for (const Diagram& d : a.frames) {
        for (const Highlight& h : d.highlights) highlight_used[index_of(h.colour)] = true;
        for (const Arrow& arrow : d.arrows) arrow_used[index_of(arrow.colour)] = true;
    }
    // -1 stands for no highlight, no arrow.
    std::vector<int> highlights{-1}, arrows{-1};
    for (int c = 0; c < MARK_COLOUR_COUNT; ++c) {
        if (highlight_used[c] && c != static_cast<int>(MarkColour::DEFAULT))
            highlights.push_back(c);
        if (arrow_used[c]) arrows.push_back(c);
    }
    if (highlights.size() == 1 && arrows.size() == 1) return keys;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, PROBE_SIDE, PROBE_SIDE);
    // The a-file highlighted, the arrow along it: a4 is a light square, a5 a dark one.
    const int a4 = square_at(0, 4), a5 = square_at(0, 5);
    for (int h : highlights)
        for (int arrow : arrows) {
            if ((h < 0) == (arrow < 0) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
                continue;
            Diagram probe;
            probe.theme_index = first.theme_index;
            if (h >= 0)
                for (int rank = 1; rank <= 8; ++rank)
                    probe.highlights.push_back({square_at(0, rank), static_cast<MarkColour>(h)});
            if (arrow >= 0)
                probe.arrows.push_back({square_at(0, 1), square_at(0, 8),
                                        static_cast<MarkColour>(arrow), std::nullopt});
            cairo_t* cr = cairo_create(surface);
            draw_vector_diagram(cr, probe, style, 0, 0, PROBE_SIDE, PROBE_SIDE, true);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            const Rgb on_light = centre_colour(surface, a4);
            add(on_light, arrow, false);
            add(centre_colour(surface, a5), arrow, false);
            if (h < 0 && style == VectorStyle::COLOUR) {
                const Rgb ink = hex_rgb(vector_mark_colour(static_cast<MarkColour>(arrow)));
                add(blend(white, ink, VECTOR_COLOUR_ARROW_ALPHA), arrow, true);
                add(blend(black, ink, VECTOR_COLOUR_ARROW_ALPHA), arrow, true);
            }
        }
    cairo_surface_destroy(surface);
    return keys;
}

// The palette: the key colours, and between every two that meet the blends that antialiased
// edges take, as many as fit, spread by the distance between the two. Colours meet where a
// figure's white or black lies on a square, or the frame, text and arrow edges on anything: an
// ink and another colour of its layer, or white and black with anything. Squares meet on whole
// pixels.
std::vector<Rgb> make_palette(const std::vector<Key>& keys) {
    struct Pair {
        Rgb a, b;
        double coarseness;
    };
    std::vector<Pair> pairs;
    auto add_pair = [&pairs](Rgb a, Rgb b, double coarseness) {
        if (a == b) return;
        for (Pair& p : pairs)
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
                p.coarseness = std::min(p.coarseness, coarseness);
                return;
            }
        pairs.push_back({a, b, coarseness});
    };
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            const Key& x = keys[i];
            const Key& y = keys[j];
            // White also edges every arrow; black, under an arrow, is the arrow's own black.
            auto top_ink = [](const Key& ink, const Key& other) {
                return ink.ink && ink.under_arrow < 0 &&
                       (other.under_arrow < 0 || ink.colour == Rgb{255, 255, 255});
            };
            const bool same_layer = x.under_arrow == y.under_arrow && (x.ink || y.ink);
            if (!top_ink(x, y) && !top_ink(y, x) && !same_layer) continue;
            const bool fine = x.under_arrow < 0 && y.under_arrow < 0;
            add_pair(x.colour, y.colour, fine ? 1 : ARROW_BLEND_COARSENESS);
        }
    std::vector<Rgb> palette;
    for (const Key& k : keys)
        if (std::find(palette.begin(), palette.end(), k.colour) == palette.end())
            palette.push_back(k.colour);
    const int room = COLOURS - int(palette.size());
    auto blends = [](const Pair& p, double step) {
        return int(distance(p.a, p.b) / (step * p.coarseness));
    };
    auto count_for = [&](double step) {
        int total = 0;
        for (const Pair& p : pairs) total += blends(p, step);
        return total;
    };
    // The smallest step whose blends fit, found by halving.
    double low = 0.5, high = 512;
    for (int k = 0; k < 40; ++k) {
        const double mid = (low + high) / 2;
        (count_for(mid) > room ? low : high) = mid;
    }
    for (const Pair& p : pairs) {
        const int n = blends(p, high);
        for (int s = 1; s <= n; ++s) {
            const Rgb c = blend(p.a, p.b, double(s) / (n + 1));
            if (std::find(palette.begin(), palette.end(), c) == palette.end() &&
                int(palette.size()) < COLOURS)
                palette.push_back(c);
        }
    }
    return palette;
}

// Each pixel's nearest palette colour, remembered per colour met.
class Quantiser {
  public:
    explicit Quantiser(std::vector<Rgb> palette) : palette_(std::move(palette)) {}
    GifByteType index(std::uint32_t argb) {
        const std::uint32_t key = argb & 0xFFFFFF;
        const auto found = cache_.find(key);
        if (found != cache_.end()) return found->second;
        const Rgb c{int(key >> 16 & 255), int(key >> 8 & 255), int(key & 255)};
        std::size_t best = 0;
        int best_distance = 1 << 30;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const Rgb& p = palette_[i];
            // The largest channel's difference first, then the sum of squares: no channel
            // strays further than it must.
            const int most =
                std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b)});
            const int d = most * (1 << 18) + (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) +
                          (p.b - c.b) * (p.b - c.b);
            if (d < best_distance) {
                best_distance = d;
                best = i;
            }
        }
        const auto index = static_cast<GifByteType>(best);
        cache_.emplace(key, index);
        return index;
    }
    const std::vector<Rgb>& palette() const { return palette_; }

  private:
    std::vector<Rgb> palette_;
    std::unordered_map<std::uint32_t, GifByteType> cache_;
};

int append_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

void draw_bar(cairo_t* cr, const GifBar& bar, double top, double width, double height,
              double margin) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, width, height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double size = height * 0.55;
    const double baseline = top + height / 2 + size * 0.36;
    cairo_select_font_face(cr, BAR_FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    const std::string score = printable_text(bar.score);
    cairo_text_extents_t e;
    cairo_text_extents(cr, score.c_str(), &e);
    const double score_left = width - margin - e.x_advance;
    cairo_move_to(cr, score_left, baseline);
    cairo_show_text(cr, score.c_str());
    // A long name stops short of the score.
    cairo_rectangle(cr, 0, top, score_left - size * 0.5, height);
    cairo_clip(cr);
    cairo_select_font_face(cr, BAR_FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_move_to(cr, margin, baseline);
    cairo_show_text(cr, printable_text(bar.name).c_str());
    cairo_restore(cr);
}

// Draws one frame into the image surface, the board as png_bytes draws it.
bool draw_frame(cairo_surface_t* surface, const GameAnimation& a, const Diagram& d,
                const GifSettings& s) {
    const int bar = a.bars ? gif_bar_height(s.board_pixels) : 0;
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (a.bars) {
        // The board's white margin is 8 of its 592 units; the names start at the frame.
        const double margin = s.board_pixels * 8.0 / 592;
        draw_bar(cr, a.top, 0, s.board_pixels, bar, margin);
        draw_bar(cr, a.bottom, bar + s.board_pixels, s.board_pixels, bar, margin);
    }
    draw_vector_diagram(cr, d, s.style, 0, bar, s.board_pixels, s.board_pixels, true);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return ok;
}

struct Box {
    int left, top, right, bottom; // right and bottom past the last column and row
    bool empty() const { return right <= left || bottom <= top; }
};

bool put_graphics_control(GifFileType* gif, int delay, bool transparent) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::min(delay, MAX_GIF_DELAY);
    gcb.TransparentColor = transparent ? TRANSPARENT_INDEX : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
}

// The extension that makes browsers play the animation for ever.
bool put_loop_for_ever(GifFileType* gif) {
    static const char application[] = "NETSCAPE2.0";
    static const GifByteType loop[3] = {1, 0, 0}; // sub-block 1, loop count 0: for ever
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

} // namespace

int gif_bar_height(int board_pixels) {
    return std::max(12, int(std::lround(board_pixels * 0.075)));
}

std::string game_gif_bytes(const GameAnimation& a, const GifSettings& s) {
    if (a.frames.empty() || s.board_pixels < MIN_VECTOR_SIDE || s.board_pixels > MAX_GIF_PIXELS)
        return {};
    const int width = s.board_pixels;
    const int height = s.board_pixels + (a.bars ? 2 * gif_bar_height(s.board_pixels) : 0);
    Quantiser quantiser(make_palette(key_colours(a, s.style)));

    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, append_gif_bytes, &error);
    if (!gif) return {};
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    bool ok = map != nullptr;
    if (ok) {
        const std::vector<Rgb>& palette = quantiser.palette();
        for (std::size_t i = 0; i < palette.size(); ++i)
            map->Colors[i] = {GifByteType(palette[i].r), GifByteType(palette[i].g),
                              GifByteType(palette[i].b)};
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK && put_loop_for_ever(gif);
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    std::vector<std::uint32_t> drawn(ok ? pixels : 0), before(ok ? pixels : 0);
    std::vector<GifByteType> shown(ok ? pixels : 0), indices(ok ? pixels : 0);
    std::vector<GifByteType> row(static_cast<std::size_t>(width));
    const std::size_t count = a.frames.size();
    for (std::size_t f = 0; ok && f < count; ++f) {
        ok = draw_frame(surface, a, a.frames[f], s);
        if (!ok) break;
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < height; ++y)
            std::memcpy(&drawn[std::size_t(y) * width], data + std::size_t(y) * stride,
                        std::size_t(width) * 4);
        // Where the drawing changed, then where its colours changed: antialiased pixels that
        // differ a little may fall on the same colour.
        Box box{0, 0, width, height};
        const bool whole = f == 0 || !s.changed_rectangles;
        if (!whole) {
            box = {width, height, 0, 0};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::size_t i = std::size_t(y) * width + x;
                    if (drawn[i] == before[i]) continue;
                    indices[i] = quantiser.index(drawn[i]);
                    if (indices[i] == shown[i]) continue;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x + 1);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            // Nothing changed: one transparent pixel keeps the frame and its time.
            if (box.empty()) box = {0, 0, 1, 1};
        }
        const int delay = f + 1 == count ? GIF_LAST_HOLD * s.delay
                          : f == 0       ? GIF_FIRST_HOLD * s.delay
                                         : s.delay;
        ok = put_graphics_control(gif, delay, !whole) &&
             EGifPutImageDesc(gif, box.left, box.top, box.right - box.left, box.bottom - box.top,
                              false, nullptr) == GIF_OK;
        for (int y = box.top; ok && y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t i = std::size_t(y) * width + x;
                GifByteType index;
                if (whole) {
                    index = shown[i] = quantiser.index(drawn[i]);
                } else if (drawn[i] == before[i] || indices[i] == shown[i]) {
                    index = TRANSPARENT_INDEX;
                } else {
                    index = shown[i] = indices[i];
                }
                row[std::size_t(x - box.left)] = index;
            }
            ok = EGifPutLine(gif, row.data(), box.right - box.left) == GIF_OK;
        }
        drawn.swap(before);
    }
    cairo_surface_destroy(surface);
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? bytes : std::string();
}
