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
#include "platform/printer_drivers.h"

namespace {

bool displayNamed() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Shows a message box when a display can be reached. Qt is told to fall back to its
// offscreen platform rather than abort when it cannot connect; a box there would wait for a
// click that never comes, so it is not shown. Returns whether the box was shown.
bool showMessageBox(const std::string& text, const std::string& caption) {
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
    qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");

    static int argc = 1;
    static char name[] = PROGRAM_NAME;
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
    return true;
}

void report(const std::string& text, const std::string& caption) {
    if (displayNamed() && showMessageBox(text, caption)) return;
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
            std::cout << command.message;
            return orientation::kExitOk;
        case CommandLine::Action::Fail:
            std::cerr << command.message;
            return orientation::kExitUsage;
        case CommandLine::Action::Run:
            break;
    }

    const orientation::SwitchServices services{platform::defaultPrinterEntry(),
                                               platform::loadPrinterDriver, report};
    const int result = orientation::flipPrinter(services, NEW_ORIENTATION);
    return orientation::isValidOrientation(result) ? orientation::kExitOk
                                                   : orientation::kExitFailed;
}
