// Any bytes as a game file of the batch: read in parts on several threads, from starts planned at
// any header line, it gives the positions and errors of one reading, numbered and in order alike.
#include "cli/batch_input.h"
#include "fuzz/support.h"

#include <cstdint>
#include <string>

namespace {

// Two positions count as the same only when every field compared here agrees. The halfmove clock
// and move number are compared beside the position's own ==, so a difference in either one fails
// whatever that == covers. The two list comparisons run only once the cheaper fields before them
// agree.
bool same(const BatchPosition& a, const BatchPosition& b) {
    auto same_arrows = [&] {
        // Equal sizes come first: the loop indexes both lists by a's count, and an extra arrow at
        // the end of b would otherwise go unseen.
        if (a.arrows.size() != b.arrows.size()) return false;
        for (std::size_t i = 0; i < a.arrows.size(); ++i)
            if (a.arrows[i].ply != b.arrows[i].ply || a.arrows[i].from != b.arrows[i].from ||
                a.arrows[i].to != b.arrows[i].to || a.arrows[i].colour != b.arrows[i].colour)
                return false;
        return true;
    };
    auto same_squares = [&] {
        if (a.squares.size() != b.squares.size()) return false;
        for (std::size_t i = 0; i < a.squares.size(); ++i)
            if (a.squares[i].ply != b.squares[i].ply ||
                a.squares[i].square != b.squares[i].square ||
                a.squares[i].colour != b.squares[i].colour)
                return false;
        return true;
    };
    return a.number == b.number && a.line == b.line && a.game == b.game &&
           a.position == b.position && a.position.halfmove_clock == b.position.halfmove_clock &&
           a.position.fullmove_number == b.position.fullmove_number &&
           a.side_known == b.side_known && same_arrows() && same_squares() && a.id == b.id &&
           a.comment == b.comment && a.solution == b.solution && a.caption == b.caption &&
           a.white == b.white && a.black == b.black && a.round == b.round && a.date == b.date &&
           a.ply == b.ply;
}

} // namespace

// The input is written to disk once and read twice from the same path, first with the default
// reading as the reference, then in parts. The two results are compared by index, so a lost,
// repeated or reordered entry fails just as a changed one does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch_folder() + "/input.pgn";
    fuzz::write_bytes(path, data, size);
    // The last argument of the parted reading runs from 1 to 61 and is never 0: an input of 200
    // bytes gives 1 + 17 = 18, one of 61 bytes gives 1.
    const BatchInput whole = read_batch_input(path, GameChoice{});
    // Parts of a byte or more: a start at nearly every header line.
    const BatchInput parted = read_batch_input(path, GameChoice{}, 3, 1 + size % 61);
    fuzz::require(parted.is_pgn == whole.is_pgn && parted.problem == whole.problem,
                  "the same kind of file, read as far");
    // A differing count aborts here, which keeps the index below inside both lists.
    fuzz::require(parted.positions.size() == whole.positions.size(), "as many positions");
    for (std::size_t i = 0; i < whole.positions.size(); ++i)
        fuzz::require(same(parted.positions[i], whole.positions[i]), "the same positions");
    fuzz::require(parted.errors.size() == whole.errors.size(), "as many errors");
    for (std::size_t i = 0; i < whole.errors.size(); ++i)
        fuzz::require(parted.errors[i].number == whole.errors[i].number &&
                          parted.errors[i].where == whole.errors[i].where &&
                          parted.errors[i].reason == whole.errors[i].reason,
                      "the same errors in the same order");
    return 0;
}
