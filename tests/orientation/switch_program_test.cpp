// portrait and landscap as programs: on the default CUPS destination of a private scheduler,
// on the built-in PDF printer, and when they fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/cups/private_cupsd.h"
#include "support/batch_program.h"

namespace {

std::string lpoptions(const std::string& queue) {
    return runCommand({"lpoptions", "-p", queue}).out;
}

using SwitchOnCupsTest = CupsdTest;

TEST_F(SwitchOnCupsTest, switches_the_default_destination_and_later_jobs_follow) {
    CommandResult result = runCommand({LANDSCAP_PROGRAM});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(lpoptions("testq").find("orientation-requested=4"), std::string::npos);

    // A listing printed on the destination afterwards is landscape, and so is its job.
    TempDir work;
    const std::string file = work.write("wide.txt", "a line\n");
    const size_t before = jobs("testq").size();
    result = runCommand({REAMWISE_PROGRAM, "--batch", file});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<JobInfo> all = waitForCompletedJobs("testq", before + 1);
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(job(all.back().id, {"orientation-requested"}).attributes["orientation-requested"],
              "landscape");
    PdfInfo pdf = pdfInfo(cupsd().outputPath("testq"));
    EXPECT_GT(pdf.width, pdf.height);

    result = runCommand({PORTRAIT_PROGRAM});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(lpoptions("testq").find("orientation-requested=3"), std::string::npos);
}

TEST_F(SwitchOnCupsTest, switches_the_destination_win_ini_names_and_no_other) {
    config().write("win.ini", "[windows]\nDevice=other,CUPS,\n");
    CommandResult result = runCommand({LANDSCAP_PROGRAM});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(lpoptions("other").find("orientation-requested=4"), std::string::npos);
    EXPECT_EQ(lpoptions("testq").find("orientation-requested"), std::string::npos);

    config().write("win.ini", "[windows]\nDevice=ghost,CUPS,\n");
    result = runCommand({LANDSCAP_PROGRAM});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "landscap: Printer driver does not support orientation, or can't interpret "
              "return. Printer \"ghost\", driver \"CUPS.DRV\".\n");
}

// The user's own options: one of the queue, and an instance with an option of its own.
const std::string kUserOptions =
    "Dest testq sides=two-sided-long-edge\nDest testq/copy number-up=2\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(SwitchOnCupsTest, keeps_the_users_other_options_and_instances_and_adds_no_default) {
    writeFile(lpoptionsPath(), kUserOptions);
    CommandResult result = runCommand({LANDSCAP_PROGRAM});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(lpoptionsPath()),
              "Dest testq sides=two-sided-long-edge orientation-requested=4\n"
              "Dest testq/copy number-up=2\n");
    result = runCommand({PORTRAIT_PROGRAM});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string after = readFile(lpoptionsPath());
    EXPECT_EQ(after,
              "Dest testq sides=two-sided-long-edge orientation-requested=3\n"
              "Dest testq/copy number-up=2\n");

    // libcups reads it back as written: the instance keeps its option, and the default
    // destination is still the server's, so a later change of it reaches the user.
    EXPECT_NE(lpoptions("testq/copy").find("number-up=2"), std::string::npos);
    ASSERT_EQ(runCommand({"lpadmin", "-d", "other"}).status, 0);
    EXPECT_EQ(runCommand({"lpstat", "-d"}).out, "system default destination: other\n");
    EXPECT_EQ(readFile(lpoptionsPath()), after);
}

// Parallel switches on one destination: each keeps every other option of the file, and a
// reader never finds the file without them.
TEST_F(SwitchOnCupsTest, parallel_switches_lose_no_option_and_no_instance) {
    writeFile(lpoptionsPath(), kUserOptions);
    const std::string script = R"(
        landscap=$1; portrait=$2; file=$3; pids=
        for j in 1 2 3 4; do
            ( for i in 1 2 3 4 5 6 7 8 9 10; do
                  "$landscap" || exit 1
                  "$portrait" || exit 1
                  grep -q 'sides=two-sided-long-edge' "$file" || exit 3
                  grep -q '^Dest testq/copy number-up=2' "$file" || exit 3
              done ) &
            pids="$pids $!"
        done
        status=0
        for pid in $pids; do wait "$pid" || status=$?; done
        exit $status
    )";
    CommandResult result =
        runCommand({"sh", "-c", script, "sh", LANDSCAP_PROGRAM, PORTRAIT_PROGRAM, lpoptionsPath()});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string after = readFile(lpoptionsPath());
    EXPECT_EQ(after,
              "Dest testq sides=two-sided-long-edge orientation-requested=3\n"
              "Dest testq/copy number-up=2\n");
}

// Runs `argv` with stderr caught and `env` ("NAME=value") set, for at most `seconds`: the
// exit status, or -1 when it was still running then (it is killed).
CommandResult runWithin(const std::vector<std::string>& argv, int seconds,
                        const std::vector<std::string>& env = {}) {
    TempDir logs;
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (!std::freopen("/dev/null", "r", stdin) ||
            !std::freopen((logs / "out").c_str(), "w", stdout) ||
            !std::freopen((logs / "err").c_str(), "w", stderr))
            ::_exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    CommandResult result;
    result.status = exitStatusWithin(pid, seconds);
    result.out = logs.read("out");
    result.err = logs.read("err");
    return result;
}

// libcups opens the user's lpoptions without looking: a FIFO there (or a folder) is ignored
// with one line, and every program ends as it would without the file.
TEST_F(SwitchOnCupsTest, a_fifo_or_folder_in_place_of_lpoptions_hangs_no_program) {
    TempDir work;
    const std::string file = work.write("a.c", "int x;\n");
    struct Program {
        std::vector<std::string> argv;
        int status;
    } programs[] = {
        {{REAMWISE_PROGRAM, "--list-printers"}, 0},
        {{REAMWISE_PROGRAM, "--batch", file}, 0},
        // The destination is already portrait: nothing to store. landscap keeps the
        // orientation in lpoptions, which cannot take it.
        {{PORTRAIT_PROGRAM}, 0},
        {{LANDSCAP_PROGRAM}, 1},
    };
    for (const char* reason : {"is a FIFO, not a regular file", "Is a directory"}) {
        std::filesystem::create_directories(std::filesystem::path(lpoptionsPath()).parent_path());
        if (reason[0] == 'i')
            ASSERT_EQ(::mkfifo(lpoptionsPath().c_str(), 0600), 0);
        else
            std::filesystem::create_directory(lpoptionsPath());
        const std::string warning = lpoptionsPath() + ": " + reason + "; it is ignored\n";
        for (const Program& p : programs) {
            const CommandResult result = runWithin(p.argv, 30);
            EXPECT_EQ(result.status, p.status) << p.argv[0] << ": " << result.err;
            const size_t at = result.err.find(warning);
            EXPECT_NE(at, std::string::npos) << p.argv[0] << ": " << result.err;
            EXPECT_EQ(result.err.find(warning, at + 1), std::string::npos) << "said once";
        }
        std::filesystem::remove_all(lpoptionsPath());
    }
}

// Tests without a print server: the children get an address where none answers.
class SwitchWithoutCupsTest : public ::testing::Test {
  protected:
    /// Runs `argv` with no display, no print server and the test's folders; `env` comes last.
    CommandResult run(const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {}) {
        std::vector<std::string> all = {"HOME=" + m_home.path(),
                                        "XDG_CONFIG_HOME=" + m_config.path(),
                                        "CUPS_SERVER=" + m_noServer.server(),
                                        "DISPLAY=",
                                        "WAYLAND_DISPLAY=",
                                        "LPDEST=",
                                        "PRINTER="};
        all.insert(all.end(), env.begin(), env.end());
        return runCommand(argv, all);
    }
    TempDir m_home;
    TempDir m_config;
    TempDir m_out;
    NoServer m_noServer;
};

TEST_F(SwitchWithoutCupsTest, landscap_makes_the_next_listing_on_the_pdf_printer_landscape) {
    m_config.write("win.ini", "[windows]\nDevice=Print to PDF,PDF," + m_out.path() + "\n");
    const std::string file = m_out.write("notes.txt", "one line\n");
    for (const char* program : {LANDSCAP_PROGRAM, PORTRAIT_PROGRAM}) {
        CommandResult result = run({program});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        result = run({REAMWISE_PROGRAM, "--batch", file});
        ASSERT_EQ(result.status, 0) << result.err;
        PdfInfo pdf = pdfInfo(m_out / "notes.txt.pdf");
        ASSERT_EQ(pdf.pages, 1);
        const bool landscape = std::string(program) == LANDSCAP_PROGRAM;
        EXPECT_EQ(pdf.width > pdf.height, landscape) << program;
        std::filesystem::remove(m_out / "notes.txt.pdf");
    }
}

TEST_F(SwitchWithoutCupsTest, other_arguments_are_named_once_and_the_switch_runs) {
    CommandResult result = run({LANDSCAP_PROGRAM, "--frobnicate", "stray"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "landscap: ignoring arguments '--frobnicate' 'stray'\n");
    EXPECT_EQ(m_config.read("win.ini"), "[Print to PDF]\nOrientation=2\n");

    // Qt's own options are kept for Qt: the display named by -display is the one tried for
    // the message box, and the failure is reported on stderr when it does not answer.
    m_config.write("win.ini", "[windows]\nDevice=\n");
    result = run({PORTRAIT_PROGRAM, "-display", ":4711", "stray"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "portrait: ignoring argument 'stray'\nportrait: Can't find default printer.\n");
}

TEST_F(SwitchWithoutCupsTest, without_a_device_entry_the_pdf_printer_is_switched) {
    CommandResult result = run({LANDSCAP_PROGRAM});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(m_config.read("win.ini"), "[Print to PDF]\nOrientation=2\n");
}

TEST_F(SwitchWithoutCupsTest, failures_show_their_message_exit_1_and_change_nothing) {
    const std::string noPrinter = "Can't find default printer.";
    const auto noDriver = [](const std::string& printer, const std::string& driver) {
        return "Printer driver does not support orientation, or can't interpret return. Printer "
               "\"" +
               printer + "\", driver \"" + driver + "\".";
    };
    struct Case {
        std::string entry;
        std::string message;
    };
    const Case cases[] = {
        {"", noPrinter},
        {"   ", noPrinter},
        {"Office Laser,LASER,LPT1:", noDriver("Office Laser", "LASER.DRV")},
        {"Print to PDF", noDriver("Print to PDF", ".DRV")},
        {"Not a PDF printer,PDF,", noDriver("Not a PDF printer", "PDF.DRV")},
        {"testq,CUPS,", noDriver("testq", "CUPS.DRV")},
    };
    for (const Case& c : cases) {
        const std::string ini = "[windows]\nDevice=" + c.entry + "\n";
        m_config.write("win.ini", ini);
        for (const std::string program : {"portrait", "landscap"}) {
            CommandResult result =
                run({program == "portrait" ? PORTRAIT_PROGRAM : LANDSCAP_PROGRAM});
            EXPECT_EQ(result.status, 1) << c.entry;
            EXPECT_EQ(result.err, program + ": " + c.message + "\n") << c.entry;
        }
        EXPECT_EQ(m_config.read("win.ini"), ini);
    }
}

// The PDF printer keeps its defaults in win.ini: when they cannot be stored there the switch
// says so and fails, and win.ini is as it was.
TEST_F(SwitchWithoutCupsTest, a_store_that_fails_is_reported_and_fails_the_switch) {
    const std::string ini = "[windows]\nDevice=Print to PDF,PDF," + m_out.path() + "\n";
    m_config.write("win.ini", ini);
    // A folder where the lock file belongs makes every write of win.ini fail, even for root.
    std::filesystem::create_directory(m_config / "win.ini.lock");
    CommandResult result = run({LANDSCAP_PROGRAM});
    EXPECT_EQ(result.status, 1);
    const std::string start = "landscap: Can't store the printer's new orientation: ";
    EXPECT_EQ(result.err.substr(0, start.size()), start) << result.err;
    EXPECT_NE(result.err.find("win.ini.lock"), std::string::npos) << result.err;
    EXPECT_EQ(m_config.read("win.ini"), ini);

    // Portrait is what the printer already has: nothing to store, and nothing fails.
    result = run({PORTRAIT_PROGRAM});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

// libcups reads the user's client.conf even with no server to ask: a FIFO there is ignored
// with one line, and each program ends as it would without it.
TEST_F(SwitchWithoutCupsTest, a_fifo_in_place_of_client_conf_hangs_no_program) {
    std::filesystem::create_directories(m_home / ".cups");
    ASSERT_EQ(::mkfifo((m_home / ".cups/client.conf").c_str(), 0600), 0);
    const std::string warning =
        m_home / ".cups/client.conf" + ": is a FIFO, not a regular file; it is ignored\n";
    struct Program {
        std::vector<std::string> argv;
        int status;
    } programs[] = {
        {{REAMWISE_PROGRAM, "--list-printers"}, 0},
        {{PORTRAIT_PROGRAM}, 0},
        {{LANDSCAP_PROGRAM}, 0},
    };
    for (const Program& p : programs) {
        const CommandResult result =
            runWithin(p.argv, 30,
                      {"HOME=" + m_home.path(), "XDG_CONFIG_HOME=" + m_config.path(),
                       "CUPS_SERVER=" + m_noServer.server(),
                       "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(result.status, p.status) << p.argv[0] << ": " << result.err;
        EXPECT_NE(result.err.find(warning), std::string::npos) << p.argv[0] << ": " << result.err;
    }
}

// A win.ini that is there but cannot be read: both switches say so alike and fail.
TEST_F(SwitchWithoutCupsTest, a_win_ini_that_cannot_be_read_fails_both_switches_alike) {
    const std::string path = m_config / "win.ini";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string said;
    } cases[] = {
        {"fifo", [&] { ::mkfifo(path.c_str(), 0600); }, "is a FIFO, not a regular file"},
        {"folder", [&] { std::filesystem::create_directory(path); }, "Is a directory"},
        {"too large",
         [&] { m_config.write("win.ini", "[windows]\n" + std::string(2 << 20, ';') + "\n"); },
         "is larger than 1 MiB, too large for a settings file"},
    };
    for (const Case& c : cases) {
        c.make();
        for (const std::string program : {"portrait", "landscap"}) {
            const CommandResult result =
                run({program == "portrait" ? PORTRAIT_PROGRAM : LANDSCAP_PROGRAM});
            EXPECT_EQ(result.status, 1) << c.name;
            EXPECT_EQ(result.err,
                      program + ": " + path + ": " + c.said + "; the orientation is not changed\n")
                << c.name;
        }
        std::filesystem::remove_all(path);
    }
}

TEST_F(SwitchWithoutCupsTest, a_display_that_cannot_be_reached_gets_the_message_on_stderr) {
    m_config.write("win.ini", "[windows]\nDevice=\n");
    CommandResult result = run({LANDSCAP_PROGRAM}, {"DISPLAY=:4711", "QT_QPA_PLATFORM="});
    EXPECT_EQ(result.status, 1);
    const std::string expected = "landscap: Can't find default printer.\n";
    ASSERT_GE(result.err.size(), expected.size()) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - expected.size()), expected) << result.err;
}

}  // namespace
