// File/Export: the "Export Diagram" window, which writes the diagram as PNG, SVG or PDF, and
// Edit/Copy Image, which puts the same picture on the clipboard.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace ui {

void show_export_dialog();
// The file an export writes now: "<output folder>/<name>.<extension>", with the name of the
// last save ("diagram001" before any) and the extension of the chosen format.
std::string export_path();
// Writes the chosen format to export_path() whole; a failure is shown in the Attention box.
bool write_export();
// The diagram as PNG ("image/png") and SVG ("image/svg+xml") on the clipboard, at the export
// size and in the export style.
void copy_image();

} // namespace ui
