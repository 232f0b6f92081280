// File/Save As...: the toolkit's file chooser for the folder and the name of a save.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <string>

namespace ui {

void show_save_as_dialog();
// The diagram file Save As proposes next: the one opened or saved last ("" for none).
void propose_for_save_as(const std::string& diagram_file);
const std::string& proposed_for_save_as();

} // namespace ui
