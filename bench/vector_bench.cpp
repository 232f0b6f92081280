// The vector outputs of the typical position with eight arrows (two straight, two diagonal,
// four knight jumps) and coordinates: SVG and PDF at 288 points, PNG at 800 pixels, each in
// both styles, beside the monochrome picture of the same diagram as the baseline.
// VEZIROZA_FAST_NUMBERS=1 runs them with the programs' number printing installed, as the
// renderer, the book and the editor print; without it, with glibc's own.
#include "core/board_geometry.h"
#include "core/number_printing.h"
#include "tests/support/diagram_view.h"
#include "core/diagram.h"
#include "ui/editor_state.h"
#include "export/picture/picture.h"
#include "export/vector/vector_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const bool fast_numbers = [] {
    const char* asked = std::getenv("VEZIROZA_FAST_NUMBERS");
    return asked && asked[0] == '1' && install_fast_number_printing();
}();

Diagram typical_with_arrows() {
    diagram = DiagramState{};
    set_typical_position();
    Diagram d = diagram;
    const int moves[8][4] = {{0, 0, 0, 2}, {6, 3, 2, 3}, {1, 1, 4, 4}, {7, 0, 4, 3},
                             {5, 0, 6, 2}, {7, 7, 5, 6}, {3, 4, 2, 2}, {1, 7, 3, 6}};
    d.arrows.clear();
    for (const auto& m : moves)
        test::add_arrow(d, {square_centre_x(m[0]), square_centre_y(m[1]), square_centre_x(m[2]),
                            square_centre_y(m[3])});
    d.show_coordinates = 1;
    return d;
}

template <std::string (*Bytes)(const Diagram&, VectorStyle, int)>
void vector_output(benchmark::State& state) {
    const Diagram d = typical_with_arrows();
    const VectorStyle style = state.range(0) ? VectorStyle::PRINT : VectorStyle::COLOUR;
    const int side = static_cast<int>(state.range(1));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = Bytes(d, style, side);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["fast_numbers"] = fast_numbers ? 1 : 0;
}

void BM_Svg(benchmark::State& state) {
    vector_output<svg_bytes>(state);
}
void BM_Pdf(benchmark::State& state) {
    vector_output<pdf_bytes>(state);
}
std::string png_at_default_points(const Diagram& d, VectorStyle style, int side) {
    return png_bytes(d, style, side);
}
void BM_Png(benchmark::State& state) {
    vector_output<png_at_default_points>(state);
}
BENCHMARK(BM_Svg)->ArgNames({"print", "pt"})->Args({0, 288})->Args({1, 288});
BENCHMARK(BM_Pdf)->ArgNames({"print", "pt"})->Args({0, 288})->Args({1, 288});
BENCHMARK(BM_Png)
    ->ArgNames({"print", "px"})
    ->Args({0, 800})
    ->Args({1, 800})
    ->Args({0, 200})
    ->Args({0, 2000});

// The baseline: the monochrome picture's bytes of the same diagram.
void BM_BmpBaseline(benchmark::State& state) {
    const Diagram d = typical_with_arrows();
    for (auto _ : state) {
        std::string bytes = picture_bytes(d, 1);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_BmpBaseline);

// The PNG of the print style at the other sizes, and of the empty board: the fewest colours and
// rows that repeat the one above, in both styles.
BENCHMARK(BM_Png)->ArgNames({"print", "px"})->Args({1, 200})->Args({1, 2000});
void BM_PngEmptyBoard(benchmark::State& state) {
    diagram = DiagramState{};
    const Diagram d = diagram;
    const VectorStyle style = state.range(0) ? VectorStyle::PRINT : VectorStyle::COLOUR;
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = png_bytes(d, style, 800);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngEmptyBoard)->ArgName("print")->Arg(0)->Arg(1);

// The PNG's picture alone, on one surface (bands 0) or in the bands png_bytes draws it in.
void BM_PngDrawing(benchmark::State& state) {
    const Diagram d = typical_with_arrows();
    const VectorStyle style = state.range(0) ? VectorStyle::PRINT : VectorStyle::COLOUR;
    const int side = static_cast<int>(state.range(1));
    const std::vector<int> tops = state.range(2) ? png_picture_bands(d, side) : std::vector<int>{0};
    for (auto _ : state) {
        cairo_surface_t* s = draw_png_picture(d, style, side, tops);
        benchmark::DoNotOptimize(s);
        cairo_surface_destroy(s);
    }
}
BENCHMARK(BM_PngDrawing)
    ->ArgNames({"print", "px", "bands"})
    ->ArgsProduct({{0, 1}, {200, 800, 2000}, {0, 1}})
    ->UseRealTime();

} // namespace
