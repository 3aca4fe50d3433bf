// The window's memory over a long session: a ListingFrame on the offscreen platform with the
// platform's own printers, dialogs and help, and its settings in a temporary profile folder,
// prints small files to the PDF printer in batches, and the process's resident memory is
// sampled as it goes. Warnings are written to stderr instead of shown, so that a failure
// cannot stop the run in a modal box.
//
// Usage: window_memory [FILES [BATCH]]   (default 300 files in batches of 25)
// Prints the resident memory in KiB after each batch and the growth from the first 50 files
// to the end; fails when a file is not printed.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/profile.h"
#include "resources/reamwise/string_table.h"
#include "shell/listing_frame.h"

namespace {

// The resident memory of this process, in KiB.
long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A small C file of about 80 lines.
void writeSource(const std::string& path, int n) {
    std::ofstream out(path);
    out << "/* file " << n << " */\n#include <stdio.h>\n\n";
    for (int i = 0; i < 75; ++i)
        out << "int f" << i << "(int x) {\treturn x * " << i + n << " + " << i << "; }\n";
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 300;
    const int batch = argc > 2 ? std::atoi(argv[2]) : 25;
    if (files < 50 || batch < 1) {
        std::fprintf(stderr, "usage: window_memory [FILES (at least 50) [BATCH]]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "window-memory-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path work = pattern;
    fs::create_directories(work / "config");
    fs::create_directories(work / "out");
    fs::create_directories(work / "src");
    fs::create_directories(work / "run");
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    ::setenv("CUPS_SERVER", (work / "no-cups-here").c_str(), 1);  // the PDF printer only
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fs::permissions(work / "run", fs::perms::owner_all);
    std::ofstream(work / "config/win.ini")
        << "[windows]\nDevice=Print to PDF,PDF," << (work / "out").string() << "\n";
    std::ofstream(work / "config/quill.ini") << "[Reamwise]\nAutoStart=1\n";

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

    long after50 = 0, atEnd = 0;
    std::printf("%8s %12s\n", "files", "resident KiB");
    for (int done = 0; done < files;) {
        std::vector<std::string> paths;
        for (int i = 0; i < batch && done + i < files; ++i) {
            const std::string path = (work / "src" / ("file" + std::to_string(done + i) + ".c"));
            writeSource(path, done + i);
            paths.push_back(path);
        }
        frame->onFilesDropped(paths);  // with AutoStart the run starts once this is handled
        while (!frame->queue().empty() || frame->printing()) QCoreApplication::processEvents();
        const int before = done;
        done += int(paths.size());
        atEnd = residentKiB();
        std::printf("%8d %12ld\n", done, atEnd);
        if (before < 50 && done >= 50) after50 = atEnd;
    }
    frame.reset();

    int printed = 0;
    for (const auto& entry : fs::directory_iterator(work / "out"))
        printed += entry.path().extension() == ".pdf";
    std::printf(
        "printed %d of %d files; resident memory after 50 files %ld KiB, after %d "
        "files %ld KiB, growth %+ld KiB\n",
        printed, files, after50, files, atEnd, atEnd - after50);
    fs::remove_all(work);
    return printed == files && warnings == 0 ? 0 : 1;
}
