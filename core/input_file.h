// An input file read without blocking and without growing: only a regular file is opened,
// reading stops with a failure past a size limit, and the caller keeps only what it asks for.
#pragma once

#include <cstddef>
#include <string>

// Why an input could not be read; NONE while it reads well.
enum class InputProblem { NONE, CANNOT_OPEN, NOT_REGULAR, TOO_LARGE, READ_ERROR };

class InputFile {
  public:
    InputFile(const std::string& path, std::size_t size_limit);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // The next byte, or -1 at the end of the file and after any failure.
    int get() {
        if (next_ < end_) return static_cast<unsigned char>(buffer_[next_++]);
        return refill() ? static_cast<unsigned char>(buffer_[next_++]) : -1;
    }
    // Up to size bytes into to, as many as get() would give one by one: fewer only at the end of
    // the file or after a failure.
    std::size_t read(char* to, std::size_t size);
    // Reads the next line without its "\n" and keeps its first `keep` bytes; the rest of a
    // longer line is skipped. False when nothing was left to read.
    bool read_line(std::string& line, std::size_t keep);

    InputProblem problem() const { return problem_; }
    // The errno behind CANNOT_OPEN and READ_ERROR.
    int error() const { return error_; }
    // The reason in words, as a message would give it: "No such file or directory", "not a
    // regular file", "larger than 1 MB", ...
    std::string cause() const;

  private:
    bool refill();
    std::size_t read_some(char* to, std::size_t size);
    void fail(InputProblem problem, int error);

    int fd_ = -1;
    std::size_t limit_;
    std::size_t total_ = 0;
    InputProblem problem_ = InputProblem::NONE;
    int error_ = 0;
    char buffer_[4096];
    std::size_t next_ = 0, end_ = 0;
};
