// Prints the renderer's option table for the checks of its manual page and its completion: one
// line per spelling of an option, its name and the word of its value (none for a flag).
#include "cli/options.h"

#include <cstdio>

int main() {
    for (const OptionRow& row : option_table()) {
        if (row.kind != OptionRow::OPTION) continue;
        for (const std::string& name : {row.short_name, row.name})
            if (!name.empty()) std::printf("%s %s\n", name.c_str(), row.value.c_str());
    }
    return 0;
}
