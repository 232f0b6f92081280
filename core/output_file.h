// A file written whole or not at all: the bytes go to a temporary file in the target's folder,
// which replaces the target only once everything was written and closed. A failure shows
// "ERROR: Couldnt create <path> (disk full?)" and leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class OutputFile {
  public:
    explicit OutputFile(std::string target);
    ~OutputFile(); // discards the temporary file unless commit() succeeded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool is_open() const { return stream_ != nullptr; }
    void write(const void* bytes, std::size_t size);
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Closes and renames over the target; reports and returns false on any failure.
    bool commit();

  private:
    void fail();
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    bool reported_ = false;
};

std::string couldnt_create_message(const std::string& path);
