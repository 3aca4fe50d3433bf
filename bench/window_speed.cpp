// The window's printing speed: a ListingFrame on the offscreen platform with the platform's own
// printers and dialogs, default settings in a temporary profile folder, prints one file to the
// PDF printer, as a user drops it on the window. Warnings go to stderr instead of a modal box.
//
// Usage: window_speed FILE
// Prints the seconds from the drop to the end of the run; fails when the file is not printed.
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/profile.h"
#include "resources/reamwise/string_table.h"
#include "shell/listing_frame.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_speed FILE\n");
        return 2;
    }
    const std::string file = std::filesystem::absolute(argv[1]).string();
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "window-speed-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path work = pattern;
    fs::create_directories(work / "config");
    fs::create_directories(work / "out");
    fs::create_directories(work / "run");
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    ::setenv("CUPS_SERVER", (work / "no-cups-here").c_str(), 1);  // the PDF printer only
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fs::permissions(work / "run", fs::perms::owner_all);
    std::ofstream(work / "config/win.ini")
        << "[windows]\nDevice=Print to PDF,PDF," << (work / "out").string() << "\n";

    QApplication app(argc, argv);
    platform::IniFile profile((work / "config/quill.ini").string());
    int warnings = 0;
    FrameServices services;
    services.profile = &profile;
    services.section = std::string(resourceString(IDS_SECTION));
    services.warn = [&](QWidget*, const QString&, const QString& text) {
        std::fprintf(stderr, "warning: %s\n", text.toLocal8Bit().constData());
        ++warnings;
    };
    auto frame = std::make_unique<ListingFrame>(std::move(services));
    frame->show();
    QCoreApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    frame->onFilesDropped({file});  // AutoStart is on by default: the run starts at once
    while (!frame->queue().empty() || frame->printing()) QCoreApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    frame.reset();

    const bool printed = fs::exists(work / "out" / (fs::path(file).filename().string() + ".pdf"));
    std::printf("%.3f\n", took.count());
    fs::remove_all(work);
    return printed && warnings == 0 ? 0 : 1;
}
