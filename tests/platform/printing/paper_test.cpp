// The system's paper as libpaper names it, and a paper file libpaper would wait on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/printing/printer_records.h"
#include "support/deadline.h"
#include "support/temp_dir.h"

namespace {

TEST(SystemPaper, a_paper_file_that_is_no_regular_file_is_passed_over_without_waiting) {
    TempDir dir;
    ::unsetenv("PAPERSIZE");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    dir.write("letter", "letter\n");
    struct Case {
        const char* name;
        int paper;
    } cases[] = {
        {"letter", platform::kPaperLetter},
        // The C locale's paper, as without a file.
        {"fifo", platform::kPaperA4},
        {"folder", platform::kPaperA4},
    };
    Deadline deadline(20);
    for (const Case& c : cases) {
        ::setenv("PAPERCONF", (dir / c.name).c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::systemPaperSize(), c.paper) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        if (std::string(c.name) == "fifo") {
            EXPECT_NE(said.find(dir / "fifo" + ": is a FIFO, not a regular file; it is ignored\n"),
                      std::string::npos)
                << said;
        }
    }
    ::unsetenv("PAPERCONF");
}

}  // namespace
