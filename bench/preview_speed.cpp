// How fast the print preview shows a large file, and how much memory it takes: a ListingFrame
// on the offscreen platform with the built-in PDF printer, its settings in a temporary profile
// folder, queues FILE and gives File, Preview. Times, each the best of five:
//   first page: from the command to the first page drawn in the preview window;
//   page 500:   from typing 500 in the page box (page 1 shown) to page 500 drawn;
//   next page:  from Page Down on page 499 to page 500 drawn;
//   count:      from the command to the page count found in the background.
// With --memory only the preview is opened, taken to page 500 (or the last page) and left to
// count, so that the process's peak memory can be compared between file sizes
// (bench/preview_speed.sh does that). With --screenshot PNG the preview is opened and the
// screen saved as PNG, for a look at it on a real display (xvfb-run with QT_QPA_PLATFORM=xcb).
//
// Usage: preview_speed [--memory | --screenshot PNG] FILE
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/profile.h"
#include "preview/preview_window.h"
#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/string_table.h"
#include "shell/listing_frame.h"

namespace {

namespace fs = std::filesystem;

void waitForCount(PreviewWindow& preview) {
    while (preview.counting()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const bool memoryOnly = argc == 3 && std::strcmp(argv[1], "--memory") == 0;
    const bool screenshot = argc == 4 && std::strcmp(argv[1], "--screenshot") == 0;
    if (argc < 2 || (argc > 2 && !memoryOnly && !screenshot)) {
        std::fprintf(stderr, "usage: preview_speed [--memory | --screenshot PNG] FILE\n");
        return 2;
    }
    const std::string file = fs::absolute(argv[argc - 1]).string();

    std::string pattern = (fs::temp_directory_path() / "preview-speed-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path work = pattern;
    fs::create_directories(work / "config");
    fs::create_directories(work / "run");
    fs::permissions(work / "run", fs::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    ::setenv("CUPS_SERVER", (work / "no-cups-here").c_str(), 1);  // the PDF printer only
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::ofstream(work / "config/win.ini")
        << "[windows]\nDevice=Print to PDF,PDF," << work.string() << "\n";
    std::ofstream(work / "config/quill.ini") << "[Reamwise]\nAutoStart=0\n";

    QApplication app(argc, argv);
    platform::IniFile profile((work / "config/quill.ini").string());
    FrameServices services;
    services.profile = &profile;
    services.section = std::string(resourceString(IDS_SECTION));
    auto frame = std::make_unique<ListingFrame>(std::move(services));
    frame->show();
    frame->onFilesDropped({file});
    QCoreApplication::processEvents();

    int status = 0;
    if (screenshot) {
        frame->onCommand(Command::Preview);
        QTest::qWait(1000);  // shown and painted
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.save(QString::fromLocal8Bit(argv[2]))) status = 1;
    } else if (memoryOnly) {
        frame->onCommand(Command::Preview);
        PreviewWindow& preview = *frame->previewWindow();
        preview.showPage(500);
        waitForCount(preview);
        std::printf("pages %d, shown %d\n", preview.navigation().pageCount().value_or(-1),
                    preview.navigation().page());
    } else {
        double first = 1e9, page500 = 1e9, next = 1e9, count = 1e9, cold = 0;
        int pages = 0;
        for (int round = 0; round < 5; ++round) {
            if (frame->previewWindow()) frame->previewWindow()->close();
            QElapsedTimer timer;
            timer.start();
            frame->onCommand(Command::Preview);
            first = std::min(first, msSince(timer));
            if (round == 0) cold = msSince(timer);
            PreviewWindow& preview = *frame->previewWindow();
            if (preview.pageImage().isNull()) status = 1;
            if (round == 0 && std::getenv("PREVIEW_SPEED_IMAGE"))
                preview.pageImage().save(
                    QString::fromLocal8Bit(std::getenv("PREVIEW_SPEED_IMAGE")));
            waitForCount(preview);
            count = std::min(count, msSince(timer));
            pages = preview.navigation().pageCount().value_or(0);

            timer.restart();
            preview.showPage(500);
            page500 = std::min(page500, msSince(timer));
            if (preview.navigation().page() != std::min(500, pages)) status = 1;

            preview.showPage(499);
            timer.restart();
            QTest::keyClick(&preview, Qt::Key_PageDown);
            next = std::min(next, msSince(timer));
            if (preview.navigation().page() != std::min(500, pages)) status = 1;
        }
        std::printf(
            "%d pages; first page %.1f ms (the window's first time %.1f ms), page 500 "
            "%.1f ms, next page %.1f ms, count %.1f ms\n",
            pages, first, cold, page500, next, count);
    }
    frame.reset();
    fs::remove_all(work);
    return status;
}
