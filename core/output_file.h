// A file written whole or not at all: the bytes go to a temporary file in the target's folder,
// which replaces the target only once everything was written and closed. A failure leaves the
// old file as it was; it is recorded and returned, and the caller reports it.
//
// What the target is decides how it is replaced: a symlink is followed and the file it names
// is replaced; a target that is not a regular file (a device, a FIFO, standard output) is
// written in place; a file the user may not write is refused, as opening it would be; a
// replaced file keeps its mode and, where the process may set it, its owner. The folder is
// synced after the rename. Where the file system allows it the file has no name until it is
// whole, so nothing is left behind by a killed run; elsewhere a named temporary is removed when
// SIGINT or SIGTERM ends the process, and those a killed run left behind (older than a minute)
// are swept at the next write in that folder.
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
    // The errno of the first failure, 0 while there was none.
    int error() const { return error_; }

  private:
    void fail(int error);
    bool open_in_place(const std::string& path);
    // Writes through the open descriptor from now on.
    bool adopt(int fd);
    bool open_temporary(const std::string& path, const struct stat* old);
    bool name_anonymous(int fd);
    void hold_for_signals();
    void release_from_signals();
    std::string target_;
    std::string replaced_; // the file the rename replaces: the target with its symlinks followed
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool anonymous_ = false; // the file has no name yet
    int slot_ = -1;          // where the temporary is registered for removal on a signal
    bool failed_ = false;
    int error_ = 0;
};

// Writes the bytes to path whole or not at all; false when the file could not be made, with
// its errno in *error when that is given.
bool write_file_whole(const std::string& path, const void* bytes, std::size_t size,
                      int* error = nullptr);
inline bool write_file_whole(const std::string& path, const std::string& bytes,
                             int* error = nullptr) {
    return write_file_whole(path, bytes.data(), bytes.size(), error);
}

// "ERROR: Couldnt create <path> (disk full?)\n", the message of a file that could not be written.
std::string couldnt_create_message(const std::string& path);

// The prefix of our temporary files' names, followed by six characters.
constexpr const char TEMPORARY_PREFIX[] = ".veziroza-";

// Removes our temporaries older than a minute from the folder ("" the current one, else ending
// in a separator or not): those a killed run left. At most once a minute per folder.
void sweep_stale_temporaries(const std::string& folder);

// For a run that leaves named temporaries in a folder while it writes there (a batch): claims
// the folder, shared with other such runs, for as long as the returned descriptor is open in any
// process of the run, and removes the temporaries of ours there that no live run can own: all of
// them when no other run claims the folder, those older than a minute otherwise. -1 when the
// folder cannot be opened.
int claim_folder_and_sweep(const std::string& folder);
