/*
 * Keeps the one diagram the editor works on, with its settings and paths, as shared globals, and
 * adapts functions that take and return values to them. Board commands compute a new document,
 * store it in the diagram and, except for the two that only replace the squares, repaint the
 * board. Preferences pass through one Preferences value in both directions. The three write
 * functions use the save paths, which start empty, so a save has to build those paths first.
 * Failures are shown to the user here instead of being returned.
 */
#include "ui/editor_state.h"

#include "core/output_file.h"
#include "export/picture/bmp.h"
#include "export/picture/picture.h"
#include "export/web_page.h"
#include "files/diagram_file.h"
#include "ui/window_link.h"

DiagramState diagram;
ExportSettings export_settings;
ProgramPlaces places;
std::string save_as_folder;
bool right_button_marks = false;
int board_size = 0;
std::string diagram_path, picture_path, web_page_path;

// The pointer leads to the global itself, so a save assigns its paths through it and later reads
// them back the same way. For "bmp" it is the address of picture_path. The nullptr for other
// extensions lets a loop over the whole format table skip them.
std::string* save_path(const OutputFormat& format) {
    const std::string extension = format.extension;
    if (extension == "zar") return &diagram_path;
    if (extension == "bmp") return &picture_path;
    if (extension == "htm") return &web_page_path;
    return nullptr;
}

namespace {

// The document's command applied to the editor's diagram; its settings around stay.
void apply(Diagram (*command)(Diagram)) {
    // The cast assigns only the Diagram base, so fields that DiagramState adds, such as
    // save_format and diagram_name, are not touched.
    static_cast<Diagram&>(diagram) = command(diagram);
}

} // namespace

void empty_all_squares() {
    static_cast<Diagram&>(diagram) = with_squares(diagram, Squares{});
}

void set_start_position() {
    static_cast<Diagram&>(diagram) = with_squares(diagram, start_squares());
}

void reset_to_start_position() {
    apply(start_position);
    board_view_redraw();
}

void clear_board() {
    apply(cleared_board);
    board_view_redraw();
}

void set_typical_position() {
    apply(typical_position);
    board_view_redraw();
}

void flip_board() {
    apply(flipped_view);
    board_view_redraw();
}

// Has to cover the same fields as apply_preferences. A field left out of either one would not
// survive being saved and loaded again.
Preferences current_preferences() {
    Preferences p;
    p.picture_size = diagram.picture_size;
    p.coordinates_mode = diagram.coordinates_mode;
    p.output_folder = diagram.output_folder;
    p.export_choices = export_settings;
    p.save_as_folder = save_as_folder;
    p.right_button_marks = right_button_marks;
    p.board_size = board_size;
    return p;
}

void apply_preferences(const Preferences& p) {
    diagram.picture_size = p.picture_size;
    diagram.coordinates_mode = p.coordinates_mode;
    diagram.output_folder = p.output_folder;
    export_settings = p.export_choices;
    save_as_folder = p.save_as_folder;
    right_button_marks = p.right_button_marks;
    board_size = p.board_size;
}

void load_preferences() {
    const PreferencesReading reading =
        read_preferences_file(places.preferences_file, current_preferences());
    // Applied whatever the outcome, and before it is examined: save_preferences below builds its
    // text from the globals, so they must already hold the values to be written.
    apply_preferences(reading.preferences);
    // Only a file that is not there gets the defaults; one that cannot be read may still hold
    // the user's settings.
    if (reading.missing)
        save_preferences();
    else if (!reading.ok)
        show_attention("ERROR: " + reading.error + "; the default preferences are used");
}

void save_preferences() {
    if (!write_file_whole(places.preferences_file, preferences_text(current_preferences())))
        show_attention(couldnt_create_message(places.preferences_file));
}

void write_diagram_file(int show_coordinates) {
    if (!write_diagram_file_to(diagram_path, diagram, show_coordinates))
        show_attention(couldnt_create_message(diagram_path));
}

void write_picture(int show_coordinates) {
    if (!write_picture_to(picture_path, diagram, show_coordinates))
        show_attention(couldnt_create_message(picture_path));
}

void write_web_page(int show_coordinates) {
    if (!write_web_page_to(web_page_path, diagram, show_coordinates))
        show_attention(couldnt_create_message(web_page_path));
}

void compose_picture(int show_coordinates) {
    // Calls the overload that takes a diagram, chosen by the argument count, so this is no
    // recursion. The wrappers for the resolution and the two folders work alike.
    compose_picture(diagram, show_coordinates);
}

std::uint32_t picture_resolution() {
    return picture_resolution(diagram.picture_size);
}

void fill_picture_header(std::uint8_t header[], int side) {
    fill_bmp_header(header, side, picture_resolution());
}

void read_diagram_file(const std::string& path) {
    DiagramFileOpening opening = open_diagram_file(diagram_file_name(path));
    switch (opening.outcome) {
    case DiagramFileOpening::NOT_A_FILE:
        show_attention(opening.message);
        return;
    case DiagramFileOpening::MISSING:
        // The diagram on screen may hold unsaved work: a name typed wrong must not lose it.
        show_attention(opening.message);
        return;
    case DiagramFileOpening::READ:
        // Reached only for a file that was read, which is how the other outcomes leave the diagram
        // unchanged.
        apply_diagram_reading(opening.reading, diagram);
        // Show the new theme's colours at once.
        if (opening.reading.settings_read == DIAGRAM_FILE_SETTING_COUNT) reload_piece_images();
        // Comes after any reload, so the repaint finds the piece images of the new theme.
        board_view_redraw();
        return;
    }
}

std::string data_path(const std::string& name) {
    return data_path(places, name);
}

std::string output_folder_of(const std::string& folder) {
    return output_folder_of(places, folder);
}
