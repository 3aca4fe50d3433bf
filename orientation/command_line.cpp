#include "orientation/command_line.h"

namespace orientation {

CommandLine parseCommandLine(const std::string& program, int orientation,
                             const std::vector<std::string>& arguments) {
    const std::string usage = "Usage: " + program + " [--help] [--version]\n";
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            const std::string which = orientation == 2 ? "landscape" : "portrait";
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
                        "\n"
                        "Exit status: 0 when the printer now has a valid orientation, 1 when "
                        "it could\n"
                        "not be set (a message says why), 2 for an unknown argument.\n"};
        }
        if (argument == "--version") {
            return {CommandLine::Action::PrintVersion, program + " " SUITE_VERSION "\n"};
        }
        return {CommandLine::Action::Fail,
                program + ": unknown argument '" + argument + "'\n" + usage};
    }
    return {};
}

}  // namespace orientation
