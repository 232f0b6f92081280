#include "ui/editor_save.h"

#include "core/folders.h"
#include "ui/editor_state.h"
#include "ui/window_link.h"

namespace {

// What the save in progress could not do, shown as one message when it ends.
SaveFailures pending_save_failures;

void build_paths(const std::string& stem) {
    for (const OutputFormat& format : OUTPUT_FORMATS)
        if (std::string* path = save_path(format)) *path = stem + "." + format.extension;
}

// The image set when a web page is wanted, then the writers of save_format into their paths;
// what failed is shown as one message. Returns whether everything was written.
bool write_into(const std::string& folder, int show_coordinates) {
    // The image set comes with the outputs, so a save cancelled at its questions leaves none.
    if (needs_image_set(save_formats(diagram.save_format)))
        fill_image_set(data_path("gifs"), folder + separator + "gifs", Messages::EDITOR,
                       pending_save_failures);
    for (const OutputFormat* format : save_formats(diagram.save_format)) {
        const std::string* path = save_path(*format);
        if (path && !write_output(*format, *path, diagram,
                                  with_coordinates(RenderOptions{}, show_coordinates)))
            pending_save_failures.note(couldnt_create_message(*path), false);
    }
    const bool written = pending_save_failures.count == 0;
    report_save_failures();
    return written;
}

} // namespace

std::string output_folder_path() {
    return output_folder_of(diagram.output_folder);
}

void build_output_paths() {
    build_paths(output_folder_path() + separator + diagram.diagram_name);
}

void prepare_image_folder() {
    // Held with the save's other failures, to be shown with them as one message.
    fill_image_set(data_path("gifs"), output_folder_path() + separator + "gifs", Messages::EDITOR,
                   pending_save_failures);
}

void report_save_failures() {
    if (pending_save_failures.count > 0) show_attention(pending_save_failures.message());
    pending_save_failures = SaveFailures{};
}

bool save_diagram_in(const std::string& folder, const std::string& name, int show_coordinates) {
    pending_save_failures = SaveFailures{};
    make_folder(folder);
    build_paths(folder + separator + name);
    return write_into(folder, show_coordinates);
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
    pending_save_failures = SaveFailures{};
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
