#include "shell/batch_run.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "dialogs/printer_setup.h"
#include "listing/print_run.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "queue/command_line.h"
#include "settings/listing_settings.h"

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void onSignal(int signo) {
    g_signal = signo;
}

void catchSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void report(const std::string& text) {
    std::fprintf(stderr, "reamwise: %s\n", text.c_str());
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

    void SetStatusText(std::string_view text) override {
        m_status = text;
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

    std::unique_ptr<platform::DeviceContext> createPrinterDC() override {
        if (!m_printer.names) return nullptr;
        return platform::createPrinterDC(*m_printer.names,
                                         m_printer.mode ? &*m_printer.mode : nullptr);
    }

    void fileDone(const QueueEntry& entry, bool printed,
                  const platform::DeviceContext& dc) override {
        clearProgress();
        if (printed) {
            std::string where = dc.destination();
            int pages = dc.lastDocumentPages();
            report(entry.path + ": " +
                   (where.empty() ? std::string("empty, nothing printed")
                                  : std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                                        " printed to " + where));
        } else if (!g_signal) {
            report(entry.path + ": " + dc.lastError());
            m_failed = true;
        }
    }

    void fileFailed(const QueueEntry& entry, const platform::FileError& error) override {
        clearProgress();
        report(entry.path + ": " + error.reason());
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
    int m_percent = -1;
    std::string m_status;
};

std::string describe(const platform::DevNames& names) {
    return names.device + " (" + names.driver + (names.output.empty() ? "" : ", " + names.output) +
           ")";
}

// Why an argument queued nothing, in the words of the system where it applies.
std::string whyNothingMatched(const std::string& argument) {
    auto full = platform::fullPath(argument, platform::currentDirectory());
    if (full && platform::isDirectory(*full)) return platform::errorText(EISDIR);
    if (argument.find_first_of("*?") == std::string::npos) return platform::errorText(ENOENT);
    return "no file matches";
}

}  // namespace

int RunBatch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        report("no files to print");
        return kExitUsage;
    }
    catchSignals();
    platform::IniFile profile(platform::profilePath(kSettingsFile));
    ListingSettings settings = LoadListingSettings(profile);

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
    ApplyOrientation(printer, settings.m_nLandscape);

    const platform::DevNames printerNames = *printer.names;
    BatchHost host(std::move(settings), std::move(printer));
    for (const std::string& unmatched :
         OnCommandLine(host.queue(), PathExpander(), arguments, nullptr)) {
        report(unmatched + ": " + whyNothingMatched(unmatched));
        host.setFailed();
    }

    while (!host.queue().empty() && !g_signal) {
        RunResult result = PrintQueue(host);
        if (result == RunResult::NoPrinter) {
            report("cannot print on " + describe(printerNames));
            for (const QueueEntry& entry : host.queue().entries())
                report(entry.path + ": not printed");
            return kExitSomeFailed;
        }
        // A file that cannot be read stays at the head: skip it and go on with the rest.
        if (result == RunResult::FileError) host.queue().RemoveAt(0);
    }
    if (g_signal) {
        report(std::string("cancelled by ") + (g_signal == SIGINT ? "SIGINT" : "SIGTERM"));
        return 128 + g_signal;
    }
    return host.failed() ? kExitSomeFailed : kExitOk;
}
