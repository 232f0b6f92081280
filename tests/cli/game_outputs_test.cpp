// The renderer's whole-game outputs driven as a user would: the animated GIF read back by
// gifsicle, the viewer page, and what the renderer says when the game cannot give them.
#include "tests/cli/renderer_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test::Outcome;

const char GAMES[] = "[White \"Anna\"]\n[Black \"Ben\"]\n[Result \"1-0\"]\n\n"
                     "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 {[%cal Ga6b5]} 4. Ba4 Nf6 1-0\n\n"
                     "[White \"Cleo\"]\n[Black \"Dan\"]\n[Result \"*\"]\n\n"
                     "1. d4 d5 2. c4 Qxc4 3. e3 *\n";

// What gifsicle says of a file, and its exit status.
Outcome gif_info(const std::string& path) {
    Outcome o;
    FILE* p = popen(("gifsicle --info '" + path + "' 2>&1").c_str(), "r");
    if (!p) return o;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) o.out.append(buffer, n);
    o.status = pclose(p);
    return o;
}

class GameOutputs : public test::RendererFolder {
  protected:
    void SetUp() override {
        test::RendererFolder::SetUp();
        test::write_file(in_work("games.pgn"), GAMES);
    }
};

TEST_F(GameOutputs, GifHasAFramePerPositionLoopsAndIsTheSameEachRun) {
    const struct {
        std::vector<std::string> args;
        std::string images; // as gifsicle counts them
        std::string size;
    } cases[] = {
        {{}, "9 images", "logical screen 480x552"},
        {{"--ply", "2", "--to-move", "3w", "--px", "200", "--no-names"},
         "4 images",
         "logical screen 200x200"},
        {{"--move", "2b", "--to-ply", "4", "--delay", "0.25"}, "1 image", "logical screen 480x552"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--pgn", "games.pgn", "--gif", "a.gif"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args.back());
        const Outcome first = render(args);
        ASSERT_EQ(first.status, 0) << first.err;
        const std::string bytes = test::read_file(in_work("a.gif"));
        ASSERT_EQ(render(args).status, 0);
        EXPECT_EQ(test::read_file(in_work("a.gif")), bytes);
        const Outcome info = gif_info(in_work("a.gif"));
        EXPECT_EQ(info.status, 0) << info.out;
        EXPECT_NE(info.out.find(c.images), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(c.size), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("loop forever"), std::string::npos) << info.out;
    }
    const Outcome slow = gif_info(in_work("a.gif"));
    EXPECT_NE(slow.out.find("delay 1.00s"), std::string::npos) << "one frame, held four delays";
}

TEST_F(GameOutputs, ViewerHoldsTheChosenGamesAndLoadsNothing) {
    ASSERT_EQ(render({"--pgn", "games.pgn", "--viewer", "all.html"}).status, 1)
        << "the second game breaks at 2... Qxc4";
    const std::string all = test::read_file(in_work("all.html"));
    EXPECT_NE(all.find("Anna \u2013 Ben"), std::string::npos);
    EXPECT_NE(all.find("Cleo \u2013 Dan"), std::string::npos);
    EXPECT_NE(all.find("#game=2&amp;ply=0"), std::string::npos);
    for (const char* outside : {"http:", "https:", "//", "src=", "@import", "url("})
        EXPECT_EQ(all.find(outside), std::string::npos) << outside;

    ASSERT_EQ(render({"--pgn", "games.pgn", "--game", "1", "--viewer", "one.html"}).status, 0);
    const std::string one = test::read_file(in_work("one.html"));
    EXPECT_EQ(one.find("Cleo"), std::string::npos);
    EXPECT_NE(one.find("href=\"#ply=7\""), std::string::npos);
    EXPECT_EQ(one.find("href=\"#game="), std::string::npos);
}

TEST_F(GameOutputs, WhatTheGameCannotGiveIsSaid) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
        bool written;
    } cases[] = {
        {{"--fen", "8/8/8/8/8/8/8/K1k5", "--gif", "a.gif"},
         2,
         "--gif shows a game: give --pgn FILE",
         false},
        {{"--start", "--viewer", "a.html"}, 2, "--viewer shows a game", false},
        {{"--pgn", "games.pgn", "--png", "a.png", "--delay", "2"}, 2, "--delay needs --gif", false},
        {{"--pgn", "games.pgn", "--gif", "a.gif", "--delay", "0"}, 2, "from 0.01 to 655.35", false},
        {{"--pgn", "games.pgn", "--gif", "a.gif", "--delay", "1.234"}, 2, "from 0.01", false},
        {{"--pgn", "games.pgn", "--gif", "a.gif", "--px", "3000"}, 2, "at most 2000", false},
        {{"--pgn", "games.pgn", "--gif", "a.gif", "--to-ply", "2", "--to-move", "3w"},
         2,
         "not both",
         false},
        {{"--batch", "games.pgn", "--gif", "a.gif"}, 2, "--batch names its files itself", false},
        {{"--pgn", "games.pgn", "--gif", "a.gif", "--ply", "5", "--to-ply", "3"},
         1,
         "the last position comes before the first",
         false},
        {{"--pgn", "games.pgn", "--gif", "a.gif", "--to-ply", "40"},
         1,
         "has only 8 half-moves",
         false},
        {{"--pgn", "games.pgn", "--game", "3", "--gif", "a.gif"}, 1, "there is no game 3", false},
        {{"--pgn", "missing.pgn", "--gif", "a.gif"}, 1, "missing.pgn missing", false},
        // A broken game gives the positions up to its last good move, and says where it broke.
        {{"--pgn", "games.pgn", "--game", "2", "--gif", "a.gif"},
         1,
         "move 2... Qxc4: not a legal move in this position; a.gif stops before it",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::remove(in_work("a.gif").c_str());
        const Outcome o = render(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(test::exists(in_work("a.gif")), c.written);
        EXPECT_FALSE(test::exists(in_work("a.png")));
        EXPECT_FALSE(test::exists(in_work("a.html")));
    }
    EXPECT_NE(gif_info(in_work("a.gif")).out.find("4 images"), std::string::npos)
        << "the start and three good half-moves";
}

} // namespace
