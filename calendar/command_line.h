// lunard's command line: it answers --help and --version, hands Qt's own options to Qt and
// ignores every other argument.
#pragma once

#include <string>
#include <vector>

namespace lunard {

/// What the command line asks for: open the calendar, or print a text and exit 0.
struct CommandLine {
    enum class Action { Run, PrintHelp, PrintVersion };
    Action action = Action::Run;
    std::string message;                   // the help or version text (for stdout)
    std::vector<std::string> qtArguments;  // Qt's own options with their values, for Run
    std::string warning;  // one line for stderr naming the ignored arguments, or empty
};

/// Returns the action for the arguments after the program name: the first of --help (or -h)
/// and --version decides; otherwise the calendar runs with Qt's own options (-display,
/// -platform ...) and a warning naming any other argument.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace lunard
