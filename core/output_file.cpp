#include "core/output_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string couldnt_create_message(const std::string& path) {
    return "ERROR: Couldnt create " + path + " (disk full?)\n";
}

namespace {

constexpr int STALE_SECONDS = 60;
constexpr int MAX_LINKS_FOLLOWED = 40; // as the kernel's own limit for a path

std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The temporaries being written, so that a signal handler can remove them.
constexpr int MAX_TEMPORARIES = 16;
std::atomic<const char*> temporaries[MAX_TEMPORARIES];

extern "C" void remove_temporaries_and_end(int signal_number) {
    for (std::atomic<const char*>& slot : temporaries)
        if (const char* path = slot.load()) unlink(path);
    // SA_RESETHAND has put the default action back; it runs once this handler returns.
    raise(signal_number);
}

// Takes over SIGINT and SIGTERM where they still have their default action: a handler of the
// program's own, or an ignored signal, stays as it is.
void install_signal_cleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction current;
        if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction cleanup {};
        cleanup.sa_handler = remove_temporaries_and_end;
        cleanup.sa_flags = SA_RESETHAND;
        sigemptyset(&cleanup.sa_mask);
        sigaction(signal_number, &cleanup, nullptr);
    }
}

// Holds SIGINT and SIGTERM back while a temporary exists but is not yet registered.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

  private:
    sigset_t previous_;
};

bool is_our_temporary(const char* name) {
    std::size_t prefix = sizeof TEMPORARY_PREFIX - 1;
    return std::strncmp(name, TEMPORARY_PREFIX, prefix) == 0 && std::strlen(name) == prefix + 6;
}

// Follows the symlinks of a path to the name they end at, which need not exist yet. False when
// they go round in a loop.
bool follow_links(std::string& path) {
    for (int i = 0; i < MAX_LINKS_FOLLOWED; ++i) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char buffer[PATH_MAX];
        ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return true;
        std::string to(buffer, static_cast<std::size_t>(n));
        path = to[0] == '/' ? to : folder_of(path) + to;
    }
    errno = ELOOP;
    return false;
}

void sync_folder(const std::string& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A name for a temporary in the folder, not taken when it was chosen.
std::string unused_temporary_name(const std::string& folder) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long state = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    for (;;) {
        state = state * 6364136223846793005ull + 1442695040888963407ull +
                static_cast<unsigned long long>(now.tv_nsec) + static_cast<unsigned>(getpid());
        std::string name = folder + TEMPORARY_PREFIX;
        unsigned long long bits = state >> 16;
        for (int i = 0; i < 6; ++i, bits /= 62) name += letters[bits % 62];
        struct stat st;
        if (lstat(name.c_str(), &st) != 0) return name;
    }
}

// Gives the anonymous file open on fd the name path; fails when path exists.
bool link_anonymous(int fd, const std::string& path) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    // Without /proc mounted; the kernel may refuse this to a process without privileges.
    return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

} // namespace

namespace {

// Removes our temporaries in the folder whose last change is more than min_age seconds ago.
void remove_temporaries(const std::string& folder, std::time_t min_age) {
    const std::time_t now = std::time(nullptr);
    std::string base = folder.empty() ? "./" : folder;
    if (base.back() != '/') base += '/';
    DIR* d = opendir(base.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!is_our_temporary(e->d_name)) continue;
        std::string path = base + e->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= min_age)
            unlink(path.c_str());
    }
    closedir(d);
}

} // namespace

// A minute is long past any write of ours; younger ones may belong to a run still writing.
void sweep_stale_temporaries(const std::string& folder) {
    static std::map<std::string, std::time_t> last_sweep;
    std::time_t now = std::time(nullptr);
    auto last = last_sweep.find(folder);
    if (last != last_sweep.end() && now - last->second < STALE_SECONDS) return;
    last_sweep[folder] = now;
    remove_temporaries(folder, STALE_SECONDS + 1);
}

int claim_folder_and_sweep(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // The claim of a run ends with its last process, however it ends: a folder no run claims
    // holds only temporaries of runs that are over, however young.
    const bool alone = flock(fd, LOCK_EX | LOCK_NB) == 0;
    remove_temporaries(folder, alone ? 0 : STALE_SECONDS + 1);
    flock(fd, LOCK_SH);
    return fd;
}

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    struct stat st;
    bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        open_in_place(target_);
        return;
    }
    replaced_ = target_;
    if (!follow_links(replaced_)) {
        fail(errno);
        return;
    }
    // Opening the file for writing would be refused; so is replacing it.
    if (exists && faccessat(AT_FDCWD, replaced_.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(errno);
        return;
    }
    open_temporary(replaced_, exists ? &st : nullptr);
}

bool OutputFile::adopt(int fd) {
    stream_ = fdopen(fd, "wb");
    if (stream_) return true;
    fail(errno);
    close(fd);
    return false;
}

bool OutputFile::open_in_place(const std::string& path) {
    // Without O_NONBLOCK a FIFO that nobody reads would hang the open.
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return adopt(fd);
}

bool OutputFile::open_temporary(const std::string& path, const struct stat* old) {
    std::string folder = folder_of(path);
    mode_t mask = umask(0);
    umask(mask);
    // A file without a name until it is whole: nothing of it can be left behind, so no folder
    // has to be searched for leftovers. Some file systems cannot make one; those get a named
    // temporary, and leftovers of killed runs there are swept as it is made.
    int fd =
        open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666 & ~mask);
    if (fd >= 0) {
        anonymous_ = true;
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        sweep_stale_temporaries(folder);
        install_signal_cleanup();
        std::string pattern = folder + TEMPORARY_PREFIX + "XXXXXX";
        SignalsHeld held;
        fd = mkstemp(pattern.data());
        if (fd < 0) {
            fail(errno);
            return false;
        }
        temporary_ = pattern;
        hold_for_signals();
        // mkstemp creates the file private to its owner; give it the usual permissions instead.
        if (!old) fchmod(fd, 0666 & ~mask);
    } else {
        fail(errno);
        return false;
    }
    if (old) {
        // The owner first: changing it clears the set-id bits that the mode then puts back.
        // Only root may give a file away; a group of the user's own may still be kept.
        int kept = fchown(fd, old->st_uid, old->st_gid);
        if (kept != 0) kept = fchown(fd, uid_t(-1), old->st_gid);
        (void)kept;
        fchmod(fd, old->st_mode & 07777);
    }
    return adopt(fd);
}

void OutputFile::hold_for_signals() {
    for (int i = 0; i < MAX_TEMPORARIES && slot_ < 0; ++i) {
        const char* empty = nullptr;
        if (temporaries[i].compare_exchange_strong(empty, temporary_.c_str())) slot_ = i;
    }
}

void OutputFile::release_from_signals() {
    if (slot_ >= 0) temporaries[slot_].store(nullptr);
    slot_ = -1;
}

// The whole file gets a name: the target's itself when there is none yet, or else a temporary
// one for the rename, which exists only from here to the rename.
bool OutputFile::name_anonymous(int fd) {
    if (link_anonymous(fd, replaced_)) return true;
    if (errno != EEXIST) return false;
    install_signal_cleanup();
    SignalsHeld held;
    for (;;) {
        std::string name = unused_temporary_name(folder_of(replaced_));
        if (link_anonymous(fd, name)) {
            temporary_ = name;
            hold_for_signals();
            return true;
        }
        if (errno != EEXIST) return false;
    }
}

OutputFile::~OutputFile() {
    if (stream_) std::fclose(stream_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
    release_from_signals();
}

void OutputFile::fail(int error) {
    if (!failed_) error_ = error;
    failed_ = true;
}

void OutputFile::write(const void* bytes, std::size_t size) {
    if (!stream_ || failed_ || size == 0) return;
    if (size < BUFSIZ) {
        if (std::fwrite(bytes, 1, size, stream_) != size) fail(errno);
        return;
    }
    // A block larger than the stream's buffer goes out in one write(2), after what the buffer
    // holds, rather than as the buffer's multiples and then a remainder.
    if (std::fflush(stream_) != 0) return fail(errno);
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(fileno(stream_), at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail(written < 0 ? errno : EIO);
        at += written;
        size -= static_cast<std::size_t>(written);
    }
}

bool OutputFile::commit() {
    if (!stream_) {
        fail(error_ ? error_ : EBADF);
        return false;
    }
    bool in_place = temporary_.empty() && !anonymous_;
    int error = 0;
    bool ok = !failed_;
    if (ok && std::fflush(stream_) != 0) ok = false, error = errno;
    // A device or a pipe written in place has nothing to sync.
    if (ok && !in_place && fsync(fileno(stream_)) != 0) ok = false, error = errno;
    // The anonymous file is named through a descriptor of its own, as the stream's is closed.
    int named = -1;
    if (ok && anonymous_ && (named = dup(fileno(stream_))) < 0) ok = false, error = errno;
    if (std::fclose(stream_) != 0 && ok) ok = false, error = errno;
    stream_ = nullptr;
    if (ok && in_place) return true;
    if (named >= 0) {
        if (ok && !name_anonymous(named)) ok = false, error = errno;
        close(named);
        // Named as the target itself: nothing to rename.
        if (ok && temporary_.empty()) {
            sync_folder(folder_of(replaced_));
            return true;
        }
    }
    if (ok && std::rename(temporary_.c_str(), replaced_.c_str()) == 0) {
        release_from_signals();
        temporary_.clear();
        sync_folder(folder_of(replaced_));
        return true;
    }
    if (ok) error = errno;
    fail(error);
    return false;
}

bool write_file_whole(const std::string& path, const void* bytes, std::size_t size, int* error) {
    OutputFile out(path);
    out.write(bytes, size);
    bool ok = out.commit();
    if (error) *error = out.error();
    return ok;
}
