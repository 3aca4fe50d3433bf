#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display_check.h"
#include "platform/standard_output.h"
#include "shell/batch_run.h"
#include "shell/listing_app.h"

namespace {

const char* const kUsage =
    "Usage: reamwise [FILE|PATTERN]...\n"
    "       reamwise --batch [FILE|PATTERN]...\n"
    "Print text and source files as listings: a fixed-pitch font, several columns a page,\n"
    "line numbers, expanded tabs and a heading with the path, the modification time and\n"
    "the page number.\n"
    "\n"
    "  --batch     print the files on the default printer without a window and exit\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "A PATTERN may hold * and ?; a name without an extension also finds name.*, and a\n"
    "folder ending in / lists its files. A name that exists is taken as it is.\n"
    "Settings are read from $XDG_CONFIG_HOME/quill.ini, the default printer from\n"
    "$XDG_CONFIG_HOME/win.ini; the built-in printer \"Print to PDF\" writes TITLE.pdf into\n"
    "the current folder.\n"
    "\n"
    "Exit status: 0 when every file was printed, 1 when any was not, 2 for a usage error\n"
    "or when there is no printer, 128+N when cancelled by signal N.\n";

// Batch mode talks to the user itself; Qt's own diagnostics are for developers.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "reamwise: %s\n", qPrintable(message));
}

// Tells the user on the standard error stream, under the program's name.
void reportOnStderr(const std::string& message) {
    std::fprintf(stderr, "reamwise: %s\n", message.c_str());
}

// The window program: the frame queues `files` once it is shown. Qt is given no arguments of
// its own, so every argument stays a file name.
int runWindow(char* programName, const std::vector<std::string>& files) {
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("reamwise"));
    QApplication::setDesktopFileName(QStringLiteral("reamwise"));
    ListingApp theApp(files, reportOnStderr);
    if (!theApp.start()) return 1;
    return QApplication::exec();
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "reamwise: %s\nTry 'reamwise --help' for more information.\n",
                 message.c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    bool batch = false;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options && std::strcmp(arg, "--") == 0) {
            options = false;
        } else if (options && std::strcmp(arg, "--help") == 0) {
            return platform::writeStandardOutput("reamwise", kUsage) ? kExitOk : kExitSomeFailed;
        } else if (options && std::strcmp(arg, "--version") == 0) {
            return platform::writeStandardOutput("reamwise", "reamwise " SUITE_VERSION "\n")
                       ? kExitOk
                       : kExitSomeFailed;
        } else if (options && std::strcmp(arg, "--batch") == 0) {
            batch = true;
        } else if (options && arg[0] == '-' && arg[1] != '\0') {
            return usageError(std::string("unknown option '") + arg + "'");
        } else {
            files.emplace_back(arg);
        }
    }

    if (!batch) {
        // Qt would abort the program without a display: say so, and how to print without one.
        const std::string noDisplay = platform::noDisplayReason({});
        if (!noDisplay.empty()) {
            std::fprintf(stderr,
                         "reamwise: no display could be opened (%s); --batch prints without one\n",
                         noDisplay.c_str());
            return kExitSomeFailed;
        }
        return runWindow(argv[0], files);
    }

    // Fonts need a GUI application object; batch mode never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    return runBatch(files);
}
