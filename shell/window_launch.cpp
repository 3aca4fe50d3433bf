/*
 * Finds and starts the window program from the command-line program. It reads this process's own
 * path from /proc, then asks windowProgramCandidates for the places to look. It replaces the
 * process with the first candidate that exists, and returns a message only when none could be run.
 */
#include "shell/window_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef REAMWISE_WINDOW_FROM_BINDIR
// A build may define this path to match its install layout; it is relative to the folder of the
// running program.
#define REAMWISE_WINDOW_FROM_BINDIR "../libexec/reamwise/reamwise-window"
#endif

namespace {

constexpr const char* kWindowProgram = "reamwise-window";

}  // namespace

std::vector<std::string> windowProgramCandidates(std::string_view selfPath,
                                                 std::string_view fromBinDir) {
    const size_t slash = selfPath.rfind('/');
    // A path with no slash stands for the current folder. For example, "/usr/bin/reamwise" gives
    // "/usr/bin/../libexec/reamwise/reamwise-window", then "/usr/bin/reamwise-window".
    const std::string folder(slash == std::string_view::npos ? "." : selfPath.substr(0, slash));
    return {folder + "/" + std::string(fromBinDir), folder + "/" + kWindowProgram};
}

std::string startWindowProgram(const std::vector<std::string>& files) {
    // The program's own file, not argv[0]: a name found on PATH has no folder.
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    // readlink adds no terminator and truncates silently, so a length that fills the buffer is
    // treated as a failure.
    if (length <= 0 || size_t(length) >= self.size())
        return std::string("cannot find the program's own folder: ") + std::strerror(errno);
    self.resize(size_t(length));

    std::vector<char*> args;
    args.push_back(const_cast<char*>("reamwise"));
    for (const std::string& file : files) args.push_back(const_cast<char*>(file.c_str()));
    args.push_back(nullptr);
    std::string tried;
    for (const std::string& candidate :
         windowProgramCandidates(self, REAMWISE_WINDOW_FROM_BINDIR)) {
        ::execv(candidate.c_str(), args.data());
        // execv returns only on failure. ENOENT moves on to the next candidate; any other error,
        // such as permission denied, ends the search at once.
        if (errno != ENOENT)
            return "cannot start the window program " + candidate + ": " + std::strerror(errno);
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    return "the window program is not installed (looked for " + tried + ")";
}
