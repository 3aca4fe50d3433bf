#include "listing/print_run.h"

#include <cstdlib>

#include "listing/print_file.h"

int scaleFontHeight(int points, int dpi) {
    long long product = static_cast<long long>(points) * dpi;
    long long magnitude = (std::llabs(product) + 36) / 72;
    return int(product < 0 ? -magnitude : magnitude);
}

RunResult printQueue(PrintRunHost& host) {
    host.setPrinting(true);
    std::unique_ptr<platform::DeviceContext> dc = host.createPrinterContext();
    if (!dc) {
        host.setStatusText("");
        host.setPrinting(false);
        return RunResult::NoPrinter;
    }

    platform::LogFont font = host.settings().font;
    font.height = scaleFontHeight(font.height, dc->dotsPerInchY());
    const platform::DeviceContext::FontId listingFont = dc->createFont(font);
    const platform::DeviceContext::FontId previousFont = dc->selectFont(listingFont);

    RunResult result = RunResult::Completed;
    FileQueue& queue = host.queue();
    while (result == RunResult::Completed && !queue.empty()) {
        const QueueEntry entry = queue.at(0);
        bool printed = false;
        try {
            printed = printFile(*dc, listingFont, entry.path, entry.shown, host);
        } catch (const platform::FileError& error) {
            host.fileFailed(entry, error);
            result = RunResult::FileError;
            break;
        }
        queue.removeAt(0);
        host.fileDone(entry, printed, *dc);
        if (!printed) result = RunResult::Stopped;
    }

    dc->selectFont(previousFont);
    host.setStatusText("");
    if (result == RunResult::Completed) queue.shrinkToFit();
    host.setPrinting(false);
    return result;
}
