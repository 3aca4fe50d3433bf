// Where the batch mode's document goes, and only there: -o onto special files, over a link,
// never over a file it prints, never onto a terminal; what it says and when; time formats and
// fonts it refuses before printing; a signal that ends it whatever it is doing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/batch_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kSource = "int main()\n{\n\treturn 0;\n}\n";

// Everything read from `fd` until its end; closes it.
std::string readAll(int fd) {
    std::string data;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, size_t(n));
    ::close(fd);
    return data;
}

class BatchOutputTest : public ::testing::Test {
  protected:
    TempDir work;
    TempDir config;
    TempDir logs;
    std::string err;
    std::string out;

    // Starts reamwise with `arguments` in the working folder; no CUPS server answers.
    pid_t start(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        return startReamwise(REAMWISE_BINARY, work.path(), config.path(), arguments, logs / "out",
                             logs / "err", input);
    }
    int finish(pid_t pid, int seconds = 60) {
        const int status = exitStatusWithin(pid, seconds);
        out = logs.read("out");
        err = logs.read("err");
        return status;
    }
    int run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        return finish(start(arguments, input));
    }
};

// For each kind of special file, -o names it directly; the run must write the whole PDF into it,
// or report why it could not, and leave the file as a special file rather than a regular one.
TEST_F(BatchOutputTest, dash_o_onto_a_fifo_socket_or_device_writes_into_it_and_leaves_it_there) {
    work.write("a.c", kSource);
    // Making device nodes with mknod needs privilege, so the two device cases run only when the
    // test runs as root.
    const bool root = ::geteuid() == 0;
    enum class Kind { Fifo, Socket, NullDevice, FullDevice };
    // status is the expected exit status, said a piece expected in stderr, and pdfRead whether a
    // reader thread receives the document so its content can be checked.
    struct Case {
        Kind kind;
        const char* name;
        int status;
        const char* said;
        bool pdfRead;
    } cases[] = {
        {Kind::Fifo, "fifo", 0, "a.c: 1 page printed to fifo", true},
        {Kind::Socket, "socket", 0, "a.c: 1 page printed to socket", true},
        // A copy of /dev/null and of /dev/full made with mknod: written into, never replaced;
        // a device that refuses the document is reported and nothing is said to be printed.
        {Kind::NullDevice, "null", 0, "a.c: 1 page printed to null", false},
        {Kind::FullDevice, "full", 1, "full: No space left on device; nothing was printed", false},
    };
    // Each case makes its special file fresh and removes it at the end, so the directory check of
    // the next case sees only a.c and that case's own name.
    for (const Case& c : cases) {
        const std::string path = work / c.name;
        std::thread reader;
        std::string received;
        int listener = -1;
        switch (c.kind) {
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                // Opening a FIFO for reading blocks until a writer opens it, and the program's
                // open for writing blocks until a reader exists, so the reader thread has to be
                // started before the run.
                reader = std::thread([&] { received = readAll(::open(path.c_str(), O_RDONLY)); });
                break;
            case Kind::Socket: {
                // Bound and listening before the run starts, so the program's connection is queued
                // and the thread's accept takes it; the thread then reads until the program closes
                // its end.
                listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
                ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address),
                          0);
                ASSERT_EQ(::listen(listener, 1), 0);
                reader =
                    std::thread([&] { received = readAll(::accept(listener, nullptr, nullptr)); });
                break;
            }
            case Kind::NullDevice:
            case Kind::FullDevice:
                // continue skips the whole case; nothing was created, so there is nothing to
                // remove.
                if (!root) continue;  // only root makes devices
                // Major 1 with minor 3 or 7 gives character devices of the same kind as /dev/null
                // and /dev/full; the full one fails writes with ENOSPC, which is the reason the
                // last case expects.
                ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666,
                                  ::makedev(1, c.kind == Kind::NullDevice ? 3 : 7)),
                          0);
                break;
        }
        EXPECT_EQ(run({"-o", c.name, "a.c"}), c.status) << c.name << ": " << err;
        // Joined only after the run has ended: the program closing its end gives the reader end of
        // file. In the device cases no thread was started, so it is not joinable.
        if (reader.joinable()) reader.join();
        if (listener >= 0) ::close(listener);
        EXPECT_NE(err.find(c.said), std::string::npos) << c.name << ": " << err;
        // A run that fails must not also claim, anywhere in its stderr, that something was
        // printed.
        if (c.status != 0) {
            EXPECT_EQ(err.find("printed to"), std::string::npos) << c.name << ": " << err;
        }
        if (c.pdfRead) {
            // rfind at position 0 tests for a prefix; together with %%EOF further on it shows the
            // document arrived from its start to its end.
            EXPECT_EQ(received.rfind("%PDF-", 0), 0u) << c.name;
            EXPECT_NE(received.find("%%EOF"), std::string::npos) << c.name << ": the whole PDF";
        }
        struct stat st;
        // lstat rather than stat, so a link put in place of the special file would be seen as a
        // link and not followed.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << c.name;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.name << " was replaced by a file";
        EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", c.name})) << c.name;
        std::filesystem::remove(path);
    }
}

// -o naming one of the inputs is refused with exit status 2, whether the name is spelled
// differently, reached through a link, read from a list on standard input or found by recursion.
TEST_F(BatchOutputTest, dash_o_naming_a_file_to_print_is_refused_before_anything_is_written) {
    work.write("h.c", kSource);
    work.write("b.c", "b\n");
    std::filesystem::create_symlink("h.c", work / "link.pdf");
    // The list is given as standard input only to the --files-from=- case; every other case keeps
    // the /dev/null default of the input field.
    const std::string list = logs.write("list", "b.c\nh.c\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
        std::string input = "/dev/null";
    } cases[] = {
        {{"-o", "h.c", "h.c"}, "reamwise: h.c: is one of the files to print"},
        {{"-o", "./h.c", "b.c", "*.c"}, "reamwise: ./h.c: is one of the files to print"},
        {{"-o", "link.pdf", "b.c", "h.c"}, "reamwise: link.pdf: is one of the files to print"},
        {{"-o", "h.c", "--files-from=-"}, "reamwise: h.c: is one of the files to print", list},
        {{"-o", "link.pdf", "-r", "."}, "reamwise: link.pdf: is one of the files to print"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments, c.input), 2) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(err.find("printed to"), std::string::npos) << err;
        // After every refused run h.c still holds kSource unchanged, and no PDF or temporary file
        // has appeared beside the three names.
        EXPECT_EQ(work.read("h.c"), kSource);
        EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"b.c", "h.c", "link.pdf"}));
    }
}

TEST_F(BatchOutputTest, dash_o_through_a_link_replaces_the_file_it_leads_to_and_keeps_the_link) {
    work.write("a.c", kSource);
    // The target starts out holding "old", so a PDF prefix afterwards shows that the file behind
    // the link was rewritten.
    work.write("out/real.pdf", "old");
    std::filesystem::create_symlink("out/real.pdf", work / "link.pdf");
    ASSERT_EQ(run({"-o", "link.pdf", "a.c"}), 0) << err;
    // The name given to -o must still be a link afterwards, not a regular file put in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(work / "link.pdf"));
    EXPECT_EQ(work.read("out/real.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_NE(err.find("a.c: 1 page printed to link.pdf"), std::string::npos) << err;
    // Only the target remains in its folder: no temporary file is left beside it.
    EXPECT_EQ(filesIn(work / "out"), std::vector<std::string>{"real.pdf"});
}

TEST_F(BatchOutputTest, dash_o_dash_on_a_terminal_is_refused_in_one_line) {
    work.write("a.c", kSource);
    // A pseudo-terminal pair: the child's standard output is the slave end, so the program sees a
    // terminal there. O_NOCTTY keeps the test process from taking it as its controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    // The child is set up by hand rather than through startReamwise, because its standard output
    // must be the terminal and not a log file.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // _exit(127) ends a child whose setup failed without running the parent's exit handlers;
        // 127 then fails the expectation of 2.
        if (::chdir(work.path().c_str()) != 0) ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0 || !std::freopen((logs / "err").c_str(), "w", stderr)) ::_exit(127);
        ::dup2(slave, STDOUT_FILENO);
        ::execl(REAMWISE_BINARY, REAMWISE_BINARY, "-o", "-", "a.c", nullptr);
        ::_exit(127);
    }
    // Only stderr is compared: the standard output went to the terminal, so no PDF bytes can be in
    // the logs.
    EXPECT_EQ(finish(pid), 2);
    ::close(master);
    EXPECT_EQ(err,
              "reamwise: -o -: the standard output is a terminal; send the PDF to a file or a "
              "program\n");
}

TEST_F(BatchOutputTest, time_formats_and_font_sizes_that_cannot_work_stop_the_run_first) {
    work.write("a.c", kSource);
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"--time-format=%F %T %s", "a.c"},
         "--time-format '%F %T %s': %F is not a conversion this program knows"},
        {{"--time-format=", "a.c"}, "--time-format '': gives an empty date"},
        {{"--time-format=%Y %", "a.c"}, "ends with a lone %"},
        {{"--font=Courier New -10", "a.c"}, "--font takes \"FACE SIZE\""},
        {{"--font=Courier New 10.5", "a.c"}, "--font takes \"FACE SIZE\""},
    };
    for (const Case& c : cases) {
        // Each bad value stops the run with status 2 before anything is written, so only a.c
        // remains in the working folder.
        EXPECT_EQ(run(c.arguments), 2) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"a.c"});
    }
    // The default face by its documented name; a stored format that dates nothing is
    // replaced by the default, with a word.
    config.write("quill.ini", "[Reamwise]\nTimeFormat=%Q\n");
    // A face name containing a space with a whole size is accepted, and a stored format the
    // program does not know only draws a warning instead of stopping the run.
    ASSERT_EQ(run({"--font=Courier New 10", "-o", "a.pdf", "a.c"}), 0) << err;
    EXPECT_NE(err.find("the stored TimeFormat \"%Q\" %Q is not a conversion this program knows; "
                       "the default is used instead"),
              std::string::npos)
        << err;
    // The stored setting is left as it was; the default replaces it only for this run.
    EXPECT_EQ(config.read("quill.ini"), "[Reamwise]\nTimeFormat=%Q\n");
}

TEST_F(BatchOutputTest, a_signal_ends_the_run_within_a_second_whatever_it_waits_for) {
    work.write("a.c", kSource);
    // A FIFO nobody reads: the run waits for a reader when it delivers the document.
    ASSERT_EQ(::mkfifo((work / "fifo").c_str(), 0600), 0);
    // Each signal gets a fresh run against the same FIFO, which nobody ever opens for reading.
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t pid = start({"-o", "fifo", "a.c"});
        // The pause gives the run time to reach the blocking open of the FIFO before the signal
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Timing starts at the kill, so start-up and the pause do not count against the limit.
        const auto sent = std::chrono::steady_clock::now();
        ::kill(pid, signo);
        // The ten-second limit bounds the test if the signal is not acted on.
        const int status = finish(pid, 10);
        const auto took = std::chrono::steady_clock::now() - sent;
        // Death by a signal is expected as 128 plus its number, for example 128 + 15 = 143 for
        // SIGTERM.
        EXPECT_EQ(status, 128 + signo) << err;
        EXPECT_LT(took, std::chrono::milliseconds(2500)) << signo;
        // The FIFO is left in place and no PDF or temporary file remains.
        EXPECT_EQ(filesIn(work.path()), (std::vector<std::string>{"a.c", "fifo"}));
    }
}

TEST_F(BatchOutputTest, notes_on_standard_input_name_it_stdin) {
    // Three ASCII letters, then a two-byte UTF-8 sequence that the run counts as one character
    // outside ASCII.
    const std::string input = logs.write("input", "caf\xC3\xA9\n");
    ASSERT_EQ(run({"-o", "in.pdf", "-"}, input), 0) << err;
    EXPECT_NE(err.find("reamwise: stdin: 1 character outside ASCII"), std::string::npos) << err;
    // Standard input is named stdin, never by a /proc path that could stand for its descriptor.
    EXPECT_EQ(err.find("/proc/"), std::string::npos) << err;
}

TEST_F(BatchOutputTest, standard_input_without_end_is_refused_at_its_limit_or_at_once) {
    // A device is no text: refused before anything is read or kept.
    ASSERT_EQ(run({"-o", "in.pdf", "-"}, "/dev/zero"), 1) << err;
    // Exactly one line: the device is refused before it is read, and the exit status is 1, not 2.
    EXPECT_EQ(err, "reamwise: standard input: is a character device, not a regular file\n");
    EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{});

    // A pipe without end is read up to the limit, and nothing of it is printed.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string fifo = logs / "endless";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer's open blocks until the program opens the FIFO for reading; it then writes 64 KiB
    // blocks of zero bytes for as long as anything reads.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const std::string zeros(1 << 16, '\0');
        while (::write(fd, zeros.data(), zeros.size()) > 0) {
        }
        ::close(fd);
    });
    const int status = run({"-o", "in.pdf", "-"}, fifo);
    // Joined after the run: the program's exit closes the read end, so the writer's next write
    // fails and its thread ends.
    writer.join();
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("reamwise: standard input: holds more than 256 MiB"), std::string::npos)
        << err;
    // Nothing at all is left in the working folder: neither in.pdf nor a temporary file.
    EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{});
}

}  // namespace
