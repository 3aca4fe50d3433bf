#include "listing/print_run.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "listing/print_file.h"

int scaleFontHeight(int points, int dpi) {
    long long product = static_cast<long long>(points) * dpi;
    long long magnitude = (std::llabs(product) + 36) / 72;
    return int(product < 0 ? -magnitude : magnitude);
}

namespace {

// The printer of a run: its device context with the listing font selected.
struct RunPrinter {
    std::unique_ptr<platform::DeviceContext> dc;
    platform::DeviceContext::FontId font = 0;
    platform::DeviceContext::FontId previousFont = 0;
};

// Sets the printing state and makes the printer with the listing font scaled to it; without
// a printer, clears the state again and gives nothing.
std::optional<RunPrinter> beginRun(PrintRunHost& host) {
    host.setPrinting(true);
    RunPrinter printer;
    printer.dc = host.createPrinterContext();
    if (!printer.dc) {
        host.setStatusText("");
        host.setPrinting(false);
        return std::nullopt;
    }
    platform::FontRequest font = host.settings().font;
    font.height = scaleFontHeight(font.height, printer.dc->dotsPerInchY());
    printer.font = printer.dc->createFont(font);
    printer.previousFont = printer.dc->selectFont(printer.font);
    return printer;
}

void endRun(PrintRunHost& host, RunPrinter& printer) {
    printer.dc->selectFont(printer.previousFont);
    host.setStatusText("");
}

// What became of one file: printed completely or not, refused, or not opened or read.
enum class FileOutcome { Printed, NotPrinted, Refused, FileError };

// Prints one file; reports a file refused or not read to the host.
FileOutcome printOne(PrintRunHost& host, RunPrinter& printer, const QueueEntry& entry) {
    try {
        return printFile(*printer.dc, printer.font, entry.path, entry.shown, host)
                   ? FileOutcome::Printed
                   : FileOutcome::NotPrinted;
    } catch (const RefusedFile& refused) {
        host.fileRefused(entry, refused);
        return FileOutcome::Refused;
    } catch (const platform::FileError& error) {
        host.fileFailed(entry, error);
        return FileOutcome::FileError;
    }
}

}  // namespace

RunResult printQueue(PrintRunHost& host) {
    std::optional<RunPrinter> printer = beginRun(host);
    if (!printer) return RunResult::NoPrinter;

    RunResult result = RunResult::Completed;
    FileQueue& queue = host.queue();
    while (result == RunResult::Completed && !queue.empty()) {
        const QueueEntry entry = queue.at(0);
        const FileOutcome outcome = printOne(host, *printer, entry);
        if (outcome == FileOutcome::FileError) {
            result = RunResult::FileError;
            break;
        }
        queue.removeAt(0);
        if (outcome == FileOutcome::Refused) continue;
        if (outcome == FileOutcome::NotPrinted) result = RunResult::Stopped;
        host.fileDone(entry, outcome == FileOutcome::Printed, *printer->dc);
    }

    endRun(host, *printer);
    if (result == RunResult::Completed) queue.shrinkToFit();
    host.setPrinting(false);
    return result;
}

RunResult printQueuedFile(PrintRunHost& host, const QueueEntry& queued) {
    const QueueEntry entry = queued;  // `queued` may be an entry of the queue, which changes
    std::optional<RunPrinter> printer = beginRun(host);
    if (!printer) return RunResult::NoPrinter;

    const FileOutcome outcome = printOne(host, *printer, entry);
    const RunResult result = outcome == FileOutcome::Printed     ? RunResult::Completed
                             : outcome == FileOutcome::FileError ? RunResult::FileError
                                                                 : RunResult::Stopped;
    if (outcome != FileOutcome::FileError) {
        // Looked up after the run: files may have been added or removed meanwhile.
        FileQueue& queue = host.queue();
        const auto& entries = queue.entries();
        const auto found = std::find(entries.begin(), entries.end(), entry);
        if (found != entries.end()) queue.removeAt(int(found - entries.begin()));
        if (outcome != FileOutcome::Refused)
            host.fileDone(entry, outcome == FileOutcome::Printed, *printer->dc);
    }

    endRun(host, *printer);
    host.setPrinting(false);
    return result;
}
