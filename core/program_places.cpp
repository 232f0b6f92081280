/*
 * Works out the folders the program uses and joins paths onto them. places_for gathers the facts
 * from the file system and the environment and hands them to choose_places, which touches neither
 * and so can be run on made-up facts. The resulting ProgramPlaces then goes to data_path and
 * output_folder_of, which turn names into paths. Lookups that fail give an empty string or a
 * fallback rather than an error.
 */
#include "core/program_places.h"

#include "core/folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char INSTALLED_DATA[] = "/../share/veziroza";

// "/usr/bin/../share/veziroza" as "/usr/share/veziroza", so messages name a plain path.
std::string without_dot_dot(const std::string& folder, const std::string& below) {
    std::string::size_type slash = folder.rfind('/');
    // A last part of ".." or "." is not a folder name that can be cut off: cutting "/a/.." to "/a"
    // would name the child and not the parent. Such paths keep the plain join.
    if (slash == std::string::npos || folder.compare(slash, std::string::npos, "/..") == 0 ||
        folder.compare(slash, std::string::npos, "/.") == 0)
        return folder + below;
    // substr(3) drops the "/.." of below, paid for by the part cut from folder. "/bin" has its
    // slash at 0, so nothing is left before "/share/veziroza".
    return (slash == 0 ? std::string() : folder.substr(0, slash)) + below.substr(3);
}

} // namespace

ProgramPlaces choose_places(const std::string& program_folder, bool writable, bool images_beside,
                            bool installed_data, const std::string& home,
                            const std::string& config_home) {
    ProgramPlaces p;
    p.installed = !(writable && (images_beside || !installed_data));
    if (!p.installed) {
        p.data_folder = program_folder;
        p.preferences_file = program_folder + "/prefs.txt";
        p.output_base = program_folder + "/..";
        return p;
    }
    p.data_folder =
        installed_data ? without_dot_dot(program_folder, INSTALLED_DATA) : program_folder;
    p.preferences_file = config_home + "/veziroza/prefs.txt";
    p.output_base = home;
    return p;
}

ProgramPlaces places_for(const std::string& program_folder) {
    std::string home = home_folder();
    return choose_places(program_folder, access(program_folder.c_str(), W_OK) == 0,
                         is_folder(program_folder + "/gifs"),
                         is_folder(program_folder + INSTALLED_DATA + "/gifs"), home,
                         config_home(home));
}

std::string executable_folder(const char* argv0) {
    std::string exe;
    char buffer[4096];
    // readlink writes no terminating NUL, so the length n bounds the copy.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        exe.assign(buffer, static_cast<std::size_t>(n));
    else if (argv0)
        exe = argv0;
    std::string::size_type slash = exe.rfind('/');
    if (slash == std::string::npos) return std::string();
    // An executable directly in the root keeps "/", as cutting at 0 would give "", which means
    // unknown.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()))
        if (entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string config_home(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over, as it would move with the working directory.
    if (config && config[0] == '/') return config;
    return home + "/.config";
}

std::string current_folder() {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size())) return std::string();
    // Cuts the 4096-byte buffer at the NUL that getcwd wrote.
    return buffer.c_str();
}

std::string path_from(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty() || path[0] == '/') return path;
    return folder + "/" + path;
}

std::string data_path(const ProgramPlaces& places, const std::string& name) {
    return places.data_folder.empty() ? name : places.data_folder + "/" + name;
}

std::string output_folder_of(const ProgramPlaces& places, const std::string& folder) {
    if (!folder.empty() && folder[0] == '/') return folder;
    return places.output_base + "/" + folder;
}

bool make_private_folders(const std::string& path) {
    return make_folders(path, 0700).empty();
}
