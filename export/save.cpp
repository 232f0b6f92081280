/*
 * Turns file copies into message strings and gathers them, so that a save can go on past a failure
 * and report once at the end. Copies are written through OutputFile and count as made only when
 * its commit() succeeds. Filling an image set runs each needed copy through the same failure
 * record, whose count also decides whether the marker may be written. An empty string means
 * success throughout.
 */
#include "export/save.h"

#include "core/folders.h"
#include "core/output_file.h"
#include "export/outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// Its presence in the output's image folder means the image set is in place.
constexpr const char MARKER_IMAGE[] = "bbl.gif";
} // namespace

std::string save_name_problem(const std::string& entry_text) {
    const std::string name = entry_text.substr(0, entry_text.find('.'));
    if (name.find('/') != std::string::npos)
        return "A file name cannot hold \"/\": the files go into the output folder";
    return "";
}

bool file_exists(const std::string& path) {
    // F_OK asks only whether the path exists, so a folder or an unreadable file counts too.
    return access(path.c_str(), F_OK) == 0;
}

void make_folder(const std::string& path) {
    make_folders(path);
}

std::string copy_file(const std::string& source, const std::string& destination,
                      Messages messages) {
    const bool causes = messages == Messages::CAUSES;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        if (causes) return "cannot read " + source + ": " + std::strerror(errno);
        return "ERROR: File " + source + " not found";
    }
    OutputFile out(destination);
    int read_error = 0;
    // When the output did not open, nothing is read, read_error stays 0 and the outcome is left to
    // commit().
    if (out.is_open()) {
        char buffer[1000];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) out.write(buffer, n);
        // Taken before fclose, which may change errno; EIO stands in for 0 so that a read error is
        // never mistaken for none.
        if (std::ferror(in)) read_error = errno ? errno : EIO;
    }
    std::fclose(in);
    // A read error would leave a truncated copy; report it as a copy that could not be made.
    if (read_error) {
        if (causes) return "cannot read " + source + ": " + std::strerror(read_error);
        return couldnt_create_message(destination);
    }
    if (out.commit()) return "";
    if (causes) return "cannot write " + destination + ": " + std::strerror(out.error());
    return couldnt_create_message(destination);
}

void SaveFailures::note(const std::string& failure, bool image) {
    if (failure.empty()) return;
    // The first failure's kind is not recorded, since all_images only words the "more" part: a
    // failed page followed by two images still gives "2 more images".
    if (count++ == 0)
        first = failure;
    else
        all_images = all_images && image;
}

std::string SaveFailures::message() const {
    int more = count - 1;
    if (more <= 0) return first;
    std::string text = first;
    // A closing newline moves behind the count: "X\n" with two further images becomes "X (and 2
    // more images)\n".
    bool line_end = !text.empty() && text.back() == '\n';
    if (line_end) text.pop_back();
    const char* what = all_images ? " more image" : " more file";
    text += " (and " + std::to_string(more) + what + (more == 1 ? ")" : "s)");
    return line_end ? text + "\n" : text;
}

// The marker goes last, and only after every other image, so that its presence means the set
// is whole. Without it the whole set is copied; with it only the images that went missing.
void fill_image_set(const std::string& from_folder, const std::string& to_folder, Messages messages,
                    SaveFailures& failures) {
    if (messages == Messages::CAUSES && !is_folder(from_folder)) {
        if (!image_set_is_whole(to_folder))
            failures.note(
                "the image set " + from_folder + " is missing; " + to_folder + " not filled", true);
        return;
    }
    make_folder(to_folder);
    std::string marker = to_folder + separator + MARKER_IMAGE;
    bool whole_set = !file_exists(marker);
    // The caller's record may already hold failures; only those added by the loop below hold the
    // marker back.
    const int before = failures.count;
    for (const char* name : gif_image_names) {
        std::string destination = to_folder + separator + name;
        if (name == std::string(MARKER_IMAGE) || (!whole_set && file_exists(destination))) continue;
        failures.note(copy_file(from_folder + separator + name, destination, messages), true);
    }
    // A held-back marker counts as one more failed image, so two failed copies add three. Its text
    // never becomes the first message, as a failed copy was noted before it.
    if (whole_set && failures.count == before)
        failures.note(copy_file(from_folder + separator + MARKER_IMAGE, marker, messages), true);
    else if (whole_set)
        failures.note("the marker, held back", true);
}

SaveFailures fill_image_set(const std::string& from_folder, const std::string& to_folder,
                            Messages messages) {
    SaveFailures failures;
    fill_image_set(from_folder, to_folder, messages, failures);
    return failures;
}

bool image_set_is_whole(const std::string& folder) {
    // Looks for every name instead of relying on the marker, so an image deleted later is noticed.
    for (const char* name : gif_image_names)
        if (!file_exists(folder + separator + name)) return false;
    return true;
}

bool needs_image_set(const std::vector<const OutputFormat*>& formats) {
    for (const OutputFormat* format : formats)
        if (format->needs_image_set) return true;
    return false;
}
