// Shared by the tests: temporary folders, a window link that records what the library asked of
// the window, and small file helpers.
#pragma once

#include "ui/window_link.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

// Records every call; installed for the lifetime of the object.
class RecordingLink : public WindowLink {
  public:
    RecordingLink();
    ~RecordingLink() override;
    void board_view_redraw() override { ++redraws; }
    void reload_piece_images() override { ++reloads; }
    void show_attention(const std::string& message) override { messages.push_back(message); }

    int redraws = 0;
    int reloads = 0;
    std::vector<std::string> messages;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Makes the folder the working directory for the lifetime of the object.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::string& folder);
    ~WorkingDirectory();

  private:
    std::string previous_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// Runs the body in a forked child and returns its exit status, or 128 + the signal that ended it.
int run_in_child(const std::function<int()>& body);
// Gives up root in a child that must be refused what an ordinary user is refused.
void become_unprivileged();
// The names in a folder, "." and ".." left out, in the order the folder lists them.
std::vector<std::string> names_in(const std::string& folder);

// Puts DiagramState and the export choices back to the values they have when the program
// starts (start position).
void reset_diagram_state();

} // namespace test
