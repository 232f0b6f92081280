// The one place where the options become a diagram, for a single run and for every position
// of a batch alike.
#pragma once

#include "cli/options.h"
#include "core/diagram.h"
#include "core/render_options.h"

#include <functional>
#include <string>

struct BuiltDiagram {
    Diagram diagram;
    int show_coordinates = 0;
    RenderOptions options; // what the writers are handed: coordinates, style and sizes
    std::string error;     // why the options' marks do not fit; empty when the diagram is built
};

// The diagram of the options: place puts what the source holds (the pieces, or a diagram
// file's whole document) on a diagram already turned as --flip asks; the options' theme, size,
// side to move, markers and arrows then go on top, at the view positions of its orientation.
BuiltDiagram build_diagram(const DiagramOptions& options,
                           const std::function<void(Diagram&)>& place);
