#include "shell/batch_run.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "dialogs/printer_setup.h"
#include "listing/page_layout.h"
#include "listing/print_run.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/pdf_driver.h"
#include "platform/printer_drivers.h"
#include "platform/profile.h"
#include "queue/command_line.h"
#include "settings/listing_settings.h"
#include "shell/terminal_text.h"

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void onSignal(int signo) {
    g_signal = signo;
}

// The signals that cancel the run: the document being written is thrown away and the files
// not printed are named. A hang-up (the terminal closed) is one of them.
constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};

void catchSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signo : kCancelSignals) sigaction(signo, &action, nullptr);
}

std::string signalName(int signo) {
    switch (signo) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signo);
    }
}

// One line on stderr. Names in it are quoted by the caller; whatever else might reach the
// terminal raw is shown as "?".
void report(const std::string& text) {
    std::fprintf(stderr, "reamwise: %s\n", printableText(text).c_str());
}

// The window's status line tells how to stop a run with the keyboard; here it is Ctrl+C.
std::string batchStatus(std::string_view text) {
    static constexpr std::string_view kWindowHint = "Hit <ESC> to abort";
    std::string status = printableText(text);
    if (size_t at = status.find(kWindowHint); at != std::string::npos)
        status.replace(at, kWindowHint.size(), "Press Ctrl+C to abort");
    return status;
}

// The print run's host without a window: the queue has no view, the status line and the
// progress go to a terminal when stderr is one, and the message pump only looks for a
// signal that asks to stop.
class BatchHost : public PrintRunHost {
  public:
    BatchHost(ListingSettings settings, PrinterSelection printer)
        : m_settings(std::move(settings)),
          m_printer(std::move(printer)),
          m_terminal(::isatty(STDERR_FILENO)) {}

    const ListingSettings& settings() const override { return m_settings; }
    FileQueue& queue() override { return m_queue; }
    void setPrinting(bool) override {}

    void setStatusText(std::string_view text) override {
        m_status = batchStatus(text);
        m_percent = -1;
        if (text.empty()) clearProgress();
    }

    void setProgress(std::uint64_t done, std::uint64_t total) override {
        if (!m_terminal || total == 0) return;
        int percent = int(done * 100 / total);
        if (percent == m_percent) return;
        m_percent = percent;
        std::fprintf(stderr, "\r%s %3d%%", m_status.c_str(), percent);
        m_progressShown = true;
    }

    PumpResult pumpMessages() override {
        return g_signal ? PumpResult::Cancel : PumpResult::Continue;
    }

    void columnsReduced(int stored, int used) override {
        if (m_columnsReported) return;
        m_columnsReported = true;
        clearProgress();
        report(columnsReducedText(stored, used));
    }

    void textNoted(std::string_view path, const TextNotes& notes) override {
        for (const std::string& line : textNotesText(notes)) {
            clearProgress();
            report(quotedName(path) + ": " + line);
        }
    }

    std::unique_ptr<platform::DeviceContext> createPrinterContext() override {
        if (!m_printer.names) return nullptr;
        return platform::createPrinterContext(*m_printer.names,
                                              m_printer.mode ? &*m_printer.mode : nullptr);
    }

    void fileDone(const QueueEntry& entry, bool printed,
                  const platform::DeviceContext& dc) override {
        clearProgress();
        if (printed) {
            std::string where = dc.destination();
            int pages = dc.lastDocumentPages();
            report(quotedName(entry.path) + ": " +
                   (where.empty() ? std::string("empty, nothing printed")
                                  : std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                                        " printed to " + where));
        } else if (!g_signal) {
            report(quotedName(entry.path) + ": " + dc.lastError());
            m_failed = true;
        }
    }

    void fileFailed(const QueueEntry& entry, const platform::FileError& error) override {
        clearProgress();
        report(quotedName(entry.path) + ": " + error.reason());
        m_failed = true;
    }

    bool failed() const { return m_failed; }
    void setFailed() { m_failed = true; }

  private:
    void clearProgress() {
        if (!m_progressShown) return;
        std::fprintf(stderr, "\r\033[K");
        m_progressShown = false;
    }

    ListingSettings m_settings;
    PrinterSelection m_printer;
    FileQueue m_queue;
    bool m_terminal;
    bool m_progressShown = false;
    bool m_failed = false;
    bool m_columnsReported = false;
    int m_percent = -1;
    std::string m_status;
};

std::string describe(const platform::DeviceNames& names) {
    return names.device + " (" + names.driver + (names.output.empty() ? "" : ", " + names.output) +
           ")";
}

// Why an argument queued nothing, in the words of the system where it applies.
std::string whyNothingMatched(const std::string& argument) {
    if (argument.empty()) return platform::errorText(ENOENT);
    const auto full = platform::absolutePath(argument, platform::currentDirectory());
    if (!full) return platform::currentDirectoryError();
    // A name that exists, or one that is no pattern, is a file that cannot be printed.
    if (platform::nameExists(*full) || argument.find_first_of("*?") == std::string::npos) {
        const std::string why = platform::whyNotRegularFile(*full);
        return why.empty() ? "no file matches" : why;
    }
    const std::string why = platform::folderError(platform::splitPath(*full).dir);
    return why.empty() ? "no file matches" : why;
}

// Says once that a settings file is there but cannot be read: its settings are not used.
void reportUnreadable(const std::string& path) {
    std::string fault;
    platform::loadIniFile(path, fault);
    if (!fault.empty()) report(fault + "; the defaults are used instead");
}

// Why the printer could not be set up, when the system can say: the built-in PDF printer
// writes into the current folder, which may be gone.
std::string whyNoPrinter(const platform::DeviceNames& printer) {
    const auto driver = platform::loadPrinterDriver(printer.driver);
    if (!driver || driver->name() != platform::PdfDriver::kDriverName || !printer.output.empty())
        return {};
    const std::string why = platform::currentDirectoryError();
    return why.empty() ? std::string() : ": the current folder: " + why;
}

}  // namespace

int runBatch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        report("no files to print");
        return kExitUsage;
    }
    catchSignals();
    if (platform::profileDirectory().empty())
        report(
            "there is no folder for the settings (the user has no home folder); the "
            "defaults are used instead");
    // The settings are read once, and a file that is there but cannot be read is named.
    std::string fault;
    const platform::IniSnapshot stored =
        platform::loadIniFile(platform::profilePath(kSettingsFile), fault);
    if (!fault.empty()) report(fault + "; the defaults are used instead");
    ListingSettings settings = loadListingSettings(stored);
    reportUnreadable(platform::profilePath("win.ini"));

    PrinterSelection printer;
    printer.names = platform::defaultPrinter();
    if (!printer.names) {
        report("no default printer: set one in the \"Device\" entry of section [windows] of " +
               platform::profilePath("win.ini"));
        return kExitUsage;
    }
    printer.mode = platform::printerSettings(*printer.names);
    if (!printer.mode) {
        report("the default printer " + describe(*printer.names) + " is not available");
        return kExitUsage;
    }
    applyOrientation(printer, settings.landscape);

    const platform::DeviceNames printerNames = *printer.names;
    BatchHost host(std::move(settings), std::move(printer));
    for (const std::string& unmatched :
         queueArguments(host.queue(), PathExpander(), arguments, nullptr)) {
        report(quotedName(unmatched) + ": " + whyNothingMatched(unmatched));
        host.setFailed();
    }

    while (!host.queue().empty() && !g_signal) {
        RunResult result = printQueue(host);
        if (result == RunResult::NoPrinter) {
            report("cannot print on " + describe(printerNames) + whyNoPrinter(printerNames));
            for (const QueueEntry& entry : host.queue().entries())
                report(quotedName(entry.path) + ": not printed");
            return kExitSomeFailed;
        }
        // A file that cannot be read stays at the head: skip it and go on with the rest.
        if (result == RunResult::FileError) host.queue().removeAt(0);
    }
    if (g_signal) {
        report("cancelled by " + signalName(g_signal));
        return 128 + g_signal;
    }
    return host.failed() ? kExitSomeFailed : kExitOk;
}
