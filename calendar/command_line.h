// lunard's command line: it runs without arguments and answers --help and --version.
#pragma once

#include <string>
#include <vector>

namespace lunard {

/// What the command line asks for: open the calendar, print a text and exit 0, or fail with
/// exit code 2.
struct CommandLine {
    enum class Action { Run, PrintHelp, PrintVersion, Fail };
    Action action = Action::Run;
    std::string message;  // the help or version text (for stdout) or the error (for stderr)
};

/// Returns the action for the arguments after the program name: the first of --help (or -h)
/// and --version decides, and any other argument before them is an error.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace lunard
