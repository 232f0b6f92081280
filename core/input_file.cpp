#include "core/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

InputFile::InputFile(const std::string& path, std::size_t size_limit) : limit_(size_limit) {
    // O_NONBLOCK keeps a FIFO without a writer (or a device) from blocking the open; such a
    // file is then refused by its type.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(InputProblem::CANNOT_OPEN, errno);
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        fail(InputProblem::READ_ERROR, errno);
        close(fd);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(InputProblem::NOT_REGULAR, S_ISDIR(st.st_mode) ? EISDIR : 0);
        close(fd);
        return;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit_) {
        fail(InputProblem::TOO_LARGE, 0);
        close(fd);
        return;
    }
    fd_ = fd;
}

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

void InputFile::fail(InputProblem problem, int error) {
    if (problem_ != InputProblem::NONE) return;
    problem_ = problem;
    error_ = error;
}

bool InputFile::refill() {
    if (fd_ < 0 || problem_ != InputProblem::NONE) return false;
    ssize_t n;
    do n = read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        fail(InputProblem::READ_ERROR, errno);
        return false;
    }
    // A file may grow after it was measured, or report no size at all.
    total_ += static_cast<std::size_t>(n);
    if (total_ > limit_) {
        fail(InputProblem::TOO_LARGE, 0);
        return false;
    }
    next_ = 0;
    end_ = static_cast<std::size_t>(n);
    if (n == 0) {
        close(fd_);
        fd_ = -1;
    }
    return n > 0;
}

bool InputFile::read_line(std::string& line, std::size_t keep) {
    line.clear();
    bool any = false;
    int ch;
    while ((ch = get()) >= 0) {
        any = true;
        if (ch == '\n') break;
        if (line.size() < keep) line += static_cast<char>(ch);
    }
    return any;
}

std::string InputFile::cause() const {
    switch (problem_) {
    case InputProblem::NONE:
        return "";
    case InputProblem::NOT_REGULAR:
        return error_ == EISDIR ? "a folder, not a file" : "not a regular file";
    case InputProblem::TOO_LARGE:
        if (limit_ % (1024 * 1024) == 0)
            return "larger than " + std::to_string(limit_ / (1024 * 1024)) + " MB";
        return "larger than " + std::to_string(limit_) + " bytes";
    case InputProblem::CANNOT_OPEN:
    case InputProblem::READ_ERROR:
        break;
    }
    return std::strerror(error_);
}
