// Making folders: the save's output folder, the image sets beside web pages, a batch's folders.
#pragma once

#include <string>

// Makes the folder and every missing folder above it, each with the permission bits of mode
// (less the umask). Empty when the folder is there afterwards, else a message naming the
// folder that could not be made and why, such as "cannot make the folder out/a: Permission
// denied" or "cannot make the folder out: a file of that name is there".
std::string make_folders(const std::string& folder, unsigned mode = 0777);

// Whether the path names a folder.
bool is_folder(const std::string& path);
