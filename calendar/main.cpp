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

int main(int argc, char** argv) {
    using lunard::CommandLine;
    // Read before any window-system connection, so that --help works without a display.
    const CommandLine command =
        lunard::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
        case CommandLine::Action::PrintHelp:
        case CommandLine::Action::PrintVersion:
            std::cout << command.message;
            return 0;
        case CommandLine::Action::Fail:
            std::cerr << command.message;
            return 2;
        case CommandLine::Action::Run:
            break;
    }

    QApplication app(argc, argv);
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
    lunard::CalendarWindow window(model);
    window.show();
    return QApplication::exec();
}
