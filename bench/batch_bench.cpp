// The batch's costs that grow with the input, for their growth: names for many positions,
// a game marked at every move, a worksheet caption of any length. Each should grow linearly
// (or as n log n): the time of 2n over the time of n stays near 2.
//   build/gcc/bench/batch_bench
#include "cli/batch.h"
#include "cli/batch_input.h"
#include "export/sheet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_NamesOfTheNumber(benchmark::State& state) {
    std::vector<BatchPosition> positions(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i].number = int(i + 1);
    for (auto _ : state) benchmark::DoNotOptimize(unique_names("%04n", positions));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NamesOfTheNumber)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Every position has the same id: each name is met again and takes the next number.
void BM_NamesAllTheSame(benchmark::State& state) {
    std::vector<BatchPosition> positions(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i].number = int(i + 1);
        positions[i].id = "same";
    }
    for (auto _ : state) benchmark::DoNotOptimize(unique_names("%i", positions));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NamesAllTheSame)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

std::string marked_game(int plies) {
    const char* moves[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string game;
    for (int ply = 0; ply < plies; ++ply) {
        if (ply % 2 == 0) game += std::to_string(ply / 2 + 1) + ". ";
        game += std::string(moves[ply % 4]) + " {[#]} ";
    }
    return game + "*\n";
}

void BM_GameMarkedAtEveryPly(benchmark::State& state) {
    const std::string game = marked_game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const BatchInput input = read_batch_text(game, true, GameChoice{});
        benchmark::DoNotOptimize(input.positions.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GameMarkedAtEveryPly)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_SheetCaption(benchmark::State& state) {
    SheetEntry entry;
    entry.heading = "1. White to move";
    entry.caption.assign(static_cast<std::size_t>(state.range(0)), 'x');
    entry.solution = entry.caption;
    SheetLayout layout;
    layout.solutions = false;
    for (auto _ : state) benchmark::DoNotOptimize(sheet_pdf_bytes({entry}, layout));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SheetCaption)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
