/*
 * Turns the switch's arguments into one action. The arguments are first split into Qt's own
 * options and the rest; only the rest are scanned, in order, and the first help or version flag
 * ends the scan with its text. When neither appears, the action is Run, carrying the Qt options
 * and a warning built from every other argument.
 */
#include "orientation/command_line.h"

#include "platform/display/qt_arguments.h"

namespace orientation {

CommandLine parseCommandLine(const std::string& program, int orientation,
                             const std::vector<std::string>& arguments) {
    const std::string usage = "Usage: " + program + " [--help] [--version]\n";
    const platform::SortedArguments sorted = platform::sortQtArguments(arguments);
    std::vector<std::string> ignored;
    for (const std::string& argument : sorted.own) {
        if (argument == "--help" || argument == "-h") {
            // Any orientation other than 2 is described as portrait.
            const std::string which = orientation == 2 ? "landscape" : "portrait";
            // Returning here stops the scan, so arguments after the flag are neither checked nor
            // named in the warning: for "foo --help", foo is never warned about.
            return {CommandLine::Action::PrintHelp,
                    usage + "Sets the paper orientation of the default printer to " + which +
                        ", as the printer's\n"
                        "default setting, and exits. It says nothing when it succeeds.\n"
                        "\n"
                        "The default printer is the \"Device\" entry (device,driver,port) of "
                        "section\n"
                        "[windows] of $XDG_CONFIG_HOME/win.ini; without that entry, the default "
                        "CUPS\n"
                        "destination, else the built-in printer \"Print to PDF\".\n"
                        "\n"
                        "Options:\n"
                        "  -h, --help     show this text and exit\n"
                        "      --version  show the version and exit\n"
                        "Qt's own options, such as -display DISPLAY, are passed to Qt for the "
                        "message\n"
                        "box; other arguments are ignored.\n"
                        "\n"
                        "Exit status: 0 when the printer now has a valid orientation, 1 when "
                        "it could\n"
                        "not be set or stored (a message says why).\n",
                    {},
                    {}};
        }
        if (argument == "--version") {
            // SUITE_VERSION is joined to the adjacent literals at compile time, so it must expand
            // to a string literal.
            return {CommandLine::Action::PrintVersion, program + " " SUITE_VERSION "\n", {}, {}};
        }
        // Only arguments that are neither flag reach this line.
        ignored.push_back(argument);
    }
    // Run carries no message; its warning is empty when nothing was ignored.
    return {CommandLine::Action::Run,
            {},
            sorted.qt,
            platform::ignoredArgumentsWarning(program, ignored)};
}

}  // namespace orientation
