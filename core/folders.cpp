/*
 * Makes a path's folders from the top down: each call recurses into the folder above before making
 * its own, and the first failure's message ends the work.
 */
#include "core/folders.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string make_folders(const std::string& folder, unsigned mode) {
    const std::string in_place =
        "cannot make the folder " + folder + ": a file of that name is there";
    struct stat st;
    if (folder.empty()) return "";
    // Any failure of stat goes on to mkdir, whose errno then gives the reason.
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : in_place;
    // The folder above, without the slashes between: "a/b//c/" is in "a/b".
    const std::string::size_type end = folder.find_last_not_of('/');
    // For "a/b//c/" end is 5, slash 4 and above 2.
    const std::string::size_type slash = end == std::string::npos ? end : folder.rfind('/', end);
    if (slash != std::string::npos) {
        const std::string::size_type above = folder.find_last_not_of('/', slash);
        // Only slashes before the name, as in "/a", leave no folder above to make.
        if (above != std::string::npos) {
            const std::string failure = make_folders(folder.substr(0, above + 1), mode);
            if (!failure.empty()) return failure;
        }
    }
    if (mkdir(folder.c_str(), static_cast<mode_t>(mode)) == 0) return "";
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    // Another process may have made it meanwhile.
    if (error == EEXIST) return is_folder(folder) ? "" : in_place;
    return "cannot make the folder " + folder + ": " + std::strerror(error);
}
