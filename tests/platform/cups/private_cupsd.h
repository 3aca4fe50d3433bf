// A private CUPS scheduler for tests, and the fixture of the tests that print through it.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

/// Sets an environment variable of this process for the object's lifetime, then puts back
/// what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

/// What a program printed and how it ended.
struct CommandResult {
    int status = -1;  ///< the exit code; -1 when it could not run or was killed
    std::string out;
    std::string err;
};

/// Runs `argv` (the program found on PATH, /usr/sbin or /sbin when named without a folder)
/// in this process's environment with `env` ("NAME=value"; "NAME=" alone removes NAME) on
/// top, and returns its exit code and output.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {});

/// What pdfinfo reads from a PDF: its title, its pages and the size of the first page in
/// points. Pages is -1 when the file is not a PDF pdfinfo can read.
struct PdfInfo {
    std::string title;
    int pages = -1;
    double width = 0;
    double height = 0;
};
PdfInfo pdfInfo(const std::string& path);

/// A CUPS scheduler of its own: configuration, spool, state and logs in a world-traversable
/// temporary folder (filters run as another user), listening on a free port of 127.0.0.1
/// only. The system's scheduler is never touched. Stopped by its process id with the object.
class PrivateCupsd {
  public:
    ~PrivateCupsd();

    /// The cupsd program, or empty when CUPS is not installed.
    static std::string program();

    /// Starts the scheduler and waits until it accepts connections. False with the reason.
    bool start(std::string& error);
    /// Adds queue `name`, enabled and accepting jobs, whose device is the file
    /// outputPath(name): each job's PDF is written there unchanged. False with the reason.
    bool addQueue(const std::string& name, std::string& error);
    void stop();
    /// Freezes the scheduler (SIGSTOP): connections are still accepted by the system, but
    /// nothing answers them until resume().
    void pause();
    void resume();

    /// "localhost:PORT", for CUPS_SERVER.
    std::string server() const { return "localhost:" + std::to_string(m_port); }
    std::string outputPath(const std::string& queue) const {
        return m_folder->path() + "/" + queue + ".out";
    }
    const std::string& folder() const { return m_folder->path(); }

  private:
    std::unique_ptr<TempDir> m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

/// An address of 127.0.0.1 where no print server answers: a bound socket that does not listen,
/// so connections are refused at once, for as long as the object lives.
class NoServer {
  public:
    NoServer();
    ~NoServer();
    NoServer(const NoServer&) = delete;
    NoServer& operator=(const NoServer&) = delete;
    /// "localhost:PORT", for CUPS_SERVER.
    std::string server() const { return "localhost:" + std::to_string(m_port); }

  private:
    int m_fd = -1;
    int m_port = 0;
};

/// One job as the scheduler reports it.
struct JobInfo {
    int id = 0;
    std::string title;
    std::string state;  ///< "completed", "pending", "aborted", ...
    /// Job attributes asked for by name, as text ("orientation-requested" -> "4").
    std::map<std::string, std::string> attributes;
};

/// Tests that print through a private scheduler. The scheduler is started once per process,
/// with queues "testq" (the default) and "other", and stopped when the process ends. HOME (a
/// temporary folder, so lpoptions goes there), CUPS_SERVER and TMPDIR are set once for the
/// whole process, before its first CUPS call; DISPLAY and WAYLAND_DISPLAY are removed. Each
/// test gets a fresh XDG_CONFIG_HOME and starts with no lpoptions and "testq" as the default.
/// Skipped when cupsd is not installed.
class CupsdTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    const PrivateCupsd& cupsd() const { return *m_cupsd; }
    /// The profile folder of this test (XDG_CONFIG_HOME).
    const TempDir& config() const { return *m_config; }
    /// The user's lpoptions file.
    static std::string lpoptionsPath();

    /// Every job of `queue` the scheduler knows, oldest first.
    static std::vector<JobInfo> jobs(const std::string& queue);
    /// Waits (up to 20 s) until `queue` has `count` completed jobs, and returns its jobs.
    static std::vector<JobInfo> waitForCompletedJobs(const std::string& queue, size_t count);
    /// The job `id` with the job attributes `names` filled in.
    static JobInfo job(int id, const std::vector<std::string>& names);

  private:
    const PrivateCupsd* m_cupsd = nullptr;
    std::unique_ptr<TempDir> m_config;
    std::unique_ptr<ScopedEnv> m_configEnv;
};
