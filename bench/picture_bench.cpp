// The picture of the start position with eight arrows and coordinates, composed, encoded and
// written with one call, beside a baseline that only fills the same number of bytes and writes
// them: the ratio of the two is what composing and packing cost over the bare output.
#include "core/board_geometry.h"
#include "tests/support/diagram_view.h"
#include "ui/editor_state.h"
#include "export/picture/canvas.h"
#include "export/picture/picture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One arrow of each family and shape: straight, diagonal and knight moves of both sides.
void set_start_position_with_arrows() {
    diagram = DiagramState{};
    set_start_position();
    const int moves[8][4] = {{4, 1, 4, 3}, {6, 0, 5, 2}, {5, 0, 2, 3}, {3, 1, 3, 2},
                             {4, 6, 4, 4}, {1, 7, 2, 5}, {5, 7, 1, 3}, {0, 6, 0, 4}};
    diagram.arrows.clear();
    for (const auto& m : moves)
        test::add_arrow(diagram, {square_centre_x(m[0]), square_centre_y(m[1]),
                                  square_centre_x(m[2]), square_centre_y(m[3])});
}

// A file in the temporary folder that each iteration overwrites from its start, so that the
// write costs what a write of fresh file contents into the page cache costs.
class ScratchFile {
  public:
    ScratchFile() {
        char name[] = "/tmp/veziroza-bench-XXXXXX";
        fd_ = mkstemp(name);
        if (fd_ < 0) std::abort();
        unlink(name);
    }
    ~ScratchFile() { close(fd_); }
    void write_at_start(const std::uint8_t* bytes, std::size_t size) {
        if (pwrite(fd_, bytes, size, 0) != static_cast<ssize_t>(size)) std::abort();
    }

  private:
    int fd_;
};

void BM_ComposeEncodeWrite(benchmark::State& state) {
    set_start_position_with_arrows();
    ScratchFile file;
    static std::uint8_t bytes[PICTURE_MAX_FILE_SIZE];
    for (auto _ : state) {
        compose_picture(1);
        const std::size_t size = encode_bmp(picture_side(1), picture_resolution(), bytes);
        file.write_at_start(bytes, size);
    }
}
BENCHMARK(BM_ComposeEncodeWrite);

void BM_ComposeEncode(benchmark::State& state) {
    set_start_position_with_arrows();
    static std::uint8_t bytes[PICTURE_MAX_FILE_SIZE];
    for (auto _ : state) {
        compose_picture(1);
        benchmark::DoNotOptimize(encode_bmp(picture_side(1), picture_resolution(), bytes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeEncode);

// The same in the bit canvas, whose rows are the file's: what the renderer and the batch do.
void BM_ComposeEncodeWriteBits(benchmark::State& state) {
    set_start_position_with_arrows();
    ScratchFile file;
    static std::uint8_t bytes[PICTURE_MAX_FILE_SIZE];
    for (auto _ : state) {
        {
            DrawingBits bits;
            compose_picture(1);
        }
        const std::size_t size = encode_bmp_from_bits(picture_side(1), picture_resolution(), bytes);
        file.write_at_start(bytes, size);
    }
}
BENCHMARK(BM_ComposeEncodeWriteBits);

// The table of outputs' path: the same through picture_bytes, which returns a fresh string.
void BM_PictureBytes(benchmark::State& state) {
    set_start_position_with_arrows();
    for (auto _ : state) benchmark::DoNotOptimize(picture_bytes(diagram, 1));
}
BENCHMARK(BM_PictureBytes);

// The floor: the same number of bytes set by memset and written the same way.
void BM_MemsetWrite(benchmark::State& state) {
    ScratchFile file;
    static std::uint8_t bytes[PICTURE_MAX_FILE_SIZE];
    const std::size_t size = picture_file_size(picture_side(1));
    int value = 0;
    for (auto _ : state) {
        std::memset(bytes, ++value, size);
        benchmark::ClobberMemory();
        file.write_at_start(bytes, size);
    }
}
BENCHMARK(BM_MemsetWrite);

} // namespace

namespace {
// Packing alone, on the composed picture.
void BM_Encode(benchmark::State& state) {
    set_start_position_with_arrows();
    compose_picture(1);
    static std::uint8_t bytes[PICTURE_MAX_FILE_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode_bmp(picture_side(1), picture_resolution(), bytes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Encode);
} // namespace
