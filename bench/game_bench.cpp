// The whole-game outputs: a 40-move game as an animated GIF at 480 pixels (frames per second
// and bytes, beside the same frames each stored whole), and the viewer page's bytes for that
// game and for a file of 100 games.
#include "export/game_frames.h"
#include "export/game_gif.h"
#include "export/game_viewer.h"
#include "files/game_replay.h"
#include "files/pgn.h"
#include "files/san.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// A random legal game of `moves` moves a side (fewer when it ends), from a fixed seed, with a
// comment and a NAG now and then as annotated games have.
std::string game_text(std::uint32_t seed, int moves, int number) {
    auto random = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    std::string text = "[Event \"Bench\"]\n[Round \"" + std::to_string(number) +
                       "\"]\n[White \"White, Player\"]\n[Black \"Black, Player\"]\n"
                       "[Result \"*\"]\n\n";
    chess::Position position = chess::start_position();
    for (int ply = 0; ply < 2 * moves; ++ply) {
        chess::MoveList list;
        chess::legal_moves(position, list);
        if (list.size == 0) break;
        const chess::Move move = list.moves[random(list.size)];
        if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
        text += write_san(position, move) + ' ';
        if (random(10) == 0) text += "$1 ";
        if (random(12) == 0) text += "{A move to think about.} ";
        position = chess::after(position, move);
    }
    return text + "*\n\n";
}

PgnGame forty_moves() {
    PgnGame game;
    read_pgn_text(game_text(7, 40, 1), game);
    return game;
}

void gif(benchmark::State& state, bool changed_rectangles) {
    const PgnGame game = forty_moves();
    const GameAnimation animation = game_animation(game, replay_game(game), GameLook{}, true);
    GifSettings settings;
    settings.changed_rectangles = changed_rectangles;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string gif = game_gif_bytes(animation, settings);
        bytes = gif.size();
        benchmark::DoNotOptimize(gif.data());
    }
    state.counters["frames"] = double(animation.frames.size());
    state.counters["bytes"] = double(bytes);
    state.counters["frames_per_second"] = benchmark::Counter(
        double(animation.frames.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameGif480(benchmark::State& state) {
    gif(state, true);
}
void BM_GameGif480WholeFrames(benchmark::State& state) {
    gif(state, false);
}
BENCHMARK(BM_GameGif480)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GameGif480WholeFrames)->Unit(benchmark::kMillisecond)->MinTime(2);

void viewer(benchmark::State& state, int games) {
    std::string text;
    for (int g = 0; g < games; ++g) text += game_text(1000u + g, 40, g + 1);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::istringstream in(text);
        PgnReader reader(in);
        reader.keep_movetext(true);
        GameViewer page{GameLook{}};
        PgnGame game;
        while (reader.next(game)) page.add(game);
        const std::string html = page.page();
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["games"] = games;
    state.counters["bytes"] = double(bytes);
    state.counters["pgn_bytes"] = double(text.size());
}

void BM_ViewerOneGame(benchmark::State& state) {
    viewer(state, 1);
}
void BM_ViewerHundredGames(benchmark::State& state) {
    viewer(state, 100);
}
BENCHMARK(BM_ViewerOneGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerHundredGames)->Unit(benchmark::kMillisecond);

} // namespace
