/*
 * Prepares and cleans up what tests need around them: scoped objects change process-wide state or
 * create a folder, and their destructors end that. Setup failures throw, while cleanup failures
 * are only printed. Giving up root can't be undone, so it belongs in a forked child.
 */
#include "tests/support/test_support.h"

#include "ui/editor_state.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <dirent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace test {

RecordingLink::RecordingLink() {
    install_window_link(this);
}
RecordingLink::~RecordingLink() {
    // Leaves no link installed, whatever was there before, so two recorders must not overlap.
    install_window_link(nullptr);
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/veziroza-test-XXXXXX";
    // mkdtemp replaces the X's in place.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Permissions are restored first, since rm can't empty a folder that a test made read-only.
    std::string command = "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

WorkingDirectory::WorkingDirectory(const std::string& folder) {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) throw std::runtime_error("getcwd failed");
    previous_ = buffer;
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("chdir failed: " + folder);
}

WorkingDirectory::~WorkingDirectory() {
    if (chdir(previous_.c_str()) != 0)
        std::fprintf(stderr, "could not return to %s\n", previous_.c_str());
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int run_in_child(const std::function<int()>& body) {
    // Output still buffered here would be copied into the child and might appear twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) _exit(body());
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child killed by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void become_unprivileged() {
    // Groups go first, as they can't be changed after setuid; status 99 reports a failed drop.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(99);
}

void reset_diagram_state() {
    diagram = DiagramState{};
    export_settings = ExportSettings{};
    right_button_marks = false;
    // Must follow the assignment of a fresh DiagramState, which would discard the position.
    set_start_position();
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that can't be opened gives an empty list.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

} // namespace test
