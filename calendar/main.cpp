// lunard: a small popup calendar of the current month.
#include <QApplication>
#include <QDate>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "calendar/calendar_window.h"
#include "calendar/command_line.h"
#include "calendar/month_model.h"
#include "platform/display/display_check.h"
#include "platform/system/standard_output.h"

int main(int argc, char** argv) {
    using lunard::CommandLine;
    // Read before any window-system connection, so that --help works without a display.
    const CommandLine command =
        lunard::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
        case CommandLine::Action::PrintHelp:
        case CommandLine::Action::PrintVersion:
            return platform::writeStandardOutput("lunard", command.message) ? 0 : 1;
        case CommandLine::Action::Run:
            break;
    }
    std::cerr << command.warning;
    if (const std::string reason = platform::noDisplayReason(command.qtArguments);
        !reason.empty()) {
        std::cerr << "lunard: no display could be opened (" << reason << ")\n";
        return 1;
    }

    // Qt sees the program name and its own options only.
    std::vector<std::string> qtArguments = command.qtArguments;
    std::vector<char*> qtArgv{argv[0]};
    for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArgv.size()) - 1;
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("lunard"));
    QApplication::setDesktopFileName(QStringLiteral("lunard"));

    // The calendar opens on today's month and does not follow the clock afterwards.
    const QDate today = QDate::currentDate();
    lunard::MonthModel model;
    try {
        model = lunard::initMonthModel(today.month() - 1, today.year() - lunard::kYearBase);
    } catch (const std::exception& error) {
        std::cerr << "lunard: cannot show today's date: " << error.what() << '\n';
        return 1;
    }
    lunard::CalendarWindow window(model, lunard::CalendarDate{today.year() - lunard::kYearBase,
                                                              today.month() - 1, today.day()});
    window.show();
    return QApplication::exec();
}
