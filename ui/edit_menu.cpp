// Edit: undo and redo, Copy FEN, Copy PGN, Paste Position and the "Set Up Position" window.
#include "ui/edit_menu.h"
#include "ui/main_window.h"
#include "ui/board_view.h"
#include "ui/board_editing.h"
#include "ui/dialogs.h"
#include "ui/import_dialog.h"

#include "ui/editor_state.h"
#include "core/history.h"
#include "files/diagram_position.h"
#include "files/position_fen.h"
#include "files/position_text.h"

#include <string>

namespace ui {

namespace {

// What undo restores: the diagram without the picture size and the coordinates flag, which
// the preferences and the save own.
Diagram document_now() {
    Diagram d = diagram;
    // With fixed values here, two documents that differ only in these fields count as the same, so
    // a new picture size makes no undo step.
    d.picture_size = MEDIUM;
    d.show_coordinates = 0;
    return d;
}

// Gets the document before and after each change from record_undo_step; undo and redo hand back
// the document to show through last_step.
History<Diagram> history;
Diagram last_step; // the document as the last step left it

// Copies field by field, because `d` comes from document_now and holds fixed values for the
// picture size and the coordinates flag; assigning it whole would overwrite the user's settings. A
// new field of Diagram that undo should restore must be added here too.
void show_document(const Diagram& d) {
    // Compared before the assignments below make the two indexes equal.
    const bool theme_changed = d.theme_index != diagram.theme_index;
    diagram.squares = d.squares;
    diagram.arrows = d.arrows;
    diagram.highlights = d.highlights;
    diagram.fen = d.fen;
    diagram.flipped = d.flipped;
    diagram.theme_index = d.theme_index;
    diagram.side_to_move = d.side_to_move;
    drop_arrow_start();
    if (theme_changed)
        reload_piece_images();
    else
        board_view_redraw(board_area);
}

// Puts a position on the board as one undoable step.
void replace_position(const chess::Position& p, Side side, const std::vector<PgnArrow>& arrows,
                      const std::vector<PgnSquare>& squares) {
    // Closes off any change not yet recorded as a step of its own, so that undoing the new
    // position does not take that change back too. The second call below records the position
    // itself.
    record_undo_step();
    put_position_on_diagram(diagram, p, side, arrows, squares);
    drop_arrow_start();
    board_view_redraw(board_area);
    record_undo_step();
}

// Runs once the clipboard's owner has answered; the text is null when there is none or it cannot
// be had as text.
void on_clipboard_text(GtkClipboard*, const gchar* text, gpointer) {
    if (!text) {
        show_attention("The clipboard holds no text to paste.");
        return;
    }
    take_position_text(text);
}

// The "Set Up Position" window's parts, alive while it is open.
struct SetUp {
    // The widgets belong to the window's tree; the struct only points at them, and deleting it
    // destroys none of them.
    GtkWidget* window;
    GtkWidget* entry;
    GtkWidget* error;
    GtkWidget* okay;
    GtkWidget* sides[3]; // in the order of SIDE_CHOICES
};

// The radio buttons, left to right.
constexpr Side SIDE_CHOICES[3] = {NO_SIDE, WHITE, BLACK};
constexpr const char* SIDE_LABELS[3] = {"Not shown", "White", "Black"};

// The index of a side in SIDE_CHOICES, so BLACK gives 2; a value not in the table falls back to 0,
// "Not shown".
int side_button(Side side) {
    for (int i = 0; i < 3; ++i)
        if (SIDE_CHOICES[i] == side) return i;
    return 0;
}

Side chosen_side(const SetUp& s) {
    for (int i = 0; i < 3; ++i)
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s.sides[i]))) return SIDE_CHOICES[i];
    return NO_SIDE;
}

void on_set_up_okay(GtkWidget*, gpointer data) {
    SetUp* s = static_cast<SetUp*>(data);
    const PositionReading reading = read_typed_position(gtk_entry_get_text(GTK_ENTRY(s->entry)));
    // Bad text leaves both the window and the diagram as they are.
    if (!reading.ok) return;
    // Taken from the radio buttons and not from the FEN: a side typed in the FEN has already moved
    // the buttons, and a later click on one of them wins.
    const Side side = chosen_side(*s);
    if (reading.position.squares == position_of_diagram(diagram).squares) {
        // The same pieces: only the side changes, and markers and arrows stay.
        record_undo_step();
        diagram.side_to_move = side;
        board_view_redraw(board_area);
        record_undo_step();
    } else {
        replace_position(reading.position, side, {}, {});
    }
    // This runs on_set_up_destroy, which frees `s`, so nothing may use `s` afterwards.
    gtk_widget_destroy(s->window);
}

// The one place that frees the struct. Okay, Cancel, Escape and the window manager's close all end
// in the window's destruction, so each of them comes through here.
void on_set_up_destroy(GtkWidget*, gpointer data) {
    delete static_cast<SetUp*>(data);
}

} // namespace

void take_position_text(const std::string& text) {
    // Several games: the one wanted is chosen in Import PGN rather than the first taken.
    if (!text_is_fen(text) && holds_several_games(text)) {
        show_import_window_for_text(text);
        return;
    }
    const TextPosition pasted = read_position_text(text);
    if (!pasted.ok) {
        show_attention(pasted.error);
        return;
    }
    // Text that gives no side shows none, whatever position.side holds.
    replace_position(pasted.position, pasted.side_given ? pasted.position.side : NO_SIDE,
                     pasted.arrows, pasted.squares);
}

// Both parts are needed: with an old last_step, the next record_undo_step would take the newly set
// diagram for a change and make it undoable.
void start_undo_history() {
    history.clear();
    last_step = document_now();
}

// Compares whole documents, so several edits since the last call become one step. last_step moves
// on to the present document, or the next step would contain this change again.
void record_undo_step() {
    const Diagram now = document_now();
    history.record(last_step, now);
    last_step = now;
}

// An unrecorded change becomes a step first and is then the one taken back. With nothing to undo
// the board stays, but a begun arrow is still given up.
void undo_change() {
    record_undo_step();
    if (history.undo(last_step))
        show_document(last_step);
    else
        drop_arrow_start();
}

void redo_change() {
    // As in undo_change, a pending change is recorded before show_document can overwrite it.
    record_undo_step();
    if (history.redo(last_step)) show_document(last_step);
}

void copy_fen() {
    const std::string fen = diagram_fen(diagram);
    // The clipboard takes its own copy, so the local string may go; -1 lets GTK measure the length
    // up to the terminating zero.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), fen.c_str(), -1);
}

void copy_pgn() {
    const std::string pgn = diagram_pgn(diagram);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pgn.c_str(), -1);
}

void paste_position() {
    // Returns without waiting for the text, so the board may still be unchanged after this call;
    // on_clipboard_text does the rest.
    gtk_clipboard_request_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), on_clipboard_text,
                               nullptr);
}

void on_set_up_fen_changed(GtkWidget* entry, gpointer data) {
    SetUp* s = static_cast<SetUp*>(data);
    const PositionReading reading = read_typed_position(gtk_entry_get_text(GTK_ENTRY(entry)));
    std::string message;
    // `at` counts from 0 and the message from 1: an error at index 4 reads "Character 5".
    if (!reading.ok) message = "Character " + std::to_string(reading.at + 1) + ": " + reading.error;
    gtk_label_set_text(GTK_LABEL(s->error), message.c_str());
    gtk_widget_set_sensitive(s->okay, reading.ok);
    // A FEN without a side leaves the user's choice of button alone.
    if (reading.ok && reading.side_given)
        gtk_toggle_button_set_active(
            GTK_TOGGLE_BUTTON(s->sides[side_button(reading.position.side)]), TRUE);
}

void show_set_up_position() {
    SetUp* s = new SetUp{};
    s->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_up_small_window(s->window, "Set Up Position", 200, 140);
    // From here the window's destruction frees `s`.
    g_signal_connect(s->window, "destroy", G_CALLBACK(on_set_up_destroy), s);
    gtk_container_set_border_width(GTK_CONTAINER(s->window), 8);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
    gtk_container_add(GTK_CONTAINER(s->window), vbox);

    GtkWidget* label = gtk_label_new("FEN:");
    gtk_misc_set_alignment(GTK_MISC(label), 0, 0.5);
    gtk_box_pack_start(GTK_BOX(vbox), label, FALSE, FALSE, 0);
    s->entry = gtk_entry_new();
    gtk_widget_set_size_request(s->entry, 460, -1);
    gtk_box_pack_start(GTK_BOX(vbox), s->entry, FALSE, FALSE, 0);
    s->error = gtk_label_new("");
    gtk_misc_set_alignment(GTK_MISC(s->error), 0, 0.5);
    GtkStyle* red = coloured_style(0xFFFF, 0, 0);
    set_style_recursively(s->error, red);
    gtk_box_pack_start(GTK_BOX(vbox), s->error, FALSE, FALSE, 0);

    GtkWidget* row = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Side to move:"), FALSE, FALSE, 0);
    // A null group makes the first button start a new one. The list is fetched again after each
    // button, since adding one changes its head.
    GSList* group = nullptr;
    for (int i = 0; i < 3; ++i) {
        s->sides[i] = gtk_radio_button_new_with_label(group, SIDE_LABELS[i]);
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(s->sides[i]));
        gtk_box_pack_start(GTK_BOX(row), s->sides[i], FALSE, FALSE, 0);
    }
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(s->sides[side_button(diagram.side_to_move)]),
                                 TRUE);

    gtk_box_pack_start(GTK_BOX(vbox), gtk_hseparator_new(), FALSE, TRUE, 0);
    GtkWidget* buttons = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(vbox), buttons, FALSE, TRUE, 0);
    s->okay = gtk_button_new_with_label("Okay");
    gtk_box_pack_start(GTK_BOX(buttons), s->okay, TRUE, TRUE, 0);
    g_signal_connect(s->okay, "clicked", G_CALLBACK(on_set_up_okay), s);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_box_pack_start(GTK_BOX(buttons), cancel, TRUE, TRUE, 0);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(gtk_widget_destroy), s->window);

    // The entry starts with the diagram's position; its side field is left out when none is
    // shown, so the radio buttons keep "Not shown".
    std::string fen = diagram_fen(diagram);
    // Cuts at the first space: "8/8/8/8/8/8/8/8 w - - 0 1" becomes "8/8/8/8/8/8/8/8".
    if (diagram.side_to_move == NO_SIDE) fen = fen.substr(0, fen.find(' '));
    // Connected before the text is set, so the starting FEN goes through the same check as typed
    // text. The handler uses the error label, "Okay" and the radio buttons, so all of them must
    // exist by now.
    g_signal_connect(s->entry, "changed", G_CALLBACK(on_set_up_fen_changed), s);
    gtk_entry_set_text(GTK_ENTRY(s->entry), fen.c_str());
    // Return in the entry does what "Okay" does, when the FEN is good.
    g_signal_connect_swapped(s->entry, "activate", G_CALLBACK(gtk_button_clicked), s->okay);
    gtk_widget_show_all(s->window);
    // Gives up the reference from coloured_style; the label holds its own.
    g_object_unref(red);
}

} // namespace ui
