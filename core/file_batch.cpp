/*
 * Replaces a group of files through temporaries: add writes each one beside its target, and commit
 * flushes the file systems, then renames. The flush comes before the first rename, so that no
 * target name is given to data not yet on disk. The staged_ list holds the temporaries still to be
 * renamed or removed, and the destructor discards whatever is left in it.
 */
#include "core/file_batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the slash: "out/a.png" gives "out/", and a bare "a.png" gives an empty string.
std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        // A signal before any byte was written is no failure, so the write is tried again. A short
        // write moves the pointer on and loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileBatch::~FileBatch() {
    discard();
}

bool FileBatch::add(const std::string& target, const void* bytes, std::size_t size) {
    // Same folder as the target, because rename cannot cross file systems.
    std::string temporary = folder_of(target) + ".veziroza-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp makes the file private to its owner; give it the usual permissions instead.
    const mode_t mask = umask(0);
    umask(mask);
    // The mask can only be read by setting it, hence the two umask calls above. A mask of 022
    // gives 0644.
    const bool ok = fchmod(fd, 0666 & ~mask) == 0 &&
                    write_all(fd, static_cast<const char*>(bytes), size) && close(fd) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    staged_.push_back({target, std::move(temporary)});
    return true;
}

std::vector<std::string> FileBatch::commit() {
    std::vector<std::string> failed;
    if (staged_.empty()) return failed;
    // One flush for each file system holding the files (one in all but odd cases); it reports
    // a failed write-back of any of them.
    bool flushed = true;
    std::vector<dev_t> devices;
    std::vector<std::string> folders;
    for (const Staged& s : staged_) {
        const std::string folder = folder_of(s.target);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        folders.push_back(folder);
        const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            flushed = false;
        } else if (std::find(devices.begin(), devices.end(), st.st_dev) == devices.end()) {
            devices.push_back(st.st_dev);
            // syncfs stands first so that it still runs for this device after an earlier failure.
            flushed = syncfs(fd) == 0 && flushed;
        }
        if (fd >= 0) close(fd);
    }
    for (const Staged& s : staged_) {
        // After a failed flush nothing is renamed: every temporary is removed and every target
        // reported. A failed rename costs only its own file.
        if (flushed && std::rename(s.temporary.c_str(), s.target.c_str()) == 0) continue;
        unlink(s.temporary.c_str());
        failed.push_back(s.target);
    }
    staged_.clear();
    return failed;
}

void FileBatch::discard() {
    for (const Staged& s : staged_) unlink(s.temporary.c_str());
    staged_.clear();
}
