// The window program end to end: started with files and automatic start on, it queues and
// prints them once its window is up, and names the arguments that matched nothing on stderr.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/batch_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

TEST(WindowProgram, prints_its_arguments_at_start_up_when_automatic_start_is_on) {
    TempDir work, config, logs;
    work.write("a.c", "int main()\n{\n}\n");
    config.write("quill.ini", "[Reamwise]\nAutoStart=1\n");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // inherited by the program: no display needed

    const pid_t pid = startReamwise(REAMWISE_BINARY, work.path(), config.path(),
                                    {"a.c", "none*.txt"}, logs / "out", logs / "err");
    ASSERT_GT(pid, 0);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(work / "a.c.pdf")) text = pdfText(work / "a.c.pdf");
        if (text.find("1: int main()") != std::string::npos &&
            logs.read("err").find("no file to queue") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGTERM);  // the window program runs until it is closed
    EXPECT_EQ(exitStatusOf(pid), 128 + SIGTERM) << "it ended on its own";

    EXPECT_NE(text.find("1: int main()"), std::string::npos) << text;
    EXPECT_NE(logs.read("err").find("reamwise: none*.txt: no file to queue\n"), std::string::npos)
        << logs.read("err");
}

}  // namespace
