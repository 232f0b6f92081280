// Writing and reading a full diagram file (32 pieces, 8 arrows) and writing its web page.
#include "ui/editor_state.h"
#include "tests/support/diagram_view.h"
#include "export/save.h"
#include "export/web_page.h"
#include "files/diagram_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A scratch folder for the files, in the usual temporary folder (set TMPDIR to measure
// elsewhere), removed at exit.
const std::string& scratch_folder() {
    static std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/veziroza-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool removed_at_exit =
        std::atexit([] {
            if (std::system(("rm -rf '" + folder + "'").c_str()) != 0) std::perror("rm");
        }) == 0;
    (void)removed_at_exit;
    return folder;
}

// The start position (32 pieces) with eight arrows, one per file from rank 2 to rank 4.
void set_full_diagram() {
    diagram = DiagramState{};
    set_start_position();
    for (int c = 0; c < 8; ++c) test::add_arrow(diagram, {38 + 37 * c, 244, 38 + 37 * c, 170});
    diagram_path = scratch_folder() + "/bench.zar";
    web_page_path = scratch_folder() + "/bench.htm";
}

void BM_WriteAndReadDiagramFile(benchmark::State& state) {
    set_full_diagram();
    for (auto _ : state) {
        write_diagram_file(1);
        read_diagram_file(diagram_path);
        benchmark::DoNotOptimize(diagram.squares.data());
    }
    if (test::arrow_count(diagram) != 8) state.SkipWithError("the diagram did not read back");
}
BENCHMARK(BM_WriteAndReadDiagramFile)->Unit(benchmark::kMicrosecond);

void BM_WriteDiagramFile(benchmark::State& state) {
    set_full_diagram();
    for (auto _ : state) write_diagram_file(1);
}
BENCHMARK(BM_WriteDiagramFile)->Unit(benchmark::kMicrosecond);

void BM_ReadDiagramFile(benchmark::State& state) {
    set_full_diagram();
    write_diagram_file(1);
    for (auto _ : state) {
        read_diagram_file(diagram_path);
        benchmark::DoNotOptimize(diagram.squares.data());
    }
}
BENCHMARK(BM_ReadDiagramFile)->Unit(benchmark::kMicrosecond);

void BM_WriteWebPage(benchmark::State& state) {
    set_full_diagram();
    for (auto _ : state) write_web_page(1);
}
BENCHMARK(BM_WriteWebPage)->Unit(benchmark::kMicrosecond);

} // namespace
