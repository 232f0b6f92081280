// Any bytes as a game file read from disk: the text stream gives UTF-8 for UTF-16 with a mark,
// the bytes as they are otherwise (less a UTF-8 mark), or stops with a reason; the games read
// from it are the games of the text it gave.
#include "core/text_input.h"
#include "files/pgn.h"
#include "fuzz/support.h"

#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch_folder() + "/input.pgn";
    fuzz::write_bytes(path, data, size);
    std::string text;
    {
        TextInput in(path);
        fuzz::require(in.is_open(), "a regular file opens");
        text.assign(std::istreambuf_iterator<char>(in), {});
        const std::string encoding = in.encoding();
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        if (encoding == "UTF-8" && in.problem().empty()) {
            const bool marked = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
            fuzz::require(text == bytes.substr(marked ? 3 : 0), "UTF-8 passes unchanged");
        }
        if (encoding != "UTF-8")
            fuzz::require(text.size() <= (size / 2) * 3, "UTF-16 grows by at most a half");
    }
    TextInput again(path);
    std::istringstream from_text(text);
    PgnReader file_reader(again), text_reader(from_text);
    PgnGame a, b;
    while (file_reader.next(a)) {
        fuzz::require(text_reader.next(b), "the file and its text hold the same games");
        fuzz::require(a.tags == b.tags && a.moves == b.moves && a.error == b.error,
                      "the same game from the file and from its text");
    }
    fuzz::require(!text_reader.next(b), "no game more in the text");
    return 0;
}
