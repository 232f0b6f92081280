#include "core/output_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string couldnt_create_message(const std::string& path) {
    return "ERROR: Couldnt create " + path + " (disk full?)\n";
}

namespace {
std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    std::string pattern = folder_of(target_) + ".veziroza-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        fail();
        return;
    }
    // mkstemp creates the file private to its owner; give it the usual permissions instead.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        close(fd);
        unlink(pattern.c_str());
        fail();
        return;
    }
    temporary_ = pattern;
}

OutputFile::~OutputFile() {
    if (stream_) std::fclose(stream_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

void OutputFile::fail() {
    failed_ = true;
}

void OutputFile::write(const void* bytes, std::size_t size) {
    if (!stream_ || failed_ || size == 0) return;
    if (std::fwrite(bytes, 1, size, stream_) != size) fail();
}

bool OutputFile::commit() {
    if (!stream_) {
        fail();
        return false;
    }
    bool ok = !failed_ && std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
    ok = (std::fclose(stream_) == 0) && ok;
    stream_ = nullptr;
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    fail();
    return false;
}

bool write_file_whole(const std::string& path, const void* bytes, std::size_t size) {
    OutputFile out(path);
    out.write(bytes, size);
    return out.commit();
}
