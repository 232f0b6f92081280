// A file written whole or not at all: the bytes go to a temporary file in the target's folder,
// which replaces the target only once everything was written and closed. A failure leaves the
// old file as it was; it is recorded and returned, and the caller reports it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Between a folder and a name in a path.
constexpr const char separator[] = "/";

class OutputFile {
  public:
    explicit OutputFile(std::string target);
    ~OutputFile(); // discards the temporary file unless commit() succeeded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool is_open() const { return stream_ != nullptr; }
    void write(const void* bytes, std::size_t size);
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Closes and renames over the target; false on any failure, now or in an earlier write.
    bool commit();
    // True once anything went wrong: the temporary file could not be made or written.
    bool failed() const { return failed_; }
    const std::string& target() const { return target_; }

  private:
    void fail();
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

// Writes the bytes to path whole or not at all; false when the file could not be made.
bool write_file_whole(const std::string& path, const void* bytes, std::size_t size);
inline bool write_file_whole(const std::string& path, const std::string& bytes) {
    return write_file_whole(path, bytes.data(), bytes.size());
}

// "ERROR: Couldnt create <path> (disk full?)\n", the message of a file that could not be written.
std::string couldnt_create_message(const std::string& path);
