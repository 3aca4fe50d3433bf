// The switch's command line: it answers --help and --version, keeps Qt's own options for its
// message box and ignores every other argument.
#pragma once

#include <string>
#include <vector>

namespace orientation {

/// What the command line asks for: set the orientation, or print a text and exit 0.
struct CommandLine {
    enum class Action { Run, PrintHelp, PrintVersion };
    Action action = Action::Run;
    std::string message;                   ///< the help or version text (for stdout)
    std::vector<std::string> qtArguments;  ///< Qt's own options with their values, for Run
    std::string warning;  ///< one line for stderr naming the ignored arguments, or empty
};

/// Exit codes of the switch.
constexpr int kExitOk = 0;      ///< the printer now has a valid orientation
constexpr int kExitFailed = 1;  ///< the orientation could not be set; a message said why

/// The action for the arguments after the program name of `program`, the build that sets
/// `orientation` (1 portrait, 2 landscape): the first of --help (or -h) and --version decides;
/// otherwise the switch runs with Qt's own options (-display, -platform ...) and a warning
/// naming any other argument.
CommandLine parseCommandLine(const std::string& program, int orientation,
                             const std::vector<std::string>& arguments);

}  // namespace orientation
