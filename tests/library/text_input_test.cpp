// Text files as the readers of games and lists take them: one stream of UTF-8 whatever the file
// holds, never a hang on a FIFO or a device, and an encoding it cannot read refused by name.
#include "core/text_input.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string utf16(const std::string& ascii, bool little) {
    std::string out;
    for (char c : ascii) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

TEST(TextInput, ReadsEveryEncodingItKnowsAsUtf8AndRefusesTheOthersByName) {
    const std::string text = "[White \"M\xC3\xBCller\"]\n1. e4 *\n";
    // The same text in UTF-16, its ü written out as the code unit 0x00FC.
    std::string le =
        utf16("[White \"M", true) + std::string("\xFC\x00", 2) + utf16("ller\"]\n1. e4 *\n", true);
    std::string be = utf16("[White \"M", false) + std::string("\x00\xFC", 2) +
                     utf16("ller\"]\n1. e4 *\n", false);
    const struct {
        const char* what;
        std::string bytes;
        std::string read; // what the stream gives
        std::string problem;
    } cases[] = {
        {"UTF-8", text, text, ""},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + text, text, ""},
        {"UTF-16LE with its mark", "\xFF\xFE" + le, text, ""},
        {"UTF-16BE with its mark", "\xFE\xFF" + be, text, ""},
        {"Latin-1 passes as bytes", "M\xFCller", "M\xFCller", ""},
        {"empty", "", "", ""},
        {"UTF-16LE without a mark", le, "",
         "UTF-16 (little-endian) without a byte-order mark, which is not supported: save it "
         "as UTF-8 or UTF-16 with a byte-order mark"},
        {"UTF-16BE without a mark", be, "",
         "UTF-16 (big-endian) without a byte-order mark, which is not supported: save it as "
         "UTF-8 or UTF-16 with a byte-order mark"},
        {"UTF-32LE with its mark", std::string("\xFF\xFE\0\0[\0\0\0", 8), "",
         "UTF-32, which is not supported: save it as UTF-8"},
        {"UTF-32BE without a mark", std::string("\0\0\0[\0\0\0E", 8), "",
         "UTF-32 (big-endian) without a byte-order mark, which is not supported: save it as "
         "UTF-8"},
        {"UTF-16 cut inside a character", "\xFF\xFE" + utf16("ab", true) + "c", "ab",
         "not valid UTF-16LE: it ends inside a character"},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE" + utf16("ab", true) + std::string("\x00\xDC", 2) + utf16("cd", true), "ab",
         "not valid UTF-16LE at byte 7"},
    };
    test::TempDir d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::write_file(d.file("f"), c.bytes);
        TextInput in(d.file("f"));
        EXPECT_TRUE(in.is_open());
        const std::string read{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(in.problem(), c.problem);
    }
}

TEST(TextInput, LongUtf16ConvertsAcrossItsBuffers) {
    // Characters of two and three bytes in UTF-8 falling across every chunk boundary.
    std::string text, bytes = "\xFF\xFE";
    for (int i = 0; i < 100000; ++i) {
        text += i % 3 ? "\xC3\xBC" : "\xE2\x80\x93";
        bytes += i % 3 ? std::string("\xFC\x00", 2) : std::string("\x13\x20", 2);
    }
    test::TempDir d;
    test::write_file(d.file("f"), bytes);
    TextInput in(d.file("f"));
    const std::string read{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(read.size(), text.size());
    EXPECT_TRUE(read == text);
    EXPECT_EQ(in.problem(), "");
}

TEST(TextInput, PassesLongUtf8WholeAcrossItsBuffers) {
    // Sizes about the file's read buffer and the stream's chunk, with and without the mark
    // that is read ahead; every byte value, so a byte lost or doubled shows.
    std::string pattern;
    for (int i = 0; i < 300007; ++i) pattern += static_cast<char>(i * 7 + i / 251);
    pattern[0] = 'a'; // not the start of a mark of its own
    test::TempDir d;
    for (const std::size_t size : {3, 4, 5, 4095, 4096, 4097, 65535, 65536, 65537, 300007}) {
        for (const bool marked : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (marked ? " with its mark" : ""));
            const std::string text = pattern.substr(0, size);
            test::write_file(d.file("f"), (marked ? "\xEF\xBB\xBF" : "") + text);
            TextInput in(d.file("f"));
            const std::string read{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(read.size(), text.size());
            EXPECT_TRUE(read == text);
            EXPECT_EQ(in.problem(), "");
        }
    }
}

TEST(TextInput, StopsAtItsLimitWithTheReason) {
    test::TempDir d;
    test::write_file(d.file("f"), std::string(100000, 'x'));
    TextInput exact(d.file("f"), 100000);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(exact), {}).size(), 100000u);
    EXPECT_EQ(exact.problem(), "");
    // Files under /proc report the size 0 and deliver more.
    TextInput grown("/proc/self/maps", 100);
    const std::string read{std::istreambuf_iterator<char>(grown), {}};
    EXPECT_LE(read.size(), 100u);
    EXPECT_EQ(grown.problem(), "larger than 100 bytes");
}

TEST(TextInput, RefusesWhatIsNotARegularFileAtOnce) {
    test::TempDir d;
    ASSERT_EQ(mkfifo(d.file("fifo").c_str(), 0644), 0); // no writer: a blocking open would hang
    ASSERT_EQ(symlink("/dev/zero", d.file("zero").c_str()), 0);
    ASSERT_EQ(mkdir(d.file("folder").c_str(), 0755), 0);
    const struct {
        const char* name;
        bool missing;
        const char* problem;
    } cases[] = {
        {"fifo", false, "not a regular file"},
        {"zero", false, "not a regular file"},
        {"folder", false, "a folder, not a file"},
        {"gone", true, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextInput in(d.file(c.name));
        EXPECT_FALSE(in.is_open());
        EXPECT_EQ(in.missing(), c.missing);
        EXPECT_EQ(in.get(), std::char_traits<char>::eof());
        EXPECT_EQ(in.problem(), c.problem);
    }
}

} // namespace
