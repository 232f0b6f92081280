// The batch's costs that grow with the input, for their growth: names for many positions,
// a game marked at every move, a worksheet caption of any length. Each should grow linearly
// (or as n log n): the time of 2n over the time of n stays near 2. And a game file read in one
// piece and in parts on threads.
//   build/gcc/bench/batch_bench
#include "cli/batch.h"
#include "cli/batch_input.h"
#include "export/sheet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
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

// A game file of 10,000 games, each marked once, read in one piece and in parts on threads.
void BM_GameFileReadInParts(benchmark::State& state) {
    const std::string game =
        "[Event \"Paris\"]\n[White \"Morphy, Paul\"]\n[Black \"Duke Karl / Count Isouard\"]\n"
        "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 "
        "7. Qb3 {Two threats at once.} 7... Qe7 8. Nc3 c6 9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ "
        "Nbd7 12. O-O-O Rd8\n13. Rxd7 Rxd7 14. Rd1 Qe6 15. Bxd7+ Nxd7 {[#] White to play and "
        "mate in two.}\n16. Qb8+ Nxb8 17. Rd8# 1-0\n\n";
    char path[] = "/tmp/batch-bench-XXXXXX";
    const int fd = mkstemp(path);
    std::string text;
    for (int i = 0; i < 10000; ++i) text += game;
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("cannot write the game file");
        return;
    }
    close(fd);
    const std::string file = std::string(path) + ".pgn";
    rename(path, file.c_str());
    const int readers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const BatchInput input = read_batch_input(file, GameChoice{}, readers);
        benchmark::DoNotOptimize(input.positions.size());
    }
    unlink(file.c_str());
}
BENCHMARK(BM_GameFileReadInParts)
    ->Arg(1)
    ->Arg(4)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
