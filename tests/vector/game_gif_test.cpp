// The animated GIF of a game read back with giflib: each frame composed over the ones before it
// must be the PNG of its position, and the file must hold what a browser needs to play it.
#include "export/game_frames.h"
#include "export/game_gif.h"
#include "export/vector/vector_drawing.h"
#include "export/vector/vector_files.h"
#include "files/game_replay.h"
#include "files/pgn.h"
#include "tests/vector/vector_test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Castling both ways, an en passant capture, a promotion, a check, and arrows of a comment.
const char GAME[] = "[White \"Anna\"]\n[Black \"Ben\"]\n[Result \"1-0\"]\n[WhiteElo \"2100\"]\n\n"
                    "1. e4 d5 2. e5 f5 3. exf6 {[%cal Gf6g7,Rd8h4] [%csl Rf6]} Nc6 4. fxg7 Be6 "
                    "5. gxh8=Q Qd7 6. Nf3 O-O-O 7. Bc4 a6 8. O-O 1-0\n";

PgnGame game() {
    PgnGame g;
    EXPECT_TRUE(read_pgn_text(GAME, g));
    EXPECT_EQ(g.error, "");
    return g;
}

struct MemoryReader {
    const std::string* bytes;
    std::size_t at = 0;
};

int read_memory(GifFileType* gif, GifByteType* data, int length) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(length), r->bytes->size() - r->at);
    std::memcpy(data, r->bytes->data() + r->at, n);
    r->at += n;
    return int(n);
}

struct Frame {
    vt::Pixels pixels; // composed, opaque
    GraphicsControlBlock control;
    int left, top, width, height; // the rectangle this image stored
    // Each edge of the rectangle holds a pixel that is not transparent: it is no larger than
    // what changed.
    bool tight;
};

struct ReadGif {
    int width = 0, height = 0;
    bool loops_for_ever = false;
    std::vector<Frame> frames;
};

// Reads the whole GIF with giflib and composes every image over the ones before it, as a
// browser shows them (disposal "leave in place", transparent pixels keep what was there).
ReadGif read_gif(const std::string& bytes) {
    ReadGif out;
    MemoryReader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_memory, &error);
    if (!gif) return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    vt::Pixels canvas;
    canvas.width = out.width;
    canvas.height = out.height;
    canvas.argb.assign(std::size_t(out.width) * out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 &&
                e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
                out.loops_for_ever = sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 &&
                                     sub.Bytes[2] == 0;
            }
        }
        Frame frame{};
        DGifSavedExtensionToGCB(gif, i, &frame.control);
        const GifImageDesc& d = image.ImageDesc;
        frame.left = d.Left;
        frame.top = d.Top;
        frame.width = d.Width;
        frame.height = d.Height;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        auto shown = [&](int x, int y) {
            return image.RasterBits[y * d.Width + x] != frame.control.TransparentColor;
        };
        bool top = false, bottom = false, left = false, right = false;
        for (int x = 0; x < d.Width; ++x) {
            top = top || shown(x, 0);
            bottom = bottom || shown(x, d.Height - 1);
        }
        for (int y = 0; y < d.Height; ++y) {
            left = left || shown(0, y);
            right = right || shown(d.Width - 1, y);
        }
        frame.tight = top && bottom && left && right;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == frame.control.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                canvas.argb[std::size_t(d.Top + y) * out.width + d.Left + x] =
                    0xFF000000u | unsigned(c.Red) << 16 | unsigned(c.Green) << 8 | c.Blue;
            }
        frame.pixels = canvas;
        out.frames.push_back(frame);
    }
    DGifCloseFile(gif, &error);
    return out;
}

int channel_difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    return most;
}

// The palette holds every flat colour the board is drawn with, marks included, and the blends
// between those that meet at edges, so only the antialiased pixels of an edge are rounded: each
// channel by at most this (13 to 16 in colour, 1 in print, where the blends of black and white fill
// the palette).
constexpr int QUANTISATION = 16;

} // namespace

TEST(GameGif, EveryComposedFrameIsThePngOfItsPosition) {
    const PgnGame g = game();
    const struct {
        const char* name;
        VectorStyle style;
        int flipped, coordinates, pixels;
        bool bars;
    } cases[] = {
        {"colour with names", VectorStyle::COLOUR, 0, 0, 240, true},
        {"print, flipped, coordinates, no names", VectorStyle::PRINT, 1, 1, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameLook look;
        look.flipped = c.flipped;
        look.theme_index = 4;
        look.show_coordinates = c.coordinates;
        const std::vector<GameStep> steps = replay_game(g);
        const GameAnimation animation = game_animation(g, steps, look, c.bars);
        GifSettings settings;
        settings.style = c.style;
        settings.board_pixels = c.pixels;
        settings.delay = 50;
        const std::string bytes = game_gif_bytes(animation, settings);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, game_gif_bytes(animation, settings)) << "two runs, two files";

        const ReadGif read = read_gif(bytes);
        const int bar = c.bars ? gif_bar_height(c.pixels) : 0;
        EXPECT_EQ(read.width, c.pixels);
        EXPECT_EQ(read.height, c.pixels + 2 * bar);
        EXPECT_TRUE(read.loops_for_ever);
        ASSERT_EQ(read.frames.size(), steps.size());
        ASSERT_EQ(steps.size(), 16u);
        for (std::size_t f = 0; f < read.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Frame& frame = read.frames[f];
            const int delay = f == 0 ? 100 : f + 1 == read.frames.size() ? 200 : 50;
            EXPECT_EQ(frame.control.DelayTime, delay);
            if (f > 0) {
                EXPECT_TRUE(frame.tight);
                EXPECT_LT(frame.width * frame.height, read.width * read.height);
                EXPECT_NE(frame.control.TransparentColor, NO_TRANSPARENT_COLOR);
            }
            const vt::Pixels png =
                vt::decode_png(png_bytes(animation.frames[f], c.style, c.pixels));
            ASSERT_EQ(png.width, c.pixels);
            int worst = 0, worst_x = 0, worst_y = 0;
            for (int y = 0; y < c.pixels; ++y)
                for (int x = 0; x < c.pixels; ++x) {
                    const int d = channel_difference(frame.pixels.at(x, y + bar), png.at(x, y));
                    if (d > worst) {
                        worst = d;
                        worst_x = x;
                        worst_y = y;
                    }
                }
            EXPECT_LE(worst, QUANTISATION) << "at " << worst_x << "," << worst_y;
        }
    }
}

TEST(GameGif, FramesHighlightTheLastMoveAndKeepTheMarksOfTheComments) {
    const PgnGame g = game();
    const std::vector<GameStep> steps = replay_game(g);
    EXPECT_TRUE(step_diagram(steps[0], GameLook{}).highlights.empty());
    // 3. exf6 e.p.: from e5 to f6, where the comment's red square stays red.
    const Diagram en_passant = step_diagram(steps[5], GameLook{});
    EXPECT_EQ(highlight_at(en_passant, square_at(4, 5)), LAST_MOVE_COLOUR);
    EXPECT_EQ(highlight_at(en_passant, square_at(5, 6)), MarkColour::RED);
    EXPECT_EQ(en_passant.highlights.size(), 2u);
    ASSERT_EQ(en_passant.arrows.size(), 2u);
    EXPECT_EQ(en_passant.arrows[0].colour, MarkColour::GREEN);
    EXPECT_EQ(en_passant.arrows[1].colour, MarkColour::RED);
    // The marks stand with their own position only.
    EXPECT_TRUE(step_diagram(steps[6], GameLook{}).arrows.empty());
    // 8. O-O: the king's two squares, in either orientation.
    for (int flipped = 0; flipped <= 1; ++flipped) {
        GameLook look;
        look.flipped = flipped;
        const Diagram castled = step_diagram(steps.back(), look);
        EXPECT_EQ(highlight_at(castled, square_at(4, 1)), LAST_MOVE_COLOUR);
        EXPECT_EQ(highlight_at(castled, square_at(6, 1)), LAST_MOVE_COLOUR);
    }
}

// The last move's squares, a comment's square and its arrow are flat areas of their own colours:
// the palette holds them, so the GIF shows them exactly as the PNG does, not rounded to the
// nearest blend of the board's other colours.
TEST(GameGif, MarkedSquaresAndArrowsKeepTheirExactColours) {
    PgnGame g;
    ASSERT_TRUE(read_pgn_text("1. e4 e5 {[%cal Gd1h5,Bb1c3] [%csl Rd4,Ba6]} 2. Nf3 *\n", g));
    const std::vector<GameStep> steps = replay_game(g);
    ASSERT_EQ(steps.size(), 4u);
    struct Point {
        const char* what;
        int file, rank;
        double across, down; // where in the square, 0..1 from its top-left corner as seen
    };
    const Point points[] = {
        {"e7, the last move's empty from-square", 4, 7, 0.5, 0.5},
        {"e5, the last move's to-square beside its pawn", 4, 5, 0.12, 0.12},
        {"d4, the comment's red square", 3, 4, 0.5, 0.5},
        {"a6, the comment's blue square", 0, 6, 0.5, 0.5},
        {"f3, under the green arrow", 5, 3, 0.5, 0.5},
        {"e2, under the green arrow", 4, 2, 0.5, 0.5},
    };
    const int pixels = 240;
    // In colour: in print a dark square is hatched, no flat colour.
    const VectorStyle style = VectorStyle::COLOUR;
    for (int theme : {2, 5})
        for (int flipped = 0; flipped <= 1; ++flipped) {
            SCOPED_TRACE("theme " + std::to_string(theme) + (flipped ? ", flipped" : ""));
            GameLook look;
            look.flipped = flipped;
            look.theme_index = theme;
            look.side = NO_SIDE; // the board alone fills the frame
            const GameAnimation animation = game_animation(g, steps, look, false);
            GifSettings settings;
            settings.style = style;
            settings.board_pixels = pixels;
            const ReadGif read = read_gif(game_gif_bytes(animation, settings));
            ASSERT_EQ(read.frames.size(), steps.size());
            const vt::Pixels png = vt::decode_png(png_bytes(animation.frames[2], style, pixels));
            ASSERT_EQ(png.width, pixels);
            const VectorLayout l = vector_layout(false);
            const double square = pixels * VECTOR_SQUARE / l.side;
            const double edge = pixels * l.x_edges[0] / l.side;
            for (const Point& p : points) {
                SCOPED_TRACE(p.what);
                const int c = flipped ? 7 - p.file : p.file;
                const int row = flipped ? p.rank - 1 : 8 - p.rank; // from the top
                const int x = int(edge + (c + p.across) * square);
                const int y = int(edge + (row + p.down) * square);
                EXPECT_EQ(read.frames[2].pixels.at(x, y) & 0xFFFFFF, png.at(x, y) & 0xFFFFFF)
                    << "at " << x << "," << y;
            }
        }
}

TEST(GameGif, BarsNameThePlayersOnTheirSidesWithTheResult) {
    const PgnGame g = game();
    for (int flipped = 0; flipped <= 1; ++flipped) {
        GameLook look;
        look.flipped = flipped;
        const GameAnimation a = game_animation(g, replay_game(g), look, true);
        const GifBar& white = flipped ? a.top : a.bottom;
        const GifBar& black = flipped ? a.bottom : a.top;
        EXPECT_EQ(white.name, "Anna (2100)");
        EXPECT_EQ(white.score, "1");
        EXPECT_EQ(black.name, "Ben");
        EXPECT_EQ(black.score, "0");
    }
}

TEST(GameGif, RefusesWhatItCannotMake) {
    GameAnimation none;
    EXPECT_EQ(game_gif_bytes(none, GifSettings{}), "");
    GameAnimation one;
    one.frames.push_back(vt::empty_diagram());
    GifSettings huge;
    huge.board_pixels = MAX_GIF_PIXELS + 1;
    EXPECT_EQ(game_gif_bytes(one, huge), "");
    // A single position is a GIF of one frame, held as long as a last one.
    const ReadGif read = read_gif(game_gif_bytes(one, GifSettings{}));
    ASSERT_EQ(read.frames.size(), 1u);
    EXPECT_EQ(read.frames[0].control.DelayTime, GIF_LAST_HOLD * DEFAULT_GIF_DELAY);
}
