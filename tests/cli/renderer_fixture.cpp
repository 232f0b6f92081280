#include "tests/cli/renderer_fixture.h"

#include "export/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder, const std::function<void()>& prepare) {
    test::TempDir capture;
    std::string out_path = capture.file("out"), err_path = capture.file("err");
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        // Comes after the redirection, so that prepare can close or replace descriptor 1 itself.
        if (prepare) prepare();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; 127 is also the status of a failed open or chdir above.
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Outcome run;
    // A run ended by a signal gives 128 plus its number: SIGKILL, 9, gives 137.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = test::read_file(out_path);
    run.err = test::read_file(err_path);
    return run;
}

std::string stand_in_image(int n) {
    return "stand-in image " + std::to_string(n) + "\n";
}

void RendererFolder::SetUp() {
    ASSERT_EQ(mkdir(program_folder().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(images().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(work().c_str(), 0755), 0);
    write_file(program(), read_file(VEZIROZA_BINARY_DIR "/cli/veziroza-render"));
    ASSERT_EQ(chmod(program().c_str(), 0755), 0);
    for (int n = 0; n < GIF_IMAGE_COUNT; ++n)
        write_file(images() + "/" + gif_image_names[n], stand_in_image(n));
    reset_diagram_state();
}

} // namespace test
