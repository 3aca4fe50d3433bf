// portrait and landscap: set the default printer's paper orientation and exit. One source,
// built twice: NEW_ORIENTATION (1 portrait, 2 landscape) and PROGRAM_NAME say which build.
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "orientation/command_line.h"
#include "orientation/flip_printer.h"
#include "platform/display/display_check.h"
#include "platform/drivers/printer_drivers.h"
#include "platform/system/profile.h"
#include "platform/system/standard_output.h"

namespace {

// Qt's own options from the command line, for the message box.
std::vector<std::string> g_qtArguments;

// Shows a message box when a display can be reached. Qt is told to fall back to its
// offscreen platform rather than abort when it cannot connect; a box there would wait for a
// click that never comes, so it is not shown. Returns whether the box was shown.
bool showMessageBox(const std::string& text, const std::string& caption) {
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
    qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");

    static char name[] = PROGRAM_NAME;
    std::vector<char*> argv{name};
    for (std::string& argument : g_qtArguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    QApplication app(argc, argv.data());
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
    return true;
}

void report(const std::string& text, const std::string& caption) {
    if (platform::visibleDisplayReachable(g_qtArguments) && showMessageBox(text, caption)) return;
    std::cerr << PROGRAM_NAME << ": " << text << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    using orientation::CommandLine;
    const CommandLine command = orientation::parseCommandLine(
        PROGRAM_NAME, NEW_ORIENTATION, std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
        case CommandLine::Action::PrintHelp:
        case CommandLine::Action::PrintVersion:
            return platform::writeStandardOutput(PROGRAM_NAME, command.message)
                       ? orientation::kExitOk
                       : orientation::kExitFailed;
        case CommandLine::Action::Run:
            break;
    }
    std::cerr << command.warning;
    g_qtArguments = command.qtArguments;

    // A win.ini that is there but cannot be read (a FIFO, a folder, far too large) holds the
    // default printer and its orientation: both switches stop on it alike.
    std::string fault;
    platform::loadIniFile(platform::profilePath("win.ini"), fault);
    if (!fault.empty()) {
        report(fault + "; the orientation is not changed", orientation::kCaption);
        return orientation::kExitFailed;
    }

    const orientation::SwitchServices services{platform::defaultPrinterEntry(),
                                               platform::loadPrinterDriver, report};
    const int result = orientation::flipPrinter(services, NEW_ORIENTATION);
    return orientation::isValidOrientation(result) ? orientation::kExitOk
                                                   : orientation::kExitFailed;
}
