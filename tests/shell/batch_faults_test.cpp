// The batch mode when the disk fills up in the middle of a document: what the user sees on
// the terminal, and what is left in the folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/batch_program.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace {

// Starts reamwise with `arguments` in `folder`, its stderr going to `errFile`.
pid_t startIn(const std::string& folder, const std::string& config,
              const std::vector<std::string>& arguments, const std::string& errFile) {
    return startReamwise(REAMWISE_BINARY, folder, config, arguments, "/dev/null", errFile);
}

// Runs reamwise with `arguments` in `folder`; returns the exit status and keeps stderr.
int runIn(const std::string& folder, const std::string& config,
          const std::vector<std::string>& arguments, std::string& err) {
    TempDir logs;
    const int status = exitStatusOf(startIn(folder, config, arguments, logs / "err"));
    err = logs.read("err");
    return status;
}

TEST(BatchFaults, ADiskThatFillsUpMidDocumentIsReportedAndTheOtherFilesPrint) {
    // Room for short listings but not for a long one.
    TmpfsMount disk(128 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system is not permitted here";
    TempDir sources, config;
    std::string longText;
    for (int i = 1; i <= 30000; ++i) longText += "line " + std::to_string(i) + " of a long file\n";
    const std::string first = sources.write("first.c", "int main() {}\n");
    const std::string big = sources.write("big.c", longText);
    const std::string last = sources.write("last.c", "return 0;\n");
    const std::string settings = config.write("quill.ini", "[Reamwise]\nColumns=1\n");

    std::string err;
    EXPECT_EQ(runIn(disk.path(), config.path(), {"--batch", first, big, last}, err), 1) << err;

    EXPECT_EQ(err, "reamwise: " + first + ": 1 page printed to " + disk / "first.c.pdf\n" +
                       "reamwise: " + big + ": " + disk / "big.c.pdf: No space left on device\n" +
                       "reamwise: " + last + ": 1 page printed to " + disk / "last.c.pdf\n");
    EXPECT_EQ(filesIn(disk.path()), (std::vector<std::string>{"first.c.pdf", "last.c.pdf"}));
    EXPECT_EQ(config.read("quill.ini"), "[Reamwise]\nColumns=1\n");
    std::printf("what the user saw:\n%s", err.c_str());
}

// True when process `pid` has a file open in `folder`: the document it writes there.
bool writingInto(pid_t pid, const std::string& folder) {
    std::error_code ignored;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, ignored))
        if (std::filesystem::read_symlink(fd.path(), ignored).string().rfind(folder + "/", 0) == 0)
            return true;
    return false;
}

TEST(BatchFaults, AProgramKilledMidDocumentLeavesNothingInTheFolder) {
    TempDir out, sources, config, logs;
    std::string longText;
    for (int i = 1; i <= 300000; ++i) longText += std::to_string(i) + "\n";
    const std::string big = sources.write("big.c", longText);
    const pid_t pid = startIn(out.path(), config.path(), {"--batch", big}, logs / "err");

    bool writing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        writing = writingInto(pid, out.path());
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(writing) << "the document was never started: " << logs.read("err");
    EXPECT_TRUE(filesIn(out.path()).empty()) << filesIn(out.path()).front();
}

}  // namespace
