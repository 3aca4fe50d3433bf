// Printing on a CUPS destination when the print server goes away in the middle of a run (in
// process and under reamwise --batch) or stops answering: the file being printed ends with a
// report that says the server cannot be reached or does not answer, the files not yet printed
// stay queued, the settings are untouched, nothing is left in the temporary folder, and the
// run ends.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "listing/print_run.h"
#include "platform/cups/private_cupsd.h"
#include "platform/drivers/printer_drivers.h"
#include "support/child_process.h"
#include "support/reporting_host.h"
#include "support/temp_dir.h"

namespace {

// A listing of `lines` numbered lines.
std::string source(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + " of the listing\n";
    return text;
}

// A scheduler of this test's own, which the test stops, with queue "testq" as the default
// printer; HOME, TMPDIR, CUPS_SERVER and XDG_CONFIG_HOME point at the test's folders.
class CupsFaults : public ::testing::Test {
  protected:
    TempDir home, tmp, config, sources;
    PrivateCupsd cupsd;
    std::unique_ptr<ScopedEnv> env[5];
    std::string settingsBefore, printerBefore;

    void SetUp() override {
        if (PrivateCupsd::program().empty()) GTEST_SKIP() << "cupsd is not installed";
        std::string error;
        ASSERT_TRUE(cupsd.start(error) && cupsd.addQueue("testq", error)) << error;
        env[0] = std::make_unique<ScopedEnv>("HOME", home.path());
        env[1] = std::make_unique<ScopedEnv>("TMPDIR", tmp.path());
        env[2] = std::make_unique<ScopedEnv>("CUPS_SERVER", cupsd.server());
        env[3] = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", config.path());
        // Qt's run-time folder, which it would otherwise make in the temporary folder.
        std::filesystem::create_directory(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        env[4] = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", home / "run");
        cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
        settingsBefore = config.write("quill.ini", "[Reamwise]\nColumns=1\nTabs=4\n");
        printerBefore = config.write("win.ini", "[windows]\nDevice=testq,CUPS,\n");
        settingsBefore = config.read("quill.ini");
        printerBefore = config.read("win.ini");
    }
    void TearDown() override {
        if (IsSkipped()) return;
        EXPECT_EQ(config.read("quill.ini"), settingsBefore) << "the settings changed";
        EXPECT_EQ(config.read("win.ini"), printerBefore) << "the printer entry changed";
        EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{})
            << "left in the temporary folder";
        cupsd.stop();
        cupsSetServer(nullptr);
    }

    std::string unreachable() const {
        return "testq: cannot reach the print server " + cupsd.server();
    }
};

// The program around a print run on the default printer "testq".
class CupsHost : public ReportingHost {
  public:
    CupsHost() : ReportingHost({"CUPS", "testq", ""}) {}
};

TEST_F(CupsFaults, a_server_stopped_mid_document_ends_that_file_and_keeps_the_rest_queued) {
    const std::string first = sources.write("first.c", source(3));
    const std::string second = sources.write("second.c", source(300));
    const std::string third = sources.write("third.c", source(3));
    CupsHost host;
    host.files.addToQueue({first, second, third});
    bool stopped = false;
    host.onLine = [&](int line) {
        if (line == 100) {  // in the second file, after the first one's job was submitted
            cupsd.stop();
            stopped = true;
        }
    };

    EXPECT_EQ(printQueue(host), RunResult::Stopped);

    ASSERT_TRUE(stopped);
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[0].rfind(first + ": printed to testq (job ", 0), 0u) << host.reports[0];
    EXPECT_EQ(host.reports[1], second + ": " + unreachable());
    EXPECT_EQ(host.queued(), std::vector<std::string>{third});

    // With the server still gone a new run has no printer and leaves the queue alone.
    EXPECT_EQ(printQueue(host), RunResult::NoPrinter);
    EXPECT_EQ(host.queued(), std::vector<std::string>{third});
    EXPECT_EQ(host.reports.size(), 2u);
}

TEST_F(CupsFaults, a_server_that_stops_answering_mid_document_ends_that_file_instead_of_hanging) {
    const std::string first = sources.write("first.c", source(3));
    const std::string second = sources.write("second.c", source(300));
    const std::string third = sources.write("third.c", source(3));
    CupsHost host;
    host.files.addToQueue({first, second, third});
    host.onLine = [&](int line) {
        if (line == 100) cupsd.pause();
    };

    EXPECT_EQ(printQueue(host), RunResult::Stopped);
    cupsd.resume();

    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[0].rfind(first + ": printed to testq (job ", 0), 0u) << host.reports[0];
    EXPECT_EQ(host.reports[1],
              second + ": testq: no answer from the print server " + cupsd.server());
    EXPECT_EQ(host.queued(), std::vector<std::string>{third});
    std::printf("what the user saw: %s\n", host.reports[1].c_str());
}

TEST_F(CupsFaults, a_batch_run_whose_server_stops_reports_the_file_and_the_files_not_printed) {
    const std::string first = sources.write("first.c", source(3));
    const std::string big = sources.write("big.c", source(100000));
    const std::string last = sources.write("last.c", source(3));
    const std::string errFile = sources / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(errFile.c_str(), "w", stderr);
        ::execl(REAMWISE_PROGRAM, REAMWISE_PROGRAM, "--batch", first.c_str(), big.c_str(),
                last.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Once the first file's job is in and the big one is being written, the server stops
    // while the program waits.
    const bool firstPrinted =
        waitFor([&] { return sources.read("err").find("printed to testq") != std::string::npos; });
    const bool writing = firstPrinted && waitFor([&] { return writingInto(pid, tmp.path()); });
    ::kill(pid, SIGSTOP);
    cupsd.stop();
    ::kill(pid, SIGCONT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string err = sources.read("err");
    ASSERT_TRUE(firstPrinted && writing) << err;

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string firstLine = "reamwise: " + first + ": 1 page printed to testq (job ";
    ASSERT_EQ(err.rfind(firstLine, 0), 0u) << err;
    const std::string rest = err.substr(err.find('\n') + 1);
    EXPECT_EQ(rest, "reamwise: " + big + ": " + unreachable() + "\n" +
                        "reamwise: cannot print on testq (CUPS)\n" + "reamwise: " + last +
                        ": not printed\n");
    std::printf("what the user saw:\n%s", err.c_str());
}

}  // namespace
