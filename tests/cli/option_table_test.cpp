// The renderer's option table: every option is taken where it applies and refused where it
// does not, with the message of its kind, and the help's list of the options a batch applies to
// every position is the table's.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// A value each option takes, and the arguments it needs beside it in a run of one diagram.
struct Sample {
    // Empty for an option that takes no value; the first test checks that this agrees with the
    // option's row.
    std::string value;
    // An entry that gives only a value keeps this default, a complete run of one diagram with a
    // source and an output: {"--ply", {"3"}} is tried as --pgn g.pgn --zar x.zar --ply 3.
    std::vector<std::string> single = {"--pgn", "g.pgn", "--zar", "x.zar"};
};

const std::map<std::string, Sample>& samples() {
    // For options that give the diagram themselves: only an output stands beside them, as the
    // default's --pgn would be a second source.
    const std::vector<std::string> no_source = {"--zar", "x.zar"};
    // Static, so every call returns the same map and an iterator from find() can be compared with
    // the end() of a later call.
    static const std::map<std::string, Sample> s = {
        {"--fen", {"8/8/8/8/8/8/8/8", no_source}},
        {"--pgn", {"g.pgn", no_source}},
        {"--game", {"2"}},
        {"--ply", {"3"}},
        {"--move", {"2b"}},
        {"--start", {"", no_source}},
        {"--typical", {"", no_source}},
        {"--empty", {"", no_source}},
        {"--fen-out", {""}},
        {"--gif", {"a.gif", {"--pgn", "g.pgn"}}},
        {"--viewer", {"a.html", {"--pgn", "g.pgn"}}},
        {"--to-ply", {"3", {"--pgn", "g.pgn", "--gif", "a.gif"}}},
        {"--to-move", {"2b", {"--pgn", "g.pgn", "--gif", "a.gif"}}},
        {"--delay", {"0.5", {"--pgn", "g.pgn", "--gif", "a.gif"}}},
        {"--no-names", {"", {"--pgn", "g.pgn", "--gif", "a.gif"}}},
        {"--book", {"b.pdf", {"--pgn", "g.pgn"}}},
        {"--columns", {"1", {"--pgn", "g.pgn", "--book", "b.pdf"}}},
        {"--diagram-width", {"0.5", {"--pgn", "g.pgn", "--book", "b.pdf"}}},
        {"--diagram-every", {"10", {"--pgn", "g.pgn", "--book", "b.pdf"}}},
        {"--notation", {"de", {"--pgn", "g.pgn", "--book", "b.pdf"}}},
        {"--contents", {"", {"--pgn", "g.pgn", "--book", "b.pdf"}}},
        {"--coords", {""}},
        {"--no-coords", {""}},
        {"--flip", {""}},
        {"--side", {"b"}},
        {"--theme", {"5"}},
        {"--size", {"large"}},
        {"--px", {"100"}},
        {"--pt", {"100"}},
        {"--style", {"print"}},
        {"--arrow", {"e2e4"}},
        {"--square", {"Gd4"}},
        {"--dot", {"d4"}},
        {"--cross", {"h8"}},
        {"--batch", {"b.epd"}},
        {"--formats", {"zar,bmp"}},
        {"--out-dir", {"out"}},
        {"--name", {"%i"}},
        {"--jobs", {"2"}},
        {"-j", {"2"}},
        {"--keep", {""}},
        {"--sheet", {"s.pdf"}},
        {"--paper", {"letter", {"--pgn", "g.pgn", "--book", "b.pdf"}}},
        {"--grid", {"3x4"}},
        {"--solutions", {""}},
        {"--help", {""}},
        {"--version", {""}},
    };
    return s;
}

// parse_options on the arguments: "" when they are taken, else the usage error's message.
std::string refusal_of(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"veziroza-render"};
    // All the words are in place before the loop below takes pointers into them; growing the
    // vector afterwards could leave argv dangling.
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    try {
        parse_options(static_cast<int>(argv.size()), argv.data());
        return "";
    } catch (const UsageError& e) {
        // A refusal without text must not come back as "", which the callers read as taken.
        return e.message.empty() ? "(an empty message)" : e.message;
    }
}

// Tries each spelling in two runs, one of a single diagram and one with --batch, and holds both
// results against the scope in the option's row.
TEST(OptionTable, EachOptionIsTakenWhereItAppliesAndRefusedElsewhere) {
    for (const OptionRow& row : option_table()) {
        if (row.kind != OptionRow::OPTION) continue;
        // The short spelling is looked up under its own name, so -j needs a sample beside that of
        // --jobs.
        for (const std::string& name : {row.name, row.short_name}) {
            if (name.empty()) continue;
            SCOPED_TRACE(name);
            // Two dashes and three letters make five characters: "--bmp" gives "bmp". Names of
            // another length give no extension.
            const std::string extension = name.size() == 5 ? name.substr(2) : "";
            auto found = samples().find(name);
            // The outputs of one diagram take a file of their extension, unless a sample says.
            const bool output = row.refusal == Refusal::OUTPUT && found == samples().end();
            // An option added to the table without a sample fails here by name, and the loop goes
            // on with the others.
            if (!output && found == samples().end()) {
                ADD_FAILURE() << "no sample value for " << name << " in this test";
                continue;
            }
            // An output without a sample, such as --bmp, is tried as --start --bmp x.bmp; it needs
            // no --zar because it is the run's output itself.
            const Sample sample = output ? Sample{"x." + extension, {"--start"}} : found->second;
            std::vector<std::string> option = {name};
            if (!row.value.empty()) option.push_back(sample.value);
            // Keeps table and samples in step: a value given for a plain switch would otherwise be
            // dropped unnoticed, and a missing one passed as an empty word.
            EXPECT_EQ(row.value.empty(), sample.value.empty());

            std::vector<std::string> single = sample.single;
            single.insert(single.end(), option.begin(), option.end());
            std::vector<std::string> batch = {"--batch", "b.epd"};
            batch.insert(batch.end(), option.begin(), option.end());
            const std::string in_single = refusal_of(single), in_batch = refusal_of(batch);
            switch (row.scope) {
            case Scope::ONE:
                EXPECT_EQ(in_single, "");
                // The wording differs with the kind of refusal, so only the mention of --batch is
                // checked here; the next test has exact texts.
                EXPECT_NE(in_batch.find("--batch"), std::string::npos) << in_batch;
                break;
            case Scope::BATCH:
                // Adding --batch to the single run makes it a batch, so "needs --batch" cannot be
                // its answer.
                if (name != "--batch") {
                    EXPECT_EQ(in_single, name + " needs --batch");
                }
                EXPECT_EQ(in_batch, "");
                break;
            case Scope::BOTH:
                EXPECT_EQ(in_single, "");
                EXPECT_EQ(in_batch, "");
                break;
            }
        }
    }
    // The short spelling with its number attached.
    EXPECT_EQ(refusal_of({"--batch", "b.epd", "-j3"}), "");
    // The message names the option without its attached number: -j, not -j3.
    EXPECT_EQ(refusal_of({"--start", "--zar", "x.zar", "-j3"}), "-j needs --batch");
}

TEST(OptionTable, TheFirstOptionGivenInTheWrongPlaceIsNamed) {
    EXPECT_EQ(refusal_of({"--start", "--zar", "x.zar", "--keep", "--out-dir", "o"}),
              "--keep needs --batch");
    // The same options in the other order: the one named follows the command line, not the table.
    EXPECT_EQ(refusal_of({"--start", "--zar", "x.zar", "--out-dir", "o", "--keep"}),
              "--out-dir needs --batch");
    // With --batch, the diagram is said first, then the outputs, --fen-out and --game.
    EXPECT_EQ(refusal_of({"--batch", "b.epd", "--game", "2", "--fen-out", "--bmp", "x", "--empty"}),
              "--batch takes its positions from its file: give no other diagram");
    // Without --empty the outputs are the first cause left, although --game and --fen-out stand
    // before --bmp on the command line.
    EXPECT_EQ(refusal_of({"--batch", "b.epd", "--game", "2", "--fen-out", "--bmp", "x"}),
              "--batch names its files itself: choose them with --formats, --out-dir and --name");
}

TEST(OptionTable, TheHelpNamesTheOptionsABatchAppliesToEveryPosition) {
    std::set<std::string> table;
    bool inside = false;
    for (const OptionRow& row : option_table()) {
        // Each heading sets the flag anew, so only rows between "Options:" and the next heading
        // count.
        if (row.kind == OptionRow::HEADING) inside = row.name == "Options:";
        // The first option of each help line: "--coords | --no-coords" is said as --coords.
        if (inside && row.kind == OptionRow::OPTION && row.scope == Scope::BOTH &&
            !row.help.empty())
            table.insert(row.name);
    }
    const std::string help = usage();
    const std::string head = "The options of one diagram (";
    const std::string::size_type start = help.find(head);
    ASSERT_NE(start, std::string::npos);
    // The list ends at the first closing parenthesis, so it can hold none itself.
    const std::string::size_type end = help.find(')', start);
    std::set<std::string> listed;
    std::string list = help.substr(start + head.size(), end - start - head.size());
    // The help may break the list over lines; with spaces instead, a name at a line's end stops
    // there too.
    std::replace(list.begin(), list.end(), '\n', ' ');
    for (std::string::size_type at = 0; (at = list.find("--", at)) != std::string::npos;) {
        // In "--coords, --flip" the first name runs from 0 to the comma at 8 and the search
        // resumes there, finding --flip at 10. The last name has no separator: stop is npos,
        // substr takes the rest and the next find ends the loop.
        const std::string::size_type stop = list.find_first_of(", ", at);
        listed.insert(list.substr(at, stop - at));
        at = stop;
    }
    EXPECT_EQ(listed, table);
}

} // namespace
