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

// Two games chosen for their lengths. The first has 8 half-moves, so 9 positions counting the
// start. The second breaks at Black's second move, because the queen on d8 cannot reach c4, which
// leaves 3 good half-moves and 4 positions. The image counts, half-move limits and exit statuses
// expected below rest on these numbers, so a changed move here changes them too.
const char GAMES[] = "[White \"Anna\"]\n[Black \"Ben\"]\n[Result \"1-0\"]\n\n"
                     "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 {[%cal Ga6b5]} 4. Ba4 Nf6 1-0\n\n"
                     "[White \"Cleo\"]\n[Black \"Dan\"]\n[Result \"*\"]\n\n"
                     "1. d4 d5 2. c4 Qxc4 3. e3 *\n";

// What gifsicle says of a file, and its exit status.
Outcome gif_info(const std::string& path) {
    // The command runs through a shell with stderr folded into stdout, so a complaint from
    // gifsicle, or from the shell when gifsicle is not installed, lands in out and shows up in the
    // failure messages.
    Outcome o;
    FILE* p = popen(("gifsicle --info '" + path + "' 2>&1").c_str(), "r");
    if (!p) return o;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) o.out.append(buffer, n);
    // pclose returns a wait status rather than the bare exit code, so compare it with 0 only.
    o.status = pclose(p);
    return o;
}

class GameOutputs : public test::RendererFolder {
  protected:
    // gtest runs this before each test. The base set-up comes first because games.pgn is written
    // into the work folder, where the renderer then finds it by its bare name.
    void SetUp() override {
        test::RendererFolder::SetUp();
        test::write_file(in_work("games.pgn"), GAMES);
    }
};

TEST_F(GameOutputs, GifHasAFramePerPositionLoopsAndIsTheSameEachRun) {
    // Both ends of the range are included. With no options all 9 positions are drawn. From --ply 2
    // to --to-move 3w, which is half-move 5, gives positions 2, 3, 4 and 5, so 4 images. Move 2b
    // is half-move 4, so ending at --to-ply 4 leaves a single image. Without names the picture is
    // square; with them it is 72 pixels taller at the 480 width.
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
        // Read before the second run, which writes to the same a.gif.
        const std::string bytes = test::read_file(in_work("a.gif"));
        ASSERT_EQ(render(args).status, 0);
        EXPECT_EQ(test::read_file(in_work("a.gif")), bytes);
        const Outcome info = gif_info(in_work("a.gif"));
        EXPECT_EQ(info.status, 0) << info.out;
        EXPECT_NE(info.out.find(c.images), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(c.size), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("loop forever"), std::string::npos) << info.out;
    }
    // This reads the file left by the last case of the loop, so that case must stay last. Its
    // --delay is 0.25 and its only frame is also the final one, held four times as long: 4 x 0.25
    // = 1.00 seconds.
    const Outcome slow = gif_info(in_work("a.gif"));
    EXPECT_NE(slow.out.find("delay 1.00s"), std::string::npos) << "one frame, held four delays";
}

TEST_F(GameOutputs, ViewerHoldsTheChosenGamesAndLoadsNothing) {
    // Status 1 reports the broken game, yet the page is still written and holds both games.
    ASSERT_EQ(render({"--pgn", "games.pgn", "--viewer", "all.html"}).status, 1)
        << "the second game breaks at 2... Qxc4";
    const std::string all = test::read_file(in_work("all.html"));
    EXPECT_NE(all.find("Anna \u2013 Ben"), std::string::npos);
    EXPECT_NE(all.find("Cleo \u2013 Dan"), std::string::npos);
    EXPECT_NE(all.find("#game=2&amp;ply=0"), std::string::npos);
    // A bare "//" also catches addresses without a scheme, and it rules out line comments in any
    // script inside the page.
    for (const char* outside : {"http:", "https:", "//", "src=", "@import", "url("})
        EXPECT_EQ(all.find(outside), std::string::npos) << outside;

    // Choosing game 1 leaves the broken game out, so the run succeeds. With one game in the page,
    // its links carry only the half-move and no game number.
    ASSERT_EQ(render({"--pgn", "games.pgn", "--game", "1", "--viewer", "one.html"}).status, 0);
    const std::string one = test::read_file(in_work("one.html"));
    EXPECT_EQ(one.find("Cleo"), std::string::npos);
    EXPECT_NE(one.find("href=\"#ply=7\""), std::string::npos);
    EXPECT_EQ(one.find("href=\"#game="), std::string::npos);
}

TEST_F(GameOutputs, WhatTheGameCannotGiveIsSaid) {
    // Status 2 is for options that are refused in themselves or together; status 1 is for trouble
    // met in the file or the game, such as half-move 40 of a game with 8. The delay limits follow
    // the GIF format, which stores hundredths of a second in 16 bits: 65535 hundredths are 655.35
    // seconds, and 1.234 is no whole number of hundredths.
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
        // Without this, a GIF from an earlier case could pass for one written by this run.
        std::remove(in_work("a.gif").c_str());
        const Outcome o = render(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(test::exists(in_work("a.gif")), c.written);
        EXPECT_FALSE(test::exists(in_work("a.png")));
        EXPECT_FALSE(test::exists(in_work("a.html")));
    }
    // Relies on the broken game being the last case, since each case begins by deleting a.gif.
    EXPECT_NE(gif_info(in_work("a.gif")).out.find("4 images"), std::string::npos)
        << "the start and three good half-moves";
}

// A batch with --formats gif: one animation per game, named by the pattern as the positions'
// files are, each the same bytes as the single run's --gif of that game; a name met again gets
// "-2"; a broken game is animated up to its bad move and the run fails; --keep keeps one.
TEST_F(GameOutputs, BatchAnimatesEveryGameUnderTheNamesOfThePattern) {
    test::write_file(in_work("three.pgn"), std::string(GAMES) +
                                               "\n[White \"Anna\"]\n[Black \"Eve\"]\n"
                                               "[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n");
    // Shared by the batch and the single runs, because their files can match byte for byte only
    // when drawn with the same options.
    const std::vector<std::string> look = {"--px", "120", "--flip", "--delay", "0.5"};
    std::vector<std::string> args = {"--batch",   "three.pgn", "--formats", "gif,png",
                                     "--out-dir", "out",       "--name",    "%w/game"};
    args.insert(args.end(), look.begin(), look.end());
    const Outcome o = render(args);
    EXPECT_EQ(o.status, 1) << "the second game breaks at 2... Qxc4";
    EXPECT_NE(o.err.find("game 2, move 2... Qxc4"), std::string::npos) << o.err;
    // The third game has 4 half-moves, hence 5 images. Its White is Anna again, so %w/game gives
    // the first game's name a second time.
    const struct {
        const char* name;
        int game;
        const char* images;
        bool position; // a picture of the game's position too; a broken game gives none
    } files[] = {
        {"out/Anna/game", 1, "9 images", true},
        {"out/Cleo/game", 2, "4 images", false}, // the start and three good half-moves
        {"out/Anna/game-2", 3, "5 images", true},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(test::exists(in_work(std::string(f.name) + ".png")), f.position);
        std::vector<std::string> single = {"--pgn", "three.pgn", "--game", std::to_string(f.game),
                                           "--gif", "one.gif"};
        single.insert(single.end(), look.begin(), look.end());
        // The status is not checked because game 2 is broken, and a run that writes its GIF still
        // reports that.
        render(single);
        const std::string gif = test::read_file(in_work(std::string(f.name) + ".gif"));
        // Two empty strings would compare equal below, so the batch file must first be shown to
        // have content.
        EXPECT_FALSE(gif.empty());
        EXPECT_EQ(gif, test::read_file(in_work("one.gif")));
        const Outcome info = gif_info(in_work(std::string(f.name) + ".gif"));
        EXPECT_NE(info.out.find(f.images), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("delay 0.50s"), std::string::npos) << info.out;
    }

    // Resumed with --keep, the GIFs that are there stay as they are; a missing one is written.
    test::write_file(in_work("out/Anna/game-2.gif"), "kept");
    // Taken before the file is deleted, to be compared with the one the resumed run writes.
    const std::string first = test::read_file(in_work("out/Anna/game.gif"));
    std::remove(in_work("out/Anna/game.gif").c_str());
    std::vector<std::string> keep = {"--batch", "three.pgn", "--formats", "gif",   "--out-dir",
                                     "out",     "--name",    "%w/game",   "--keep"};
    // Only GIFs are asked for, so three files are in play: game 1's was deleted and is written,
    // the other two are kept. The third game must still be matched to game-2 although game.gif is
    // gone at the start, or the "kept" text would not survive.
    const Outcome kept = render(keep);
    EXPECT_NE(kept.err.find("1 file written, 2 kept"), std::string::npos) << kept.err;
    EXPECT_EQ(test::read_file(in_work("out/Anna/game-2.gif")), "kept");
    EXPECT_NE(test::read_file(in_work("out/Anna/game.gif")), first) << "without the look's options";
    EXPECT_NE(gif_info(in_work("out/Anna/game.gif")).out.find("9 images"), std::string::npos);
}

TEST_F(GameOutputs, BatchRefusesAnimationsItCannotMake) {
    test::write_file(in_work("list.epd"), "8/8/8/8/8/8/8/K1k5 w - - id \"one\";\n");
    // One bad part refuses the whole run: gif,png on a list of positions does not fall back to the
    // PNGs, and gif,mp4 does not go ahead with the GIFs. The --no-names case gives no --formats,
    // so the default formats must not count as asking for gif.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--batch", "list.epd", "--formats", "gif,png"},
         "--formats gif animates the games of a PGN file; list.epd is a list of positions"},
        {{"--batch", "games.pgn", "--formats", "png", "--delay", "2"},
         "--delay needs --formats gif with --batch"},
        {{"--batch", "games.pgn", "--no-names"}, "--no-names needs --formats gif with --batch"},
        {{"--batch", "games.pgn", "--formats", "gif", "--to-ply", "3"},
         "--to-ply ends one --gif; --batch animates whole games"},
        {{"--batch", "games.pgn", "--formats", "gif", "--px", "3000"}, "at most 2000 pixels"},
        {{"--batch", "games.pgn", "--formats", "gif,mp4"},
         "unknown format 'mp4' (formats: zar, bmp, htm, svg, pdf, png, gif)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        // Every case names the same output folder, and its absence afterwards shows that the
        // options were refused before the folder was even made.
        args.insert(args.end(), {"--out-dir", "refused"});
        const Outcome o = render(args);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_FALSE(test::exists(in_work("refused"))) << "nothing is written";
    }
}

} // namespace
