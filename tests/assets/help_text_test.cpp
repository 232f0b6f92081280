#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// The help window reads the text in pieces of at most 114 characters and stands at x = 536: a
// line of 114 characters would be followed by an empty piece for its line end, and a long line
// would run off a 1280-pixel screen, so lines keep well within both.
TEST(HelpText, EveryLineShowsAsOneLabelOnTheScreen) {
    std::string text = test::read_file(std::string(VEZIROZA_SOURCE_DIR) + "/assets/readme.txt");
    ASSERT_GT(text.size(), 1000u);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LE(line.size(), 100u) << "line " << count;
        EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << count;
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << count;
    }
    EXPECT_LE(count, 48) << "the window must fit on a 1024-pixel-high screen";
    for (const char* topic : {"Arrow", "Colors", "Flip Board", "Start Position", "Empty Board",
                              "Typical Position", "Preferences", "File/Open", "File/Save",
                              "File/Quit", "Help/About", "prefs.txt", "ChessPositions", "gifs"})
        EXPECT_NE(text.find(topic), std::string::npos) << topic;
}
