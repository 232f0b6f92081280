// The movetext a game viewer shows, kept by the PGN reader on request: moves of the main line
// and of its variations, comments, NAGs and brackets, in the order of the file.
#include "files/pgn.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Item by item as one line: "m" a move (with its ply or its depth), "c" a comment, "n" a NAG,
// "(" and ")" the brackets.
std::string items(const PgnGame& game) {
    std::string out;
    for (const MovetextItem& i : game.movetext) {
        if (!out.empty()) out += " ";
        switch (i.kind) {
        case MovetextItem::MOVE:
            out += i.depth ? i.text + "/v" + std::to_string(i.depth)
                           : i.text + "@" + std::to_string(i.ply);
            break;
        case MovetextItem::COMMENT:
            out += "{" + i.text + "}";
            break;
        case MovetextItem::NAG:
            out += i.text;
            break;
        case MovetextItem::VARIATION_START:
            out += "(";
            break;
        case MovetextItem::VARIATION_END:
            out += ")";
            break;
        }
    }
    return out;
}

PgnGame read_kept(const std::string& text, bool keep = true) {
    std::istringstream in(text);
    PgnReader reader(in);
    reader.keep_movetext(keep);
    PgnGame game;
    EXPECT_TRUE(reader.next(game));
    return game;
}

} // namespace

TEST(PgnMovetext, KeepsMovesCommentsNagsAndVariationsInOrder) {
    const PgnGame g = read_kept("[White \"A\"]\n\n{Start [%cal Ge2e4]} 1. e4 e5 2. Nf3!? Nc6 $14 "
                                "(2... d6 {Philidor} (2... Nf6 3. Nxe5) 3. d4) 3. Bb5 ; a line\n"
                                "a6 1-0\n");
    EXPECT_EQ(items(g), "{Start [%cal Ge2e4]} e4@1 e5@2 Nf3@3 !? Nc6@4 $14 ( d6/v1 {Philidor} ( "
                        "Nf6/v2 Nxe5/v2 ) d4/v1 ) Bb5@5 { a line} a6@6");
    // The main line and its arrows are read as without the movetext.
    const PgnGame plain = read_kept("[White \"A\"]\n\n{Start [%cal Ge2e4]} 1. e4 e5 2. Nf3!? Nc6 "
                                    "$14 (2... d6) 3. Bb5 a6 1-0\n",
                                    false);
    EXPECT_TRUE(plain.movetext.empty());
    EXPECT_EQ(plain.plies(), g.plies());
    EXPECT_EQ(plain.arrows.size(), g.arrows.size());
    // Items other than moves carry the plies played before them.
    EXPECT_EQ(g.movetext[0].ply, 0);
    EXPECT_EQ(g.movetext[4].ply, 3);
}

TEST(PgnMovetext, MovesAreWrittenAsSanAndABrokenLineEndsWithItsBadMove) {
    // The reader passes over the rest of a broken game without reading it.
    const PgnGame g = read_kept("1. e2e4 e7-e5?? 2. Ng1f3 Qe1 3. Nc3 *\n");
    EXPECT_EQ(items(g), "e4@1 e5@2 ?? Nf3@3 Qe1@-1");
    EXPECT_NE(g.error, "");
}

TEST(PgnMovetext, HoldsBoundedMemoryForHugeComments) {
    const std::string huge(PgnReader::MAX_COMMENT_BYTES * 3, 'x');
    const PgnGame g = read_kept("1. e4 {" + huge + "} e5 *\n");
    ASSERT_EQ(g.movetext.size(), 3u);
    EXPECT_EQ(g.movetext[1].text.size(), PgnReader::MAX_COMMENT_BYTES);
    EXPECT_EQ(g.plies(), 2);
    // Past the limit for a whole game the rest is left out and the game says so.
    std::string many = "1. e4 e5";
    for (std::size_t i = 0; i * PgnReader::MAX_COMMENT_BYTES < PgnReader::MAX_MOVETEXT_BYTES + 1;
         ++i)
        many += " {" + std::string(PgnReader::MAX_COMMENT_BYTES, 'y') + "}";
    const PgnGame cut = read_kept(many + " 2. Nf3 *\n");
    EXPECT_TRUE(cut.movetext_cut);
    EXPECT_EQ(cut.plies(), 3);
}
