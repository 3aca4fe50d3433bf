// The switch's command line: it runs without arguments and answers --help and --version.
#pragma once

#include <string>
#include <vector>

namespace orientation {

/// What the command line asks for: set the orientation, print a text and exit 0, or fail
/// with exit code 2.
struct CommandLine {
    enum class Action { Run, PrintHelp, PrintVersion, Fail };
    Action action = Action::Run;
    std::string message;  ///< the help or version text (for stdout) or the error (for stderr)
};

/// Exit codes of the switch.
constexpr int kExitOk = 0;      ///< the printer now has a valid orientation
constexpr int kExitFailed = 1;  ///< the orientation could not be set; a message said why
constexpr int kExitUsage = 2;   ///< an unknown argument

/// The action for the arguments after the program name of `program`, the build that sets
/// `orientation` (1 portrait, 2 landscape): the first of --help (or -h) and --version decides,
/// and any other argument before them is an error.
CommandLine parseCommandLine(const std::string& program, int orientation,
                             const std::vector<std::string>& arguments);

}  // namespace orientation
