/*
 * Streams a text file as UTF-8 through a stream buffer that finds the encoding on the first read.
 * Each refill goes through underflow, which runs start once, then either copies the file's bytes
 * with take or passes them through iconv in convert. Any problem ends the stream as an end of file
 * would, so a caller tells the two apart by asking problem() after reading. encoding() says
 * "UTF-8" until that first read.
 */
#include "core/text_input.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <streambuf>
#include <vector>

namespace {
constexpr std::size_t CHUNK = 1 << 16;
} // namespace

class TextInput::Buffer : public std::streambuf {
  public:
    Buffer(const std::string& path, std::size_t limit)
        : file_(path, limit), opened_(file_.is_open()), out_(CHUNK) {}
    ~Buffer() override {
        // iconv_open reports failure as -1, which also stands here for "no conversion", so it must
        // not be closed.
        if (convert_ != reinterpret_cast<iconv_t>(-1)) iconv_close(convert_);
    }

    bool is_open() const { return opened_; }
    bool missing() const {
        return file_.problem() == InputProblem::CANNOT_OPEN && file_.error() == ENOENT;
    }
    std::string problem() const {
        if (file_.problem() != InputProblem::NONE) return file_.cause();
        return problem_;
    }
    const char* encoding() const { return encoding_; }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!started_ && !start()) return traits_type::eof();
        std::size_t n = 0;
        // A round of convert may use up input yet yield no output, for instance when a character
        // is cut at the end of the chunk. Returning then would look like the end of the file, so
        // the loop goes on until there are bytes, an end or a problem.
        while (n == 0 && problem_.empty()) {
            if (convert_ == reinterpret_cast<iconv_t>(-1)) {
                n = take(out_.data(), out_.size());
                if (n == 0) break;
            } else if (!convert(n)) {
                break;
            }
        }
        if (n == 0) return traits_type::eof();
        setg(out_.data(), out_.data(), out_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

  private:
    // Bytes of the file: those read ahead to tell the encoding first.
    std::size_t take(char* to, std::size_t size) {
        std::size_t n = 0;
        while (n < size && ahead_at_ < ahead_.size()) to[n++] = ahead_[ahead_at_++];
        // The bytes read ahead go out first, then the file fills the rest of the same buffer.
        return n + file_.read(to + n, size - n);
    }

    // Looks at the first bytes: a byte-order mark, or the NULs of UTF-16 or UTF-32 without one.
    bool start() {
        started_ = true;
        for (int i = 0; i < 4; ++i) {
            const int c = file_.get();
            if (c < 0) break;
            ahead_ += static_cast<char>(c);
        }
        auto begins = [&](const char* mark, std::size_t size) {
            return ahead_.size() >= size && std::memcmp(ahead_.data(), mark, size) == 0;
        };
        auto zero = [&](std::size_t i) { return i < ahead_.size() && ahead_[i] == '\0'; };
        const bool two = ahead_.size() >= 2;
        // The little-endian UTF-32 mark begins with the UTF-16 one, FF FE, so it has to be tested
        // first.
        if (begins("\xFF\xFE\0\0", 4) || begins("\0\0\xFE\xFF", 4)) {
            problem_ = "UTF-32, which is not supported: save it as UTF-8";
        } else if (begins("\xEF\xBB\xBF", 3)) {
            ahead_at_ = 3;
        } else if (begins("\xFF\xFE", 2) || begins("\xFE\xFF", 2)) {
            encoding_ = ahead_[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
            ahead_at_ = 2;
            convert_ = iconv_open("UTF-8", encoding_);
            if (convert_ == reinterpret_cast<iconv_t>(-1))
                problem_ = std::string("no converter from ") + encoding_;
        } else if (ahead_.size() == 4 && zero(0) + zero(1) + zero(2) == 3 && !zero(3)) {
            problem_ = "UTF-32 (big-endian) without a byte-order mark, which is not supported: "
                       "save it as UTF-8";
        } else if (ahead_.size() == 4 && !zero(0) && zero(1) + zero(2) + zero(3) == 3) {
            problem_ = "UTF-32 (little-endian) without a byte-order mark, which is not "
                       "supported: save it as UTF-8";
        } else if (two && zero(0) != zero(1)) {
            problem_ = std::string("UTF-16 (") + (zero(0) ? "big" : "little") +
                       "-endian) without a byte-order mark, which is not supported: save it as "
                       "UTF-8 or UTF-16 with a byte-order mark";
        }
        return problem_.empty();
    }

    // Converts what the next chunk of the file holds into out_; false at the end.
    bool convert(std::size_t& n) {
        // Refills when less than half a chunk is unread. The used part is dropped, and consumed_
        // remembers its length for the byte numbers in messages.
        if (in_.size() - in_at_ < CHUNK / 2) {
            consumed_ += in_at_;
            in_.erase(0, in_at_);
            in_at_ = 0;
            const std::size_t had = in_.size();
            in_.resize(had + CHUNK);
            in_.resize(had + take(&in_[had], CHUNK));
        }
        if (in_at_ == in_.size()) return false;
        char* from = &in_[in_at_];
        std::size_t from_left = in_.size() - in_at_;
        char* to = out_.data();
        std::size_t to_left = out_.size();
        const std::size_t before = from_left;
        const std::size_t result = iconv(convert_, &from, &from_left, &to, &to_left);
        in_at_ += before - from_left;
        n = out_.size() - to_left;
        // A failure after some output is not reported yet: the good bytes are delivered first, and
        // the next call meets the same place with n == 0.
        if (result == static_cast<std::size_t>(-1) && n == 0) {
            // EINVAL means the input stops inside a character. That is an error once the file has
            // ended; before that the next round reads on.
            if (errno == EINVAL && file_.problem() == InputProblem::NONE && !file_.is_open()) {
                problem_ = std::string("not valid ") + encoding_ + ": it ends inside a character";
            } else if (errno == EILSEQ) {
                // The count leaves out the two-byte mark and starts at 0, hence the 3: a bad first
                // character is at byte 3.
                problem_ = std::string("not valid ") + encoding_ + " at byte " +
                           std::to_string(consumed_ + in_at_ + 3);
            } else if (errno != EINVAL) {
                problem_ = std::strerror(errno);
            }
            if (!problem_.empty()) return false;
        }
        return true;
    }

    InputFile file_;
    // Declared after file_, from which the constructor sets it, as members are initialised in
    // order of declaration.
    bool opened_;
    bool started_ = false;
    std::string ahead_;
    std::size_t ahead_at_ = 0;
    const char* encoding_ = "UTF-8";
    iconv_t convert_ = reinterpret_cast<iconv_t>(-1);
    std::string in_;
    std::size_t in_at_ = 0, consumed_ = 0;
    std::vector<char> out_;
    std::string problem_;
};

TextInput::TextInput(const std::string& path, std::size_t size_limit)
    : std::istream(nullptr), buffer_(new Buffer(path, size_limit)) {
    // The istream base is built before buffer_ exists, so it starts with no buffer, which sets
    // badbit. rdbuf puts the buffer in and clears that state.
    rdbuf(buffer_.get());
}

// Defined here because unique_ptr needs the complete Buffer to delete it.
TextInput::~TextInput() = default;

bool TextInput::is_open() const {
    return buffer_->is_open();
}
bool TextInput::missing() const {
    return buffer_->missing();
}
std::string TextInput::problem() const {
    return buffer_->problem();
}
const char* TextInput::encoding() const {
    return buffer_->encoding();
}
