// A text file read as a stream of UTF-8, through InputFile: only a regular file is opened, never
// blocking, and nothing of it is kept but the stream's small buffer, so a file of any size can be
// streamed. A UTF-8 byte-order mark is dropped; UTF-16 with its byte-order mark is converted;
// UTF-16 or UTF-32 without one, which would read as bytes with NULs between, is refused by name.
#pragma once

#include "core/input_file.h"

#include <cstddef>
#include <istream>
#include <limits>
#include <memory>
#include <string>

// No limit on the file: what is kept of it is the reader's business.
constexpr std::size_t NO_SIZE_LIMIT = std::numeric_limits<std::size_t>::max();

class TextInput : public std::istream {
  public:
    explicit TextInput(const std::string& path, std::size_t size_limit = NO_SIZE_LIMIT);
    ~TextInput() override;

    bool is_open() const;
    // Whether the file is not there at all.
    bool missing() const;
    // Why the file could not be read (whole), in words: "not a regular file", "UTF-16
    // (little-endian) without a byte-order mark", "No such file or directory"; empty while
    // it reads well.
    std::string problem() const;
    // "UTF-8", "UTF-16LE" or "UTF-16BE", once the first bytes have been read.
    const char* encoding() const;

  private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
};
