// The picture of the start position with eight arrows and coordinates, composed and packed into
// file rows, beside a baseline that only clears the raster and packs it.
#include "core/board_geometry.h"
#include "core/diagram_state.h"
#include "export/picture/picture.h"

#include <benchmark/benchmark.h>

namespace {

// One arrow of each family and shape: straight, diagonal and knight moves of both sides.
void set_start_position_with_arrows() {
    diagram = DiagramState{};
    set_start_position();
    const int moves[8][4] = {{4, 1, 4, 3}, {6, 0, 5, 2}, {5, 0, 2, 3}, {3, 1, 3, 2},
                             {4, 6, 4, 4}, {1, 7, 2, 5}, {5, 7, 1, 3}, {0, 6, 0, 4}};
    diagram.arrow_count = 0;
    for (const auto& m : moves)
        diagram.arrows[diagram.arrow_count++] = {square_centre_x(m[0]), square_centre_y(m[1]),
                                                 square_centre_x(m[2]), square_centre_y(m[3])};
}

void pack_all_rows(int side, std::uint8_t* sink) {
    std::uint8_t row[PICTURE_MAX_STRIDE];
    for (int y = 1; y <= side; ++y) {
        pack_picture_row(y, side, row);
        sink[y % 4] ^= row[y % PICTURE_MAX_STRIDE];
    }
}

void BM_ComposeAndPack(benchmark::State& state) {
    set_start_position_with_arrows();
    std::uint8_t sink[4] = {};
    const int side = picture_side(1);
    for (auto _ : state) {
        compose_picture(1);
        pack_all_rows(side, sink);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_ComposeAndPack);

void BM_ClearAndPackOnly(benchmark::State& state) {
    std::uint8_t sink[4] = {};
    const int side = picture_side(1);
    for (auto _ : state) {
        clear_picture(side);
        pack_all_rows(side, sink);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_ClearAndPackOnly);

} // namespace
