#include "shell/batch_run.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "listing/page_layout.h"
#include "listing/print_run.h"
#include "listing/run_report.h"
#include "listing/time_stamp.h"
#include "platform/cups/cups_driver.h"
#include "platform/devices/pdf_device_context.h"
#include "platform/devices/pdf_driver.h"
#include "platform/drivers/printer_drivers.h"
#include "platform/printing/output_sinks.h"
#include "platform/printing/printer_selection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/standard_input.h"
#include "platform/system/standard_output.h"
#include "queue/command_line.h"
#include "resources/reamwise/string_table.h"
#include "settings/listing_settings.h"
#include "shell/borrowed_device_context.h"
#include "shell/file_sources.h"
#include "shell/installed_fonts.h"
#include "shell/joined_document.h"
#include "shell/printer_choice.h"
#include "shell/terminal_text.h"

namespace {

volatile std::sig_atomic_t g_signal = 0;

// The run stops at its next step once a signal asks; a step that does not end within this
// many seconds (waiting on a server, a FIFO, a slow disk) is not waited for.
constexpr unsigned kCancelGraceSeconds = 1;

extern "C" void onSignal(int signo) {
    if (g_signal == 0) ::alarm(kCancelGraceSeconds);
    g_signal = signo;
}

// The run did not stop in time: the program ends here. The document being written has no
// name yet, so nothing of it remains.
extern "C" void onCancelTimeout(int) {
    static const char kText[] = "reamwise: cancelled\n";
    (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(128 + (g_signal ? g_signal : SIGTERM));
}

// The signals that cancel the run: the document being written is thrown away and the files
// not printed are named. A hang-up (the terminal closed) is one of them.
constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};

void catchSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signo : kCancelSignals) sigaction(signo, &action, nullptr);
    action.sa_handler = onCancelTimeout;
    sigaction(SIGALRM, &action, nullptr);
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

// How much of a long run of report lines is gathered before it is written.
constexpr std::size_t kReportPiece = 16 * 1024;

// A line for stderr. Names in it are quoted by the caller; whatever else might reach the
// terminal raw is shown as "?".
std::string reportLine(const std::string& text) {
    return "reamwise: " + printableText(text) + "\n";
}

// One line on stderr.
void report(const std::string& text) {
    std::fputs(reportLine(text).c_str(), stderr);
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
    // `joined`, when given, is the one context every file is drawn on, into one document.
    BatchHost(ListingSettings settings, platform::PrinterSelection printer,
              std::unique_ptr<JoinedDocument> joined)
        : m_settings(std::move(settings)),
          m_printer(std::move(printer)),
          m_joined(std::move(joined)),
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
        const std::string name =
            !m_inputPath.empty() && path == m_inputPath ? std::string("stdin") : quotedName(path);
        for (const std::string& line : notesLines(name, notes, NoteWording::CommandLine)) {
            clearProgress();
            report(line);
        }
    }

    void highlightNoted(std::string_view path, std::string_view note) override {
        clearProgress();
        report(quotedName(path) + ": " + std::string(note));
    }

    std::unique_ptr<platform::DeviceContext> createPrinterContext() override {
        if (m_joined) return std::make_unique<BorrowedDeviceContext>(m_joined->context());
        if (!m_printer.names) return nullptr;
        return platform::createPrinterContext(*m_printer.names,
                                              m_printer.mode ? &*m_printer.mode : nullptr);
    }

    void fileDone(const QueueEntry& entry, bool printed,
                  const platform::DeviceContext& dc) override {
        clearProgress();
        if (m_joined && printed) m_joined->filePrinted(entry.shown, dc.lastDocumentPages());
        if (m_joined && !printed) m_joined->fileNotPrinted(entry.shown, "not printed");
        if (printed) {
            const std::string line =
                printedLine(nameOf(entry), dc.lastDocumentPages(), dc.destination());
            // A joined document is written only at the end: until then nothing is printed.
            if (m_joined)
                m_printedReports.append(line).push_back('\0');
            else
                report(line);
        } else if (!g_signal) {
            report(failedLine(nameOf(entry), dc.lastError()));
            m_failed = true;
        }
    }

    void fileFailed(const QueueEntry& entry, const platform::FileError& error) override {
        clearProgress();
        if (m_joined) m_joined->fileNotPrinted(entry.shown, error.reason());
        report(failedLine(nameOf(entry), error.reason()));
        m_failed = true;
    }

    void fileRefused(const QueueEntry& entry, const platform::FileError& why) override {
        clearProgress();
        if (m_joined) m_joined->fileNotPrinted(entry.shown, why.reason());
        report(failedLine(nameOf(entry), why.reason()));
        m_failed = true;
    }

    bool failed() const { return m_failed; }
    void setFailed() { m_failed = true; }

    /// The file the document will take the place of, when there is one: none of the files to
    /// print may be it.
    void setReplacedFile(std::optional<platform::FileIdentity> file) { m_replaced = file; }
    /// Notes a file queued with `identity`, which queueing found it with.
    void fileQueued(const platform::FileIdentity& identity) {
        if (m_replaced && identity == *m_replaced) m_queuedReplaced = true;
    }
    /// Notes a file queued as `path`, looked up only when the document replaces a file.
    void fileQueued(const std::string& path) {
        if (!m_replaced) return;
        if (const auto identity = platform::fileIdentity(path)) fileQueued(*identity);
    }
    /// Whether the file the document takes the place of is one of the files to print.
    bool queuedReplaced() const { return m_queuedReplaced; }

    /// Standard input is read through `path`, and named "stdin" in the reports.
    void setStandardInputPath(std::string path) { m_inputPath = std::move(path); }
    /// A queued file as the reports name it: quoted as the user gave it, or "stdin".
    std::string nameOf(const QueueEntry& entry) const {
        return !m_inputPath.empty() && entry.path == m_inputPath ? std::string("stdin")
                                                                 : quotedName(entry.path);
    }

    /// Readies the one document of every file, when the files are joined, for the files
    /// queued now.
    void beginJoined() {
        if (m_joined) m_joined->begin(m_queue.size(), m_settings.font);
    }

    /// Writes the one document of every file when the files are joined, then says what was
    /// printed in it; reports a failure. False when --pages names a page the document does not
    /// have: nothing was written.
    bool endJoined() {
        if (!m_joined) return true;
        std::string error;  // names the file, or the standard output
        switch (m_joined->finish(error)) {
            case JoinedDocument::Result::PastTheEnd:
                report("--pages: " + error + "; nothing was written");
                return false;
            case JoinedDocument::Result::Failed:
                if (!g_signal) report(error + "; nothing was printed");
                m_failed = true;
                return true;
            case JoinedDocument::Result::Written:
            case JoinedDocument::Result::Empty:
                break;
        }
        // A few lines a write: a document of many files has a line for each.
        std::string lines;
        for (std::size_t at = 0; at < m_printedReports.size();) {
            const std::size_t end = m_printedReports.find('\0', at);
            lines += reportLine(m_printedReports.substr(at, end - at));
            at = end + 1;
            if (lines.size() >= kReportPiece || at >= m_printedReports.size()) {
                std::fwrite(lines.data(), 1, lines.size(), stderr);
                lines.clear();
            }
        }
        return true;
    }

  private:
    void clearProgress() {
        if (!m_progressShown) return;
        std::fprintf(stderr, "\r\033[K");
        m_progressShown = false;
    }

    ListingSettings m_settings;
    platform::PrinterSelection m_printer;
    std::unique_ptr<JoinedDocument> m_joined;
    std::string m_inputPath;
    // The lines of the joined document, said once it is written; each ends with a NUL.
    std::string m_printedReports;
    FileQueue m_queue;
    bool m_terminal;
    bool m_progressShown = false;
    bool m_failed = false;
    std::optional<platform::FileIdentity> m_replaced;
    bool m_queuedReplaced = false;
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

// The settings of the run: the stored ones (or those of --settings), with the run's options
// put in. Nothing when the file --settings names cannot be read or a font asked for is not
// installed; that is said.
std::optional<ListingSettings> runSettings(const RunOptions& options) {
    std::string fault;
    platform::IniSnapshot stored;
    if (options.settingsFile) {
        // A file the user names must be there; it is read and never written.
        const std::string& path = *options.settingsFile;
        std::string why = platform::whyNotRegularFile(path);
        if (why.empty())
            stored = platform::loadIniFile(path, fault);
        else
            fault = quotedName(path) + ": " + why;
        if (!fault.empty()) {
            report("--settings: " + fault);
            return std::nullopt;
        }
    } else {
        if (platform::profileDirectory().empty())
            report(
                "there is no folder for the settings (the user has no home folder); the "
                "defaults are used instead");
        // The settings are read once, and a file that is there but cannot be read is named.
        stored = platform::loadIniFile(platform::profilePath(kSettingsFile), fault);
        if (!fault.empty()) report(fault + "; the defaults are used instead");
    }
    ListingSettings settings = loadListingSettings(stored);
    if (!options.encoding && !encodingUsable(settings.encoding)) {
        report("Encoding=" + quotedText(settings.encoding) +
               " in the settings: iconv knows no such encoding; ascii is used instead");
        settings.encoding.clear();
    }
    // A stored time format that dates nothing is not used; the command line's is checked.
    if (const std::string why = timeFormatProblem(settings.timeFormat);
        !why.empty() && !options.timeFormat) {
        report("the stored TimeFormat " + quotedText(settings.timeFormat) + " " + why +
               "; the default is used instead");
        settings.timeFormat = std::string(resourceString(IDS_DEFAULT_TIME_FORMAT));
    }
    applyRunOptions(options, settings);
    // The default face is always there: fontconfig gives a face made to its measure.
    if (options.font && !fontFamilyInstalled(options.font->face) &&
        ::strcasecmp(options.font->face.c_str(),
                     std::string(resourceString(IDS_DEFAULT_FACE)).c_str()) != 0) {
        report("--font: no font called " + quotedText(options.font->face) +
               " is installed (fc-list : family lists those that are)");
        return std::nullopt;
    }
    return settings;
}

// Puts the run's paper, copies and job attributes into the printer's settings; false, with
// the reason, when the printer takes none of them.
bool applyPrinterOptions(const RunOptions& options, platform::PrinterSelection& printer,
                         std::string& error) {
    platform::DeviceMode& mode = *printer.mode;
    if (options.paperSize) {
        mode.paperSize = *options.paperSize;
        mode.fields |= platform::kHasPaperSize;
    }
    const bool cups = printer.names->driver == platform::CupsDriver::kDriverName;
    if ((options.copies || !options.jobOptions.empty()) && !cups) {
        error = std::string(options.copies ? "--copies" : "--option") + " is for CUPS printers; " +
                quotedText(printer.names->device) + " takes none";
        return false;
    }
    if (options.copies) {
        mode.copies = *options.copies;
        mode.fields |= platform::kHasCopies;
    }
    mode.jobOptions = options.jobOptions;
    if (cups) {
        // The printing system picks the pages and puts several on a sheet.
        if (options.pages) mode.jobOptions.emplace_back("page-ranges", options.pages->jobValue());
        if (options.pagesPerSheet)
            mode.jobOptions.emplace_back("number-up", std::to_string(*options.pagesPerSheet));
        return true;
    }
    if (options.pages && !options.output) {
        error = "--pages picks pages of one document: on " + quotedText(printer.names->device) +
                " it needs --output (-o FILE, or - for standard output)";
        return false;
    }
    if (options.pagesPerSheet) mode.pagesPerSheet = *options.pagesPerSheet;
    return true;
}

// The one document -o names, drawn on the PDF printer's page, with the outline, the pages and
// the contents the options ask for; nothing, with the reason, when it cannot be written.
std::unique_ptr<JoinedDocument> joinedOutput(const RunOptions& options,
                                             const platform::DeviceMode& mode, std::string& error) {
    const std::string& output = *options.output;
    std::unique_ptr<platform::PrintSink> sink;
    if (output == "-") {
        if (!platform::standardOutputIsOpen()) {
            error = "the standard output is closed: the PDF cannot be written to it";
            return nullptr;
        }
        if (::isatty(STDOUT_FILENO)) {
            error = "-o -: the standard output is a terminal; send the PDF to a file or a program";
            return nullptr;
        }
        // A reader that goes away is an error of the write, not a signal that ends the run.
        std::signal(SIGPIPE, SIG_IGN);
        sink = std::make_unique<platform::StandardOutputSink>();
    } else if (const std::string why = platform::outputFileProblem(output); !why.empty()) {
        error = quotedName(output) + ": " + why;
        return nullptr;
    } else if (platform::isSpecialOutput(output)) {
        // A FIFO, a device or a socket takes the document as a stream; it stays where it is.
        std::signal(SIGPIPE, SIG_IGN);
        sink = std::make_unique<platform::SpecialFileSink>(output);
    } else {
        // A link to a file stays a link: the file it leads to is replaced.
        const std::optional<std::string> target = platform::linkTarget(output, error);
        if (!target) return nullptr;  // the reason names the link
        sink = std::make_unique<platform::NamedFileSink>(output, *target);
    }
    return std::make_unique<JoinedDocument>(
        std::make_unique<platform::PdfDeviceContext>(std::move(sink), mode,
                                                     platform::PdfDeviceContext::Documents::Joined),
        JoinedDocument::Options{options.pages.value_or(documents::PageRanges()), options.contents});
}

// Queues the files of one name of --files-from or one folder of --recursive, a relative name
// taken from `folder`; reports what was left out.
void queueSource(BatchHost& host, const std::string& name, const std::string& folder,
                 bool recursive) {
    const auto note = [&host](const std::string& path, const std::string& text, bool fault) {
        report(quotedName(path) + ": " + text);
        if (fault) host.setFailed();
    };
    std::vector<std::string> paths;
    for (documents::FoundFile& file : filesOfSource(name, folder, recursive, note)) {
        host.fileQueued(file.identity);
        paths.push_back(std::move(file.path));
    }
    host.queue().addToQueue(paths);
}

// Queues the files --files-from lists, in order; false when the list cannot be read.
bool queueListedFiles(BatchHost& host, const RunOptions& options,
                      platform::StandardInputFile& input) {
    std::string error;
    std::string list = *options.filesFrom;
    if (list == "-") {
        if (!input.read([] { return g_signal != 0; }, error)) {
            if (!g_signal) report("--files-from: standard input: " + error);
            return false;
        }
        list = input.path();
    }
    std::vector<std::string> names;
    if (!readFileList(list, options.nullSeparated, names, error)) {
        report("--files-from: " + quotedName(*options.filesFrom) + ": " + error);
        return false;
    }
    const std::string folder = platform::currentDirectory();
    for (const std::string& name : names) queueSource(host, name, folder, options.recursive);
    return true;
}

// Queues the run's files in order: "-" is standard input, read to its end first; the others
// as the command line queues them. Reports those that queue nothing.
void queueFiles(BatchHost& host, const std::vector<std::string>& files, bool recursive,
                platform::StandardInputFile& input) {
    for (const std::string& file : files) {
        if (recursive && file != "-" && platform::isDirectory(file)) {
            queueSource(host, file, platform::currentDirectory(), true);
            continue;
        }
        if (file == "-") {
            std::string error;
            if (input.path().empty() && !input.read([] { return g_signal != 0; }, error)) {
                if (!g_signal) report("standard input: " + error);
                host.setFailed();
                continue;
            }
            host.setStandardInputPath(input.path());
            host.queue().addEntry({input.path(), "stdin"});
            continue;
        }
        const int queued = host.queue().size();
        for (const std::string& unmatched :
             queueArguments(host.queue(), PathExpander(), {file}, nullptr)) {
            report(quotedName(unmatched) + ": " + whyNothingMatched(unmatched));
            host.setFailed();
        }
        for (int i = queued; i < host.queue().size(); ++i) host.fileQueued(host.queue().at(i).path);
    }
}

}  // namespace

int runBatch(const RunOptions& options) {
    std::vector<std::string> files = options.files;
    // Data piped in with no file named is the file to print.
    if (files.empty() && !options.filesFrom && platform::standardInputHasData())
        files.emplace_back("-");
    if (files.empty() && !options.filesFrom) {
        report("no files to print");
        return kExitUsage;
    }
    catchSignals();
    std::optional<ListingSettings> settings = runSettings(options);
    if (!settings) return kExitUsage;
    if (!options.output) reportUnreadable(platform::profilePath("win.ini"));

    std::string error;
    platform::PrinterSelection printer;
    printer.names = options.output ? platform::PdfDriver().printers().front()
                                   : choosePrinter(options.printer, error);
    if (!printer.names) {
        report(error);
        return kExitUsage;
    }
    printer.mode = options.output ? platform::PdfDriver::storedDefaults()
                                  : platform::printerSettings(*printer.names);
    if (!printer.mode) {
        report("the printer " + describe(*printer.names) + " is not available");
        return kExitUsage;
    }
    platform::applyOrientation(printer, settings->landscape);
    if (!applyPrinterOptions(options, printer, error)) {
        report(error);
        return kExitUsage;
    }
    std::unique_ptr<JoinedDocument> joined;
    if (options.output) {
        joined = joinedOutput(options, *printer.mode, error);
        if (!joined) {
            report(error);
            return kExitUsage;
        }
    }

    const platform::DeviceNames printerNames = *printer.names;
    BatchHost host(std::move(*settings), std::move(printer), std::move(joined));
    platform::StandardInputFile input;  // kept while the queue may print it
    // The document must not take the place of a file it lists.
    if (options.output && *options.output != "-")
        host.setReplacedFile(platform::fileIdentity(*options.output));
    queueFiles(host, files, options.recursive, input);
    if (options.filesFrom && !queueListedFiles(host, options, input)) return kExitUsage;
    if (host.queuedReplaced()) {
        report(quotedName(*options.output) +
               ": is one of the files to print; -o must name another file");
        return kExitUsage;
    }
    host.beginJoined();

    while (!host.queue().empty() && !g_signal) {
        RunResult result = printQueue(host);
        if (result == RunResult::NoPrinter) {
            report("cannot print on " + describe(printerNames) + whyNoPrinter(printerNames));
            for (const QueueEntry& entry : host.queue().entries())
                report(host.nameOf(entry) + ": not printed");
            return kExitSomeFailed;
        }
        // A file that cannot be read stays at the head: skip it and go on with the rest.
        if (result == RunResult::FileError) host.queue().removeAt(0);
    }
    // Writing the joined document may wait too (on a FIFO's reader): a signal ends that.
    const bool pagesFound = g_signal || host.endJoined();
    if (g_signal) {
        report("cancelled by " + signalName(g_signal));
        return 128 + g_signal;
    }
    if (!pagesFound) return kExitUsage;
    return host.failed() ? kExitSomeFailed : kExitOk;
}

int listPrinters() {
    return platform::writeStandardOutput("reamwise", printerList()) ? kExitOk : kExitSomeFailed;
}
