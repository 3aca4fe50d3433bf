#include "listing/print_run.h"

#include <cstdlib>

#include "listing/print_file.h"

int ScaleFontHeight(int points, int dpi) {
    long long product = static_cast<long long>(points) * dpi;
    long long magnitude = (std::llabs(product) + 36) / 72;
    return int(product < 0 ? -magnitude : magnitude);
}

RunResult PrintQueue(PrintRunHost& host) {
    host.setPrinting(true);
    std::unique_ptr<platform::DeviceContext> dc = host.createPrinterDC();
    if (!dc) {
        host.SetStatusText("");
        host.setPrinting(false);
        return RunResult::NoPrinter;
    }

    platform::LogFont font = host.settings().m_logFont;
    font.height = ScaleFontHeight(font.height, dc->logPixelsY());
    const platform::DeviceContext::FontId listingFont = dc->createFont(font);
    const platform::DeviceContext::FontId previousFont = dc->selectFont(listingFont);

    RunResult result = RunResult::Completed;
    FileQueue& queue = host.queue();
    while (result == RunResult::Completed && !queue.empty()) {
        const QueueEntry entry = queue.at(0);
        bool printed = false;
        try {
            printed = PrintFile(*dc, listingFont, entry.path, entry.shown, host);
        } catch (const platform::FileError& error) {
            host.fileFailed(entry, error);
            result = RunResult::FileError;
            break;
        }
        queue.RemoveAt(0);
        host.fileDone(entry, printed, *dc);
        if (!printed) result = RunResult::Stopped;
    }

    dc->selectFont(previousFont);
    host.SetStatusText("");
    if (result == RunResult::Completed) queue.Release();
    host.setPrinting(false);
    return result;
}
