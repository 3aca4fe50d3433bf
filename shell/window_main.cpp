// The listing printer's window program. `reamwise` starts it for a run with no print option,
// so that a run without a window never loads the widget toolkit; every argument is a file or
// wildcard pattern to queue once the frame is shown.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/display_check.h"
#include "shell/batch_run.h"
#include "shell/listing_app.h"

namespace {

// Tells the user on the standard error stream, under the program's name.
void reportOnStderr(const std::string& message) {
    std::fprintf(stderr, "reamwise: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> files(argv + 1, argv + argc);
    // Qt would abort the program without a display: say so, and how to print without one.
    const std::string noDisplay = platform::noDisplayReason({});
    if (!noDisplay.empty()) {
        std::fprintf(stderr,
                     "reamwise: no display could be opened (%s); --batch prints without one\n",
                     noDisplay.c_str());
        return kExitSomeFailed;
    }
    // Qt is given no arguments of its own, so every argument stays a file name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("reamwise"));
    QApplication::setDesktopFileName(QStringLiteral("reamwise"));
    ListingApp theApp(files, reportOnStderr);
    if (!theApp.start()) return kExitSomeFailed;
    return QApplication::exec();
}
