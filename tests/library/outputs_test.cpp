// The table of outputs: what the save and the renderer write, and in which order.
#include "core/types.h"
#include "export/outputs.h"
#include "export/save.h"
#include "ui/editor_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Guards rows added later: one row per extension, every save choice writes rows a save can
// place, and the diagram file stays first.
TEST(Outputs, OneRowPerExtensionAndEverySaveChoiceHasItsPaths) {
    std::set<std::string> extensions;
    for (const OutputFormat& format : OUTPUT_FORMATS) {
        EXPECT_TRUE(extensions.insert(format.extension).second) << format.extension;
        EXPECT_NE(format.bytes, nullptr) << format.extension;
        EXPECT_EQ(output_format(format.extension), &format);
    }
    EXPECT_EQ(output_format("gif"), nullptr);
    EXPECT_STREQ(OUTPUT_FORMATS[0].extension, "zar");

    const struct {
        int save_format;
        std::vector<std::string> written;
    } cases[] = {
        {BMP, {"zar", "bmp"}}, {HTM, {"zar", "htm"}}, {BOTH, {"zar", "bmp", "htm"}}, {7, {"zar"}}};
    for (const auto& c : cases) {
        std::vector<std::string> written;
        for (const OutputFormat* format : save_formats(c.save_format)) {
            written.push_back(format->extension);
            EXPECT_NE(save_path(*format), nullptr) << format->extension;
        }
        EXPECT_EQ(written, c.written) << c.save_format;
    }
    EXPECT_TRUE(needs_image_set(save_formats(HTM)));
    EXPECT_FALSE(needs_image_set(save_formats(BMP)));
}

} // namespace
