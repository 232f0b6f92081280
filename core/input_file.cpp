#include "core/input_file.h"

#include <algorithm>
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

// One read(2) into to, counted against the limit: 0 at the end of the file and after a failure.
std::size_t InputFile::read_some(char* to, std::size_t size) {
    if (fd_ < 0 || problem_ != InputProblem::NONE) return 0;
    // Never more than one byte past the limit, whatever the caller's room: that byte tells a
    // file that grew after it was measured (or reports no size at all) from one that ends there.
    const std::size_t room = limit_ - total_;
    if (room < size) size = room + 1;
    ssize_t n;
    do n = ::read(fd_, to, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        fail(InputProblem::READ_ERROR, errno);
        return 0;
    }
    total_ += static_cast<std::size_t>(n);
    if (total_ > limit_) {
        fail(InputProblem::TOO_LARGE, 0);
        return 0;
    }
    if (n == 0) {
        close(fd_);
        fd_ = -1;
    }
    return static_cast<std::size_t>(n);
}

bool InputFile::refill() {
    next_ = 0;
    end_ = read_some(buffer_, sizeof buffer_);
    return end_ > 0;
}

std::size_t InputFile::read(char* to, std::size_t size) {
    std::size_t n = 0;
    while (n < size) {
        if (next_ < end_) {
            const std::size_t k = std::min(end_ - next_, size - n);
            std::memcpy(to + n, buffer_ + next_, k);
            next_ += k;
            n += k;
        } else if (size - n >= sizeof buffer_) {
            // A large request goes straight into the caller's memory, without the buffer.
            const std::size_t k = read_some(to + n, size - n);
            if (k == 0) break;
            n += k;
        } else if (!refill()) {
            break;
        }
    }
    return n;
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
