// What the batch mode says about names it cannot print, settings it cannot read and signals
// that end it: the system's own reason, on one line per name, whatever the name holds, and
// never a wait for a file that does not end. Every run is bounded in time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/batch_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

// Bound in seconds for each wait on a child and for each polling loop in this file.
constexpr int kSecondsPerRun = 60;

class BatchReportsTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string err;

    // Runs reamwise with `arguments` in the working folder, with its settings in `settings`
    // (`config` when empty): its exit status, or -1 when it had not ended in time; stderr is
    // kept in `err`.
    int run(const std::vector<std::string>& arguments, const std::string& settings = "") {
        // An empty settings argument stands for the fixture's config folder; stdout goes to a log
        // that this fixture never reads.
        const pid_t pid =
            startReamwise(REAMWISE_BINARY, work.path(), settings.empty() ? config.path() : settings,
                          arguments, logs / "out", logs / "err");
        const int status = exitStatusWithin(pid, kSecondsPerRun);
        err = logs.read("err");
        return status;
    }

    // A listening socket at `path` for the length of the test.
    void makeSocket(const std::string& path) {
        // Bound but never set listening: the name only has to exist as a socket for the program to
        // report its type. The descriptor stays open until the fixture is destroyed.
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(m_socket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // path.copy adds no terminator; the zeroed address together with a path shorter than
        // sun_path leaves the name terminated.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~BatchReportsTest() override {
        if (m_socket >= 0) ::close(m_socket);
    }

  private:
    // -1 until makeSocket succeeds, so the destructor closes only a socket that was made.
    int m_socket = -1;
};

// Splits on newlines; a final newline adds no empty entry and trailing text without one is kept,
// so "a\nb" and "a\nb\n" both give {"a", "b"}, and "" gives {}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

TEST_F(BatchReportsTest,
       each_name_that_cannot_be_printed_gets_the_systems_reason_and_no_sibling_is_printed) {
    work.write("a.c", "int a;\n");
    // docs.bak and pipe.txt start with the names of the unprintable docs and pipe; neither may be
    // printed in their place.
    work.write("docs.bak", "old\n");
    work.write("pipe.txt", "not asked for\n");
    std::filesystem::create_directory(work / "docs");
    ASSERT_EQ(::mkfifo((work / "pipe").c_str(), 0600), 0);
    makeSocket(work / "sock");
    // A link that points to itself makes every open fail with ELOOP.
    std::filesystem::create_symlink("loop", work / "loop");
    work.write("closed/inside.c", "int c;\n");
    ::chmod((work / "closed").c_str(), 0);
    const bool root = ::geteuid() == 0;
    // 5000 characters is longer than a single name may be on common Linux file systems, so the
    // system answers ENAMETOOLONG.
    const std::string longName(5000, 'x');

    struct Case {
        std::string argument;
        std::string report;
    };
    std::vector<Case> cases = {
        {"docs", "docs: Is a directory"},
        {"pipe", "pipe: is a FIFO, not a regular file"},
        {"sock", "sock: is a socket, not a regular file"},
        {"/dev/zero", "/dev/zero: is a character device, not a regular file"},
        {"loop", "loop: Too many levels of symbolic links"},
        {longName, longName + ": File name too long"},
        {"", "'': No such file or directory"},
        {"missing/*.c", "missing/*.c: No such file or directory"},
        {"*.none", "*.none: no file matches"},
    };
    if (!root) cases.push_back({"closed/inside.c", "closed/inside.c: Permission denied"});

    // Every bad name comes before a.c, and the expected stderr lists one report per name in
    // argument order, then the single success line with absolute paths.
    std::vector<std::string> arguments = {"--batch"};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        arguments.push_back(c.argument);
        expected.push_back("reamwise: " + c.report);
    }
    arguments.push_back("a.c");
    expected.push_back("reamwise: " + work / "a.c" + ": 1 page printed to " + work / "a.c.pdf");

    // Status 1, because some names failed even though a.c was printed.
    ASSERT_EQ(run(arguments), 1) << err;
    EXPECT_EQ(lines(err), expected);
    EXPECT_FALSE(std::filesystem::exists(work / "docs.bak.pdf"));
    EXPECT_FALSE(std::filesystem::exists(work / "pipe.txt.pdf"));
    ::chmod((work / "closed").c_str(), 0700);
}

TEST_F(BatchReportsTest, control_characters_in_names_are_quoted_and_cannot_forge_a_line) {
    // The name holds an escape sequence that clears a terminal screen; write returns the file's
    // absolute path, which is passed as the argument.
    const std::string printed = work.write("a\x1b[2Jb.c", "int a;\n");
    // The second name holds a newline followed by text shaped like a report line; quoting has to
    // keep it inside one line.
    ASSERT_EQ(run({"--batch", printed, "x\nreamwise: y.c: 1 page printed", "tab\there"}), 1) << err;
    // The names that match nothing are reported before anything is printed.
    EXPECT_EQ(lines(err),
              (std::vector<std::string>{
                  "reamwise: 'x'$'\\n''reamwise: y.c: 1 page printed': No such file or directory",
                  "reamwise: 'tab'$'\\t''here': No such file or directory",
                  "reamwise: '" + work.path() + "/a'$'\\033''[2Jb.c': 1 page printed to " +
                      work / "a_[2Jb.c.pdf",
              }));
    // No raw escape byte reaches stderr, only its quoted form; in the output file's name it is
    // replaced by an underscore.
    EXPECT_EQ(err.find('\x1b'), std::string::npos);
}

TEST_F(BatchReportsTest, settings_that_cannot_be_read_are_reported_once_and_the_defaults_used) {
    work.write("a.c", "int a;\n");
    struct Case {
        const char* file;
        bool fifo;  // else a folder
        const char* reason;
    } cases[] = {
        {"quill.ini", false, "Is a directory"},
        {"quill.ini", true, "is a FIFO, not a regular file"},
        {"win.ini", false, "Is a directory"},
        {"win.ini", true, "is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        // A fresh settings folder for each case, so only one unreadable file exists per run.
        TempDir settings;
        if (c.fifo)
            ASSERT_EQ(::mkfifo((settings / c.file).c_str(), 0600), 0);
        else
            std::filesystem::create_directory(settings / c.file);
        // The PDF from the previous case is removed so each run writes its own; removing a missing
        // file is not an error.
        std::filesystem::remove(work / "a.c.pdf");

        // Unreadable settings are not an error: status 0 and two lines, the warning first.
        ASSERT_EQ(run({"--batch", "a.c"}, settings.path()), 0) << c.file << ": " << err;
        EXPECT_EQ(lines(err),
                  (std::vector<std::string>{
                      "reamwise: " + settings / c.file + ": " + c.reason +
                          "; the defaults are used instead",
                      "reamwise: " + work / "a.c" + ": 1 page printed to " + work / "a.c.pdf",
                  }))
            << c.file;
    }
}

TEST_F(BatchReportsTest, too_many_columns_are_cut_so_the_text_prints_and_that_is_said_once) {
    config.write("quill.ini", "[Reamwise]\nColumns=60\n");
    work.write("a.c", "int ab;\n");
    work.write("b.c", "int cd;\n");
    ASSERT_EQ(run({"--batch", "a.c", "b.c"}), 0) << err;
    const std::vector<std::string> said = lines(err);
    // Exactly three lines: the warning is given once for both files, followed by one line per
    // printed file.
    ASSERT_EQ(said.size(), 3u) << err;
    EXPECT_EQ(
        said[0].rfind("reamwise: the Columns setting 60 leaves too little room for text; ", 0), 0u)
        << said[0];
    EXPECT_NE(said[0].find(" columns are printed a page instead"), std::string::npos) << said[0];
    EXPECT_NE(pdfText(work / "a.c.pdf").find("1: int ab;"), std::string::npos);
    EXPECT_NE(pdfText(work / "b.c.pdf").find("1: int cd;"), std::string::npos);
}

TEST_F(BatchReportsTest, a_working_folder_that_is_gone_is_given_as_the_reason) {
    const std::string file = logs.write("a.c", "int a;\n");
    const std::string gone = work / "gone";
    std::filesystem::create_directory(gone);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child enters the folder and then removes it, so the program starts in a working
        // folder that no longer exists; if either step fails the child exits with 127.
        if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("CUPS_SERVER", (config / "no-cups-here").c_str(), 1);
        if (!std::freopen((logs / "err").c_str(), "w", stderr)) ::_exit(127);
        ::execl(REAMWISE_BINARY, REAMWISE_BINARY, "--batch", file.c_str(), nullptr);
        ::_exit(127);
    }
    ASSERT_EQ(exitStatusWithin(pid, kSecondsPerRun), 1);
    // The file is given by an absolute path in the logs folder, so it can still be reached; what
    // fails is the step that needs the current folder.
    EXPECT_EQ(lines(logs.read("err")),
              (std::vector<std::string>{
                  "reamwise: cannot print on Print to PDF (PDF): the current folder: No such "
                  "file or directory",
                  "reamwise: " + file + ": not printed",
              }));
}

TEST_F(BatchReportsTest,
       a_name_with_dot_dot_after_a_linked_folder_prints_the_file_the_shell_means) {
    work.write("notes.txt", "these notes\n");
    work.write("elsewhere/notes.txt", "the other notes\n");
    std::filesystem::create_directories(work / "elsewhere/inner");
    // ext leads to elsewhere/inner, so the system resolves ext/.. to elsewhere and reaches "the
    // other notes", whereas removing ext/.. from the text alone would reach the notes in the
    // working folder.
    std::filesystem::create_symlink(work / "elsewhere/inner", work / "ext");
    // A short stamp on a wide page leaves room for the whole temporary path in the heading.
    config.write("quill.ini", "[Reamwise]\nTimeFormat=%Y\nLandscape=1\n");
    ASSERT_EQ(run({"--batch", "ext/../notes.txt"}), 0) << err;
    // The PDF is written in the working folder and named after the last component of the argument.
    const std::string text = pdfText(work / "notes.txt.pdf");
    EXPECT_NE(text.find("the other notes"), std::string::npos) << text;
    EXPECT_EQ(text.find("these notes"), std::string::npos) << text;
    // The heading shows the name as typed, prefixed with the working folder, not the resolved
    // path.
    const std::string typed = work.path() + "/ext/../notes.txt";
    EXPECT_NE(text.find(typed), std::string::npos)
        << "the heading shows the name as typed: " << text;
}

// A long file, so that a run is still printing when it is looked at.
std::string longListing() {
    // 300000 numbers from 100000 to 399999, seven bytes a line, about 2.1 MB of text.
    std::string text;
    for (int i = 0; i < 300000; ++i) text += std::to_string(100000 + i) + "\n";
    return text;
}

TEST_F(BatchReportsTest, hangup_cancels_the_document_like_an_interrupt_and_says_so) {
    work.write("long.c", longListing());
    const pid_t pid = startReamwise(REAMWISE_BINARY, work.path(), config.path(),
                                    {"--batch", "long.c"}, logs / "out", logs / "err");
    // Wait until the document is being written: a file open in the folder but the listed one.
    auto writingDocument = [&] {
        // Forms that report errors through error_code, so a /proc entry that vanishes when the
        // process ends gives false instead of throwing.
        std::error_code ignored;
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds, ignored)) {
            const std::string target = std::filesystem::read_symlink(fd.path(), ignored).string();
            // The trailing slash confines the match to files inside the working folder.
            if (target.rfind(work.path() + "/", 0) == 0 && target != work / "long.c") return true;
        }
        return false;
    };
    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsPerRun);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        seen = writingDocument();
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGHUP);
    ASSERT_TRUE(seen) << "the temporary document never appeared";
    EXPECT_EQ(exitStatusWithin(pid, kSecondsPerRun), 128 + SIGHUP);
    err = logs.read("err");
    EXPECT_NE(err.find("reamwise: cancelled by SIGHUP\n"), std::string::npos) << err;
    // The cancelled document leaves nothing behind in the working folder.
    EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"long.c"});
}

TEST_F(BatchReportsTest, on_a_terminal_the_progress_line_names_the_key_that_stops_the_run) {
    work.write("long.c", longListing());
    int terminal = -1;
    // forkpty gives the child the slave end as its controlling terminal and as its standard
    // streams; terminal is the master end, from which the parent reads what is shown.
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(work.path().c_str()) != 0) ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("CUPS_SERVER", (config / "no-cups-here").c_str(), 1);
        ::execl(REAMWISE_BINARY, REAMWISE_BINARY, "--batch", "long.c", nullptr);
        ::_exit(127);
    }
    // Read what the terminal shows until the hint is there, then stop the run as it says.
    const std::string hint = "Printing long.c.  Press Ctrl+C to abort and stop printing.";
    std::string shown;
    bool stopped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsPerRun);
    while (std::chrono::steady_clock::now() < deadline) {
        // SIGINT is sent once, as soon as the hint has been read; stopped records whether kill
        // succeeded.
        if (!stopped && shown.find(hint) != std::string::npos) stopped = ::kill(pid, SIGINT) == 0;
        pollfd ready{terminal, POLLIN, 0};
        // A 100 ms poll keeps the loop checking its deadline even while nothing is shown.
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(terminal, buf, sizeof buf);
        if (n <= 0) break;  // the program has ended and closed the terminal
        shown.append(buf, size_t(n));
    }
    ::close(terminal);
    // If the hint was never seen, no signal was sent and the run ends normally with 0; five
    // seconds suffice because the loop has already waited for the end.
    EXPECT_EQ(exitStatusWithin(pid, 5), stopped ? 128 + SIGINT : 0) << shown.substr(0, 300);
    EXPECT_NE(shown.find(hint), std::string::npos) << shown.substr(0, 300);
    // The hint names Ctrl+C and no other key.
    EXPECT_EQ(shown.find("ESC"), std::string::npos) << shown.substr(0, 300);
}

}  // namespace
