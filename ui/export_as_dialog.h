// File/Export As...: one output of the diagram, any format of the outputs table, written where
// the toolkit's file chooser names it. The format is the name's extension, else the chooser's
// filter, whose extension is then added to the name.
// Everything here runs on the GUI thread inside toolkit signal handlers.
#pragma once

#include <string>

namespace ui {

void show_export_as_dialog();
// The folder the chooser opens in: the one of the last export of this run, else the output
// folder.
std::string export_as_folder();
// Forgets the folder of the last export, as a new run starts without one.
void forget_export_as_folder();

} // namespace ui
