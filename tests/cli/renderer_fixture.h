// The renderer driven as a user would: a program folder as the build lays it out, and runs of
// the real binary in a working folder with what they printed.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <functional>
#include <string>
#include <vector>

// Defined where the tests run under the address sanitizer, whose shadow memory no small address
// space limit holds.
#if defined(__SANITIZE_ADDRESS__)
#define VEZIROZA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEZIROZA_ADDRESS_SANITIZER 1
#endif
#endif

namespace test {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program with the arguments in the folder and waits for it; `prepare`, if given, runs
// in the child just before the program starts (a limit, a user of its own).
Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder, const std::function<void()>& prepare = nullptr);

// What a stand-in image of the program's image set holds.
std::string stand_in_image(int n);

// A program folder as the build lays it out: the renderer with a "gifs" folder of 61 stand-in
// images beside it, and a working folder to run in.
class RendererFolder : public ::testing::Test {
  protected:
    void SetUp() override;

    std::string program_folder() const { return temp.file("program"); }
    std::string program() const { return program_folder() + "/veziroza-render"; }
    std::string images() const { return program_folder() + "/gifs"; }
    std::string work() const { return temp.file("work"); }
    std::string in_work(const std::string& name) const { return work() + "/" + name; }

    Outcome render(const std::vector<std::string>& args) const {
        return run_program(program(), args, work());
    }

    TempDir temp;
};

} // namespace test
