// The output formats, one row each: what a save and the renderer can write. A new format is a
// writer of its own and one row here.
#pragma once

#include "core/diagram.h"
#include "core/render_options.h"

#include <string>
#include <vector>

struct OutputFormat {
    const char* extension; // of the file; the renderer's option is "--" + extension
    const char* label;     // what the file is, for the renderer's help
    // The file's bytes; may use the picture canvas as scratch.
    std::string (*bytes)(const Diagram& diagram, const RenderOptions& options);
    bool needs_image_set; // refers to the image set in a "gifs" folder beside it
};

// In the order a save and the renderer write them; the diagram file comes first.
extern const std::vector<OutputFormat> OUTPUT_FORMATS;

// The row of the extension; nullptr when there is none.
const OutputFormat* output_format(const std::string& extension);

// Writes the format's bytes to path whole or not at all; false when the file could not be
// written, with its errno in *error when that is given. Reports nothing.
bool write_output(const OutputFormat& format, const std::string& path, const Diagram& diagram,
                  const RenderOptions& options, int* error = nullptr);

// The formats the save dialog's choice (BMP, HTM or BOTH) writes, in table order.
std::vector<const OutputFormat*> save_formats(int save_format);
