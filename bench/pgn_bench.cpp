// Games per second through the PGN reader on a generated file of 100,000 games, and the
// move generator's deeper perft counts (too slow for the tests).
#include "bench/support/random_games.h"
#include "core/chess.h"
#include "files/pgn.h"
#include "files/position_fen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GAMES = 100000;
// Game i takes the text at i % 1000, so games 0, 1000 and 2000 have the same moves under different
// Round tags.
constexpr int DISTINCT_GAMES = 1000; // the file repeats these under other tags

// The file of 100,000 games: with movetext, or with the same headers and "*" alone.
std::string write_pgn_file(bool movetext) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/veziroza-bench-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    std::uint32_t seed = 12345;
    std::vector<std::string> texts;
    // Without movetext the seed is left alone and each text is just "*" and a blank line.
    for (int i = 0; i < DISTINCT_GAMES; ++i)
        texts.push_back((movetext ? bench::random_movetext(seed) : "") + "*\n\n");
    const std::string file = folder + "/games.pgn";
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < GAMES; ++i)
        out << "[Event \"Generated\"]\n[Site \"Here\"]\n[Date \"2026.01.01\"]\n[Round \"" << i + 1
            << "\"]\n[White \"Player " << i % 97 << "\"]\n[Black \"Player " << i % 89
            << "\"]\n[Result \"*\"]\n\n"
            << texts[i % DISTINCT_GAMES];
    // Static, because the exit handler is a lambda without captures. The vector is constructed
    // before the handler is registered, so it is still alive when the handler runs. Only the first
    // call registers; a folder pushed by a later call is found in the same vector at exit.
    static std::vector<std::string> removed;
    if (removed.empty())
        std::atexit([] {
            for (const std::string& folder : removed)
                if (std::system(("rm -rf '" + folder + "'").c_str()) != 0) std::perror("rm");
        });
    removed.push_back(folder);
    return file;
}

// The file is written on the first call and kept for the rest of the run. Callers fetch the path
// before their timed loop, which keeps the writing out of the measurement.
const std::string& pgn_file() {
    static const std::string path = write_pgn_file(true);
    return path;
}

const std::string& headers_file() {
    static const std::string path = write_pgn_file(false);
    return path;
}

void read_games(benchmark::State& state, bool with_moves) {
    const std::string& file = pgn_file();
    std::int64_t games = 0;
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        PgnReader reader(in);
        PgnGame game;
        while (reader.next(game, with_moves)) {
            if (!game.error.empty()) state.SkipWithError(game.error.c_str());
            ++games;
        }
    }
    state.SetItemsProcessed(games);
}

void BM_PgnReadGamesWithMoves(benchmark::State& state) {
    read_games(state, true);
}
BENCHMARK(BM_PgnReadGamesWithMoves)->Unit(benchmark::kMillisecond);

void BM_PgnListGames(benchmark::State& state) {
    read_games(state, false);
}
BENCHMARK(BM_PgnListGames)->Unit(benchmark::kMillisecond);

// The last game of the file, found by skipping the others; beside it the floor: a scan of the
// same file for game starts ("[Event" after a line end) with memchr.
void last_game(benchmark::State& state, const std::string& file, int plies) {
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        PgnGame game;
        // GAMES asks for the last game. plies is the least number of half-moves it must have: 1
        // for the file with movetext, 0 for the headers file, whose games are a bare "*".
        if (!read_pgn_game(in, GAMES, game) || game.plies() < plies) state.SkipWithError("no game");
    }
}

void BM_PgnLastGame(benchmark::State& state) {
    last_game(state, pgn_file(), 1);
}
BENCHMARK(BM_PgnLastGame)->Unit(benchmark::kMillisecond);

void memchr_game_starts(benchmark::State& state, const std::string& file) {
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        long starts = 0;
        // True at first because the file's first byte has no line end before it. Later it carries
        // over whether the previous buffer ended in a line end, which a search of the next buffer
        // cannot see.
        bool line_end = true;
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) {
            const char* at = buffer.data();
            const char* end = at + n;
            if (line_end && *at == '[') ++starts;
            // After a line end on the buffer's last byte, at equals end; memchr then searches zero
            // bytes and returns null, which ends the loop.
            while (const void* hit = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
                at = static_cast<const char*>(hit) + 1;
                // Of the tags written here only Event begins with E, so one letter tells a game's
                // first line from its other tag lines.
                if (at < end && *at == '[' && at + 1 < end && at[1] == 'E') ++starts;
            }
            line_end = end[-1] == '\n';
        }
        std::fclose(f);
        if (starts < GAMES) state.SkipWithError("too few game starts");
    }
}

void BM_MemchrGameStarts(benchmark::State& state) {
    memchr_game_starts(state, pgn_file());
}
BENCHMARK(BM_MemchrGameStarts)->Unit(benchmark::kMillisecond);

// The same pair over the headers alone, to tell what the tags cost from what the movetext does.
void BM_PgnLastGameOfHeaders(benchmark::State& state) {
    last_game(state, headers_file(), 0);
}
BENCHMARK(BM_PgnLastGameOfHeaders)->Unit(benchmark::kMillisecond);

void BM_MemchrGameStartsOfHeaders(benchmark::State& state) {
    memchr_game_starts(state, headers_file());
}
BENCHMARK(BM_MemchrGameStartsOfHeaders)->Unit(benchmark::kMillisecond);

// The FEN is parsed once, outside the timing. leaves serves twice: as the count each run must
// reach and as the items per iteration, so the rate is leaf positions per second.
void perft(benchmark::State& state, const char* fen, int depth, std::uint64_t leaves) {
    const chess::Position position = read_position_fen(fen).position;
    for (auto _ : state)
        if (chess::perft(position, depth) != leaves) state.SkipWithError("wrong count");
    state.SetItemsProcessed(static_cast<std::int64_t>(leaves) * state.iterations());
}

void BM_PerftStartDepth6(benchmark::State& state) {
    perft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324);
}
// One fixed iteration, so the library does not repeat the search to fill its usual minimum time.
BENCHMARK(BM_PerftStartDepth6)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PerftKiwipeteDepth5(benchmark::State& state) {
    perft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5,
          193690690);
}
BENCHMARK(BM_PerftKiwipeteDepth5)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
