// The batch mode end to end: runs the built program on files in a scratch folder and reads
// back the PDF files it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/batch_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

// A four-line C program with a tab, so the listing has to expand the tab into spaces.
const std::string kSource = "int main()\n{\n\treturn 0;\n}\n";

// One scratch setting: a working folder, a profile folder, and the program's output.
class BatchTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string err;
    std::string out;

    // Starts reamwise with `arguments` in the working folder; no CUPS server answers.
    pid_t start(const std::vector<std::string>& arguments) {
        return startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments, logs / "out",
                             logs / "err");
    }

    // The exit status (128 + N for a signal), with stdout and stderr kept in `out` and `err`.
    int finish(pid_t pid) {
        // exitStatusOf is called with no time limit, unlike the other fixtures.
        const int status = exitStatusOf(pid);
        out = logs.read("out");
        err = logs.read("err");
        return status;
    }

    int run(const std::vector<std::string>& arguments) { return finish(start(arguments)); }

    // Sorted, so comparisons do not depend on the order the directory is listed in.
    std::vector<std::string> filesInWork() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(work.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BatchTest, prints_each_file_to_a_pdf_with_numbered_lines_and_the_heading) {
    // A short stamp on a wide page leaves room for the whole temporary path in the heading.
    config.write("quill.ini", "[Reamwise]\nTimeFormat=%Y\nLandscape=1\n");
    work.write("a.c", kSource);
    work.write("b.c", "only line\n");
    ASSERT_EQ(run({"--batch", "a.c", "b.c"}), 0) << err;

    const std::string a = pdfText(work / "a.c.pdf");
    EXPECT_NE(a.find(work / "a.c"), std::string::npos) << "the path: " << a;
    EXPECT_TRUE(std::regex_search(a, std::regex("Version dated .* Page +1"))) << a;
    // Line numbers are right-aligned behind spaces, and the tab before return shows up as a run of
    // spaces.
    EXPECT_TRUE(std::regex_search(a, std::regex(" 1: int main\\(\\)\n +2: \\{\n +3: +return 0;")))
        << a;
    EXPECT_NE(pdfText(work / "b.c.pdf").find("1: only line"), std::string::npos);
    EXPECT_NE(err.find(work / "a.c.pdf"), std::string::npos) << "says where it went: " << err;
}

// Exit status 1, yet a.c and b.c, one given before the bad names and one after, are both printed.
TEST_F(BatchTest, reports_files_that_cannot_be_printed_and_prints_the_rest) {
    work.write("a.c", kSource);
    work.write("b.c", kSource);
    std::filesystem::create_directory(work / "folder");
    EXPECT_EQ(run({"--batch", "a.c", "missing.c", "folder", "b.c"}), 1);
    EXPECT_NE(err.find("reamwise: missing.c: No such file or directory\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("reamwise: folder: Is a directory\n"), std::string::npos) << err;
    EXPECT_EQ(filesInWork(),
              (std::vector<std::string>{"a.c", "a.c.pdf", "b.c", "b.c.pdf", "folder"}));
}

// Help and version exit with 0; an unknown option and a run with no files exit with 2.
TEST_F(BatchTest, answers_help_version_and_usage_errors) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.find("--batch"), std::string::npos) << out;
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out, "reamwise 1.1\n") << "the version the About box states";
    EXPECT_EQ(run({"--batch", "--frobnicate"}), 2);
    EXPECT_NE(err.find("--frobnicate"), std::string::npos) << err;
    EXPECT_EQ(run({"--batch"}), 2);
    EXPECT_NE(err.find("no files to print"), std::string::npos) << err;

    work.write("a.c", kSource);
    // An empty Device entry in win.ini leaves no default printer: status 2 and nothing written.
    config.write("win.ini", "[windows]\nDevice=\n");
    EXPECT_EQ(run({"--batch", "a.c"}), 2) << "an empty Device entry means no printer";
    EXPECT_NE(err.find("no default printer"), std::string::npos) << err;
    EXPECT_EQ(filesInWork(), std::vector<std::string>{"a.c"});
}

TEST_F(BatchTest, without_a_display_the_window_says_so_and_the_batch_mode_still_prints) {
    // The children inherit a session with no display at all.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"}) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        ::unsetenv(name);
    }
    work.write("a.c", kSource);
    const int window = run({"a.c"});
    const std::string windowErr = err;
    ::setenv("DISPLAY", ":4711", 1);  // a display nobody serves
    const int deadDisplay = run({"a.c"});
    const std::string deadDisplayErr = err;
    // The batch run still has DISPLAY set to that display and must print all the same.
    const int batch = run({"--batch", "a.c"});
    ::unsetenv("DISPLAY");
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);

    EXPECT_EQ(window, 1);
    EXPECT_EQ(windowErr,
              "reamwise: no display could be opened (DISPLAY is not set); --batch prints "
              "without one\n");
    EXPECT_EQ(deadDisplay, 1);
    EXPECT_EQ(deadDisplayErr,
              "reamwise: no display could be opened (cannot connect to X display ':4711'); "
              "--batch prints without one\n");
    EXPECT_EQ(batch, 0) << err;
    EXPECT_EQ(filesInWork(), (std::vector<std::string>{"a.c", "a.c.pdf"}));
}

TEST_F(BatchTest, follows_the_stored_settings) {
    std::string text;
    // 200 lines L1001 to L1200, enough to fill several columns of a page.
    for (int i = 1; i <= 200; ++i) text += "L" + std::to_string(1000 + i) + "\n";
    work.write("cols.txt", text);
    config.write("quill.ini", "[Reamwise]\nColumns=3\nLineNumbers=0\n");
    ASSERT_EQ(run({"--batch", "cols.txt"}), 0) << err;

    const std::string pdf = pdfText(work / "cols.txt.pdf");
    // The line starting L1001 holds exactly two more entries after it, and none carries a line
    // number.
    EXPECT_TRUE(std::regex_search(pdf, std::regex("\nL1001 +L1\\d\\d\\d +L1\\d\\d\\d *\n"))) << pdf;
    EXPECT_FALSE(std::regex_search(pdf, std::regex("L1\\d\\d\\d +L1\\d\\d\\d +L1\\d\\d\\d +L1")))
        << "three columns, not more";
    EXPECT_EQ(pdf.find(": L1001"), std::string::npos) << "no line numbers";
}

TEST_F(BatchTest, names_keep_their_capitals_in_the_heading_the_title_and_the_output_file) {
    config.write("quill.ini", "[Reamwise]\nTimeFormat=%Y\nLandscape=1\n");
    work.write("Makefile", "all:\n");
    work.write("Src/Io.h", "int io;\n");
    ASSERT_EQ(run({"--batch", "Makefile", "Src/Io.h"}), 0) << err;
    for (const auto& [name, pdf] : {std::pair<std::string, std::string>{"Makefile", "Makefile.pdf"},
                                    {"Src/Io.h", "Io.h.pdf"}}) {
        const std::string text = pdfText(work / pdf);
        EXPECT_NE(text.find(work / name), std::string::npos) << "the heading: " << text;
        // The PDF's Title holds only the last component of the name.
        EXPECT_EQ(pdfInfo(work / pdf, "Title"), std::filesystem::path(name).filename().string());
        EXPECT_NE(err.find(work / pdf), std::string::npos) << err;
    }
}

TEST_F(BatchTest, the_stored_landscape_turns_the_page) {
    work.write("a.c", kSource);
    config.write("quill.ini", "[Reamwise]\nLandscape=1\n");
    ASSERT_EQ(run({"--batch", "a.c"}), 0) << err;
    const std::string info = commandOutput("pdfinfo '" + (work / "a.c.pdf") + "'");
    std::smatch size;
    ASSERT_TRUE(std::regex_search(info, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+)")))
        << info;
    // pdfinfo gives the page size as width x height; landscape means the first is larger.
    EXPECT_GT(std::stod(size[1]), std::stod(size[2])) << info;
}

TEST_F(BatchTest, interrupt_cancels_the_document_and_leaves_nothing_behind) {
    std::string text;
    for (int i = 0; i < 300000; ++i) text += std::to_string(100000 + i) + "\n";
    work.write("long.c", text);
    const pid_t pid = start({"--batch", "long.c"});

    // Wait until the document is being written (a file open in the folder that is not the
    // listed one: it has no name until it is delivered), then interrupt.
    auto writingDocument = [&] {
        std::error_code ignored;
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds, ignored)) {
            const std::string target = std::filesystem::read_symlink(fd.path(), ignored).string();
            if (target.rfind(work.path() + "/", 0) == 0 && target != work / "long.c") return true;
        }
        return false;
    };
    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        seen = writingDocument();
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGINT);
    ASSERT_TRUE(seen) << "the temporary document never appeared";

    // 130 is 128 + SIGINT (2): the run ends by the signal and leaves nothing but long.c.
    EXPECT_EQ(finish(pid), 130) << err;
    EXPECT_EQ(filesInWork(), std::vector<std::string>{"long.c"});
}

}  // namespace
