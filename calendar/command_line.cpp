/*
 * Turns the arguments after the program name into a CommandLine. Qt's own options are split off
 * first, and the rest are scanned in order. The first help or version flag returns at once with
 * its text; every other argument is collected and named in the warning of a Run result.
 */
#include "calendar/command_line.h"

#include "calendar/program_version.h"
#include "platform/display/qt_arguments.h"

namespace lunard {
namespace {

constexpr const char* kHelp =
    "Usage: lunard [--help] [--version] [QT-OPTION]...\n"
    "Shows a small calendar of the current month.\n"
    "\n"
    "Keys:\n"
    "  Left, Up       previous month\n"
    "  Right, Down    next month\n"
    "  Page Up        previous year\n"
    "  Page Down      next year\n"
    "  Home, End      first and last year of the calendar\n"
    "The scroll bar moves by month (arrows), by year (trough) or to any year (thumb).\n"
    "Right-click the calendar for its About box.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text and exit\n"
    "      --version  show the version and exit\n"
    "Qt's own options, such as -display DISPLAY and -platform NAME, are passed to Qt;\n"
    "other arguments are ignored.\n";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    const platform::SortedArguments sorted = platform::sortQtArguments(arguments);
    std::vector<std::string> ignored;
    for (const std::string& argument : sorted.own) {
        if (argument == "--help" || argument == "-h") {
            // A help or version flag ends the scan, so later arguments are neither checked nor
            // warned about; "--version --help" prints the version.
            return {CommandLine::Action::PrintHelp, kHelp, {}, {}};
        }
        if (argument == "--version") {
            return {CommandLine::Action::PrintVersion,
                    "lunard " + std::string(kVersion) + "\n",
                    {},
                    {}};
        }
        // Kept only for the warning line; such arguments change nothing else.
        ignored.push_back(argument);
    }
    return {CommandLine::Action::Run,
            {},
            sorted.qt,
            platform::ignoredArgumentsWarning("lunard", ignored)};
}

}  // namespace lunard
