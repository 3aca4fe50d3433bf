#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

/// Starts the built reamwise (`program`) with `arguments` in `folder`, its profile folder
/// `config` and no CUPS server answering, so the built-in PDF printer is the default; its
/// stdin reads `inFile` (/dev/null unless given), its stdout goes to `outFile` and its stderr
/// to `errFile`.
inline pid_t startReamwise(const char* program, const std::string& folder,
                           const std::string& config, const std::vector<std::string>& arguments,
                           const std::string& outFile, const std::string& errFile,
                           const std::string& inFile = "/dev/null") {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("CUPS_SERVER", (config + "/no-cups-here").c_str(), 1);
        if (!std::freopen(inFile.c_str(), "r", stdin) ||
            !std::freopen(outFile.c_str(), "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(127);
    }
    return pid;
}

/// Waits for `pid` to end: its exit status, or 128 + the signal that ended it.
inline int exitStatusOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Waits at most `seconds` for `pid` to end: its exit status as exitStatusOf gives it, or -1
/// when it was still running, in which case it is killed, so that a program that hangs fails
/// the test instead of hanging it.
inline int exitStatusWithin(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
