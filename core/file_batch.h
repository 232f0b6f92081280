// Many files written whole or not at all with one flush of the disk for all of them: each is
// written to a temporary file beside its target, then one sync of the file system makes them all
// durable, then each is renamed over its target. A file that failed leaves its target as it was;
// so does an interrupted batch, which removes its temporary files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FileBatch {
  public:
    FileBatch() = default;
    ~FileBatch(); // removes the temporary files not committed
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Writes the bytes to a temporary file for target; false when that could not be done.
    bool add(const std::string& target, const void* bytes, std::size_t size);
    bool add(const std::string& target, const std::string& bytes) {
        return add(target, bytes.data(), bytes.size());
    }
    std::size_t size() const { return staged_.size(); }
    // Flushes the file system once and renames every staged file over its target, in the order
    // added. Returns the targets that could not be replaced (all of them when the flush failed);
    // the batch is empty afterwards.
    std::vector<std::string> commit();
    // Removes the staged temporary files; their targets stay as they were.
    void discard();

  private:
    struct Staged {
        std::string target, temporary;
    };
    std::vector<Staged> staged_;
};
