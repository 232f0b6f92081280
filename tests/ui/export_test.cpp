// File/Export and Edit/Copy Image driven in the editor: the "Export Diagram" window, the files
// it writes and the question before it replaces one, its choices in the preferences, and the
// picture on the real clipboard, read back with xclip.
#include "tests/ui/gui_support.h"

#include "ui/editor_state.h"
#include "export/vector/vector_files.h"
#include "files/preferences.h"
#include "ui/main_window.h"

#include <string>
#include <sys/stat.h>

namespace {

using gui::EditorTest;

const char* const FORMAT_LABELS[] = {"PNG (colour picture for screens and the web)",
                                     "SVG (vector drawing)", "PDF (vector page for print)"};

class Export : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        set_typical_position();
        mkdir(folder->output("").c_str(), 0777);
    }
    GtkWidget* open_dialog() {
        gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_e, GDK_CONTROL_MASK);
        gui::process_events();
        return gui::window_titled("Export Diagram");
    }
    GtkWidget* spin(GtkWidget* dialog, int i) {
        return gui::descendants(dialog, GTK_TYPE_SPIN_BUTTON).at(i);
    }
    // Opens the window, makes the choices and presses "Export".
    void export_as(int format, int pixels, int points, bool print, bool coordinates) {
        GtkWidget* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        gtk_toggle_button_set_active(
            GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, FORMAT_LABELS[format])), TRUE);
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin(dialog, 0)), pixels);
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin(dialog, 1)), points);
        gtk_toggle_button_set_active(
            GTK_TOGGLE_BUTTON(
                gui::button_labelled(dialog, print ? "Print: white squares, hatched dark squares"
                                                   : "Colours of the theme")),
            TRUE);
        gtk_toggle_button_set_active(
            GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, "Show Coordinates (a-h, 1-8)")),
            coordinates);
        gui::press("Export Diagram", "Export");
        EXPECT_EQ(gui::window_titled("Export Diagram"), nullptr);
    }
    Diagram shown(int coordinates) const {
        Diagram d = diagram;
        d.show_coordinates = coordinates;
        return d;
    }
};

TEST_F(Export, WindowOffersFormatSizeStyleAndCoordinates) {
    GtkWidget* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gtk_grab_get_current(), dialog);
    EXPECT_EQ(gui::label_texts(dialog),
              (std::vector<std::string>{
                  FORMAT_LABELS[0], FORMAT_LABELS[1], FORMAT_LABELS[2],
                  "PNG size (pixels):", "SVG and PDF size (points):", "Colours of the theme",
                  "Print: white squares, hatched dark squares", "Show Coordinates (a-h, 1-8)",
                  "File: diagram001.png", "Export", "Cancel"}));
    EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin(dialog, 0))), 800);
    EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin(dialog, 1))), 288);
    // The file name follows the format.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, FORMAT_LABELS[2])),
                                 TRUE);
    EXPECT_NE(gui::button_labelled(dialog, FORMAT_LABELS[2]), nullptr);
    std::vector<std::string> labels = gui::label_texts(dialog);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "File: diagram001.pdf"), labels.end());
    // Cancel writes nothing and keeps the choices as they were.
    gui::press("Export Diagram", "Cancel");
    EXPECT_TRUE(export_settings == ExportSettings{});
    EXPECT_FALSE(test::exists(folder->output("diagram001.pdf")));
}

TEST_F(Export, WritesEachFormatUnderTheLastSavedNameAndKeepsTheChoices) {
    diagram.diagram_name = "mine";
    export_as(0, 400, 288, true, true);
    EXPECT_TRUE(test::read_file(folder->output("mine.png")) ==
                png_bytes(shown(1), VectorStyle::PRINT, 400));
    // A size typed into the field, not entered, counts as well.
    GtkWidget* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    gtk_entry_set_text(GTK_ENTRY(spin(dialog, 1)), "144");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, FORMAT_LABELS[1])),
                                 TRUE);
    gtk_toggle_button_set_active(
        GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, "Colours of the theme")), TRUE);
    gtk_toggle_button_set_active(
        GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, "Show Coordinates (a-h, 1-8)")), FALSE);
    gui::press("Export Diagram", "Export");
    EXPECT_TRUE(test::read_file(folder->output("mine.svg")) ==
                svg_bytes(shown(0), VectorStyle::COLOUR, 144));
    export_as(2, 400, 500, true, false);
    EXPECT_TRUE(test::read_file(folder->output("mine.pdf")) ==
                pdf_bytes(shown(0), VectorStyle::PRINT, 500));
    // The last choices are in the preferences file and open the next window.
    EXPECT_NE(test::read_file("prefs.txt").find("PDF            <==EXPORT FORMAT"),
              std::string::npos);
    export_settings = ExportSettings{};
    load_preferences();
    EXPECT_TRUE(export_settings == (ExportSettings{2, 400, 500, VectorStyle::PRINT, 0}));
    dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(gtk_toggle_button_get_active(
        GTK_TOGGLE_BUTTON(gui::button_labelled(dialog, FORMAT_LABELS[2]))));
    EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin(dialog, 1))), 500);
    gui::press("Export Diagram", "Cancel");
}

TEST_F(Export, AsksBeforeReplacingAFile) {
    test::write_file(folder->output("diagram001.png"), "old");
    export_as(0, 100, 288, false, false);
    GtkWidget* question = gui::window_titled("Export File");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::label_texts(question),
              (std::vector<std::string>{"Overwrite diagram001.png?", "Okay", "Cancel"}));
    gui::press("Export File", "Cancel");
    EXPECT_EQ(test::read_file(folder->output("diagram001.png")), "old");
    export_as(0, 100, 288, false, false);
    gui::press("Export File", "Okay");
    EXPECT_TRUE(test::read_file(folder->output("diagram001.png")) ==
                png_bytes(shown(0), VectorStyle::COLOUR, 100));
}

TEST_F(Export, AFileThatCannotBeWrittenIsReportedAndWhatWasThereKept) {
    // A folder of the file's name: the question comes, and the file cannot replace it.
    const std::string target = folder->output("diagram001.svg");
    ASSERT_EQ(mkdir(target.c_str(), 0777), 0);
    test::write_file(target + "/inside", "kept");
    export_as(1, 800, 288, false, false);
    gui::press("Export File", "Okay");
    GtkWidget* attention = gui::window_titled("Attention");
    ASSERT_NE(attention, nullptr);
    bool named = false;
    for (const std::string& label : gui::label_texts(attention))
        named = named || label.find("ERROR: Couldnt create ../ChessPositions/diagram001.svg") == 0;
    EXPECT_TRUE(named);
    EXPECT_EQ(test::read_file(target + "/inside"), "kept");
    gui::press("Attention", "Dismiss");
}

TEST_F(Export, CopyImagePutsPngAndSvgOnTheClipboard) {
    export_settings.png_pixels = 240;
    export_settings.vector_points = 200;
    export_settings.style = VectorStyle::PRINT;
    export_settings.show_coordinates = 1;
    ASSERT_TRUE(gtk_accel_groups_activate(G_OBJECT(ui::main_window), GDK_c, GDK_CONTROL_MASK));
    gui::process_events();
    const std::string targets = gui::run_while_serving("xclip -selection clipboard -t TARGETS -o");
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/svg+xml"), std::string::npos) << targets;
    const std::string png = gui::run_while_serving("xclip -selection clipboard -t image/png -o");
    // At the export size in points, 300 dots an inch: 200 points are 833 pixels.
    EXPECT_TRUE(png == png_bytes(shown(1), VectorStyle::PRINT, 833, 200)) << png.size() << " bytes";
    const std::string svg =
        gui::run_while_serving("xclip -selection clipboard -t image/svg+xml -o");
    EXPECT_TRUE(svg == svg_bytes(shown(1), VectorStyle::PRINT, 200)) << svg.size() << " bytes";
    // The picture is the diagram as it was copied, not as it is later.
    clear_board();
    EXPECT_TRUE(gui::run_while_serving("xclip -selection clipboard -t image/png -o") == png);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "", 0);
    gui::process_events();
}

} // namespace
