// The batch mode when the disk fills up in the middle of a document: what the user sees on
// the terminal, and what is left in the folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/child_process.h"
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

TEST(BatchFaults, a_disk_that_fills_up_mid_document_is_reported_and_the_other_files_print) {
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

TEST(BatchFaults, a_program_killed_mid_document_leaves_nothing_in_the_folder) {
    TempDir out, sources, config, logs;
    std::string longText;
    for (int i = 1; i <= 300000; ++i) longText += std::to_string(i) + "\n";
    const std::string big = sources.write("big.c", longText);
    const pid_t pid = startIn(out.path(), config.path(), {"--batch", big}, logs / "err");

    const bool writing = waitFor([&] { return writingInto(pid, out.path()); });
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(writing) << "the document was never started: " << logs.read("err");
    EXPECT_TRUE(filesIn(out.path()).empty()) << filesIn(out.path()).front();
}

}  // namespace
