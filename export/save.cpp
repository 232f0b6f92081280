#include "export/save.h"

#include "core/diagram_state.h"
#include "core/folders.h"
#include "core/output_file.h"
#include "core/program_places.h"
#include "core/window_link.h"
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
    return access(path.c_str(), F_OK) == 0;
}

void make_folder(const std::string& path) {
    make_folders(path);
}

std::string output_folder_path() {
    return output_folder_of(diagram.output_folder);
}

void build_output_paths() {
    std::string stem = output_folder_path() + separator + diagram.diagram_name;
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (format.save_path) *format.save_path = stem + "." + format.extension;
}

namespace {

// Copies one file; returns what went wrong as its message, "" when the copy was made.
std::string copy_file_quietly(const std::string& source, const std::string& destination,
                              Messages messages) {
    const bool causes = messages == Messages::CAUSES;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        if (causes) return "cannot read " + source + ": " + std::strerror(errno);
        return "ERROR: File " + source + " not found";
    }
    OutputFile out(destination);
    int read_error = 0;
    if (out.is_open()) {
        char buffer[1000];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) out.write(buffer, n);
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

} // namespace

bool copy_file(const std::string& source, const std::string& destination) {
    std::string failure = copy_file_quietly(source, destination, Messages::EDITOR);
    if (!failure.empty()) show_attention(failure);
    return failure.empty();
}

namespace {

// What one save could not do, held so that the save shows it as one message.
struct Failures {
    std::string first;
    int count = 0;
    bool all_images = true;
    void note(const std::string& failure, bool image) {
        if (failure.empty()) return;
        if (count++ == 0)
            first = failure;
        else
            all_images = all_images && image;
    }
    // The first failure's message and how many more failed.
    std::string message() const {
        int more = count - 1;
        if (more == 0) return first;
        std::string text = first;
        bool line_end = !text.empty() && text.back() == '\n';
        if (line_end) text.pop_back();
        const char* what = all_images ? " more image" : " more file";
        text += " (and " + std::to_string(more) + what + (more == 1 ? ")" : "s)");
        return line_end ? text + "\n" : text;
    }
};

Failures pending_save_failures;

// The marker goes last, and only after every other image, so that its presence means the set
// is whole. Without it the whole set is copied; with it only the images that went missing.
void fill_image_set_into(const std::string& from_folder, const std::string& to_folder,
                         Messages messages, Failures& failures) {
    if (messages == Messages::CAUSES && !is_folder(from_folder)) {
        if (!image_set_is_whole(to_folder))
            failures.note(
                "the image set " + from_folder + " is missing; " + to_folder + " not filled", true);
        return;
    }
    make_folder(to_folder);
    std::string marker = to_folder + separator + MARKER_IMAGE;
    bool whole_set = !file_exists(marker);
    const int before = failures.count;
    for (const char* name : gif_image_names) {
        std::string destination = to_folder + separator + name;
        if (name == std::string(MARKER_IMAGE) || (!whole_set && file_exists(destination))) continue;
        failures.note(copy_file_quietly(from_folder + separator + name, destination, messages),
                      true);
    }
    if (whole_set && failures.count == before)
        failures.note(copy_file_quietly(from_folder + separator + MARKER_IMAGE, marker, messages),
                      true);
    else if (whole_set)
        failures.note("the marker, held back", true);
}

} // namespace

bool fill_image_set(const std::string& from_folder, const std::string& to_folder,
                    Messages messages) {
    Failures failures;
    fill_image_set_into(from_folder, to_folder, messages, failures);
    if (failures.count > 0) show_attention(failures.message());
    return failures.count == 0;
}

void report_save_failures() {
    if (pending_save_failures.count > 0) show_attention(pending_save_failures.message());
    pending_save_failures = Failures{};
}

bool image_set_is_whole(const std::string& folder) {
    for (const char* name : gif_image_names)
        if (!file_exists(folder + separator + name)) return false;
    return true;
}

void prepare_image_folder() {
    // Held with the save's other failures, to be shown with them as one message.
    fill_image_set_into(data_path("gifs"), output_folder_path() + separator + "gifs",
                        Messages::EDITOR, pending_save_failures);
}

namespace {

// The image set when a web page is wanted, then the writers of save_format into their paths;
// what failed is shown as one message. Returns whether everything was written.
bool write_into(const std::string& folder, int show_coordinates) {
    // The image set comes with the outputs, so a save cancelled at its questions leaves none.
    if (needs_image_set(save_formats(diagram.save_format)))
        fill_image_set_into(data_path("gifs"), folder + separator + "gifs", Messages::EDITOR,
                            pending_save_failures);
    for (const OutputFormat* format : save_formats(diagram.save_format))
        if (format->save_path && !write_output(*format, *format->save_path, diagram,
                                               with_coordinates(RenderOptions{}, show_coordinates)))
            pending_save_failures.note(couldnt_create_message(*format->save_path), false);
    const bool written = pending_save_failures.count == 0;
    report_save_failures();
    return written;
}

} // namespace

bool save_diagram_in(const std::string& folder, const std::string& name, int show_coordinates) {
    pending_save_failures = Failures{};
    make_folder(folder);
    const std::string stem = folder + separator + name;
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (format.save_path) *format.save_path = stem + "." + format.extension;
    return write_into(folder, show_coordinates);
}

bool needs_image_set(const std::vector<const OutputFormat*>& formats) {
    for (const OutputFormat* format : formats)
        if (format->needs_image_set) return true;
    return false;
}

void write_outputs_with(int show_coordinates) {
    write_into(output_folder_path(), show_coordinates);
}

void write_outputs() {
    write_outputs_with(diagram.show_coordinates);
}

SaveQuestions prepare_save(const std::string& entry_text) {
    std::string name = entry_text.substr(0, entry_text.find('.'));
    // An empty name would save hidden files called ".zar", ".bmp" and ".htm".
    if (name.empty()) {
        show_attention("ERROR: No file name given, nothing saved");
        return {};
    }
    if (!save_name_problem(name).empty()) {
        show_attention("ERROR: " + save_name_problem(name) + ", nothing saved");
        return {};
    }
    diagram.diagram_name = name;
    pending_save_failures = Failures{};
    make_folder(output_folder_path());
    build_output_paths();
    SaveQuestions questions;
    questions.ask_overwrite = file_exists(diagram_path);
    questions.ask_coordinates = diagram.coordinates_mode == ASK;
    if (!questions.any())
        write_outputs_with(diagram.coordinates_mode);
    else if (!questions.ask_coordinates)
        diagram.show_coordinates = diagram.coordinates_mode;
    return questions;
}
