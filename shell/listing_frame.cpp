/*
 * Implements the main window of the listing printer. The window owns the file queue shown in its
 * list box, the chosen printer, the stored listing settings and an optional preview window, and
 * every menu item and accelerator goes through onCommand to the command table. Files arrive from
 * the command line (startUp), from drag and drop and from the Select dialog; each addition leads
 * to FilesAdded, which starts a run when automatic start is on. runPrint resets the run's report
 * and runs it synchronously, while pumpMessages, setProgress and the file methods serve the active
 * run. A close request during a run only marks the close as pending; the close itself happens
 * after the run returns.
 */
#include "shell/listing_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "dialogs/about_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/font_selection.h"
#include "dialogs/help_file.h"
#include "dialogs/options_dialog.h"
#include "dialogs/options_values.h"
#include "layout/screen_fit.h"
#include "layout/status_pane.h"
#include "listing/page_layout.h"
#include "platform/devices/pdf_driver.h"
#include "platform/drivers/printer_drivers.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/widgets/help_viewer.h"
#include "platform/widgets/message.h"
#include "platform/widgets/message_pump.h"
#include "platform/widgets/print_dialog.h"
#include "preview/preview_window.h"
#include "queue/command_line.h"
#include "queue/path_expander.h"
#include "resources/reamwise/accelerators.h"
#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/menu.h"
#include "resources/reamwise/program_icon.h"
#include "resources/reamwise/resource_widgets.h"
#include "resources/reamwise/string_table.h"
#include "shell/list_box_view.h"
#include "shell/select_files.h"

namespace {

// The status pane, the frame's first child and so layout entry 1: a strip one vertical
// dialog unit high along the bottom.
const layout::LayoutSpec kStatusPaneSpec{{layout::kFixedTop, 0, 0, 0},
                                         {8, layout::kLeft, layout::kBottom, layout::kRight}};
// The list box, layout entry 2: the rest of the client area, its bottom at the top of
// entry 1, the status pane.
const layout::LayoutSpec kListBoxSpec{{0, 0, 1, 0},
                                      {layout::kTop, layout::kLeft, layout::kTop, layout::kRight}};

// Converting with an explicit length means the text needs no terminating NUL.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// Only unset services are replaced by the platform's, so a caller can supply any subset of them.
void FrameServices::fillDefaults() {
    if (!defaultPrinter) defaultPrinter = platform::defaultPrinter;
    if (!listPrinters) listPrinters = platform::listPrinters;
    if (!printerSettings) printerSettings = platform::printerSettings;
    if (!createPrinterContext) createPrinterContext = platform::createPrinterContext;
    if (!storePaperSize) storePaperSize = platform::storePaperSize;
    if (!beep) beep = platform::beep;
    if (!warn) warn = platform::showWarning;
    if (!chooseFiles) chooseFiles = platform::chooseOpenFiles;
    // Every modal dialog of the frame goes through this service, so replacing it replaces all of
    // them.
    if (!execDialog) execDialog = [](QDialog& dialog) { return dialog.exec(); };
    if (!report) report = [](const std::string&) {};
    if (programPath.empty())
        programPath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

// The frame has two layout entries: the status pane and the list box.
ListingFrame::ListingFrame(FrameServices services, QWidget* parent)
    : LayoutFrame(2, parent),
      m_services(std::move(services)),
      m_pumpBudget(m_services.pumpInterval) {
    // Must come first: the lines below already call services such as defaultPrinter and
    // printerSettings.
    m_services.fillDefaults();
    m_help = m_services.help;
    // A help engine from the services is used as given; otherwise the frame makes and owns one.
    if (!m_help) {
        m_ownHelp = std::make_unique<platform::HelpEngine>(programIcon(IDI_MAIN));
        m_help = m_ownHelp.get();
    }
    const auto dispatch = [this](Command id) { onCommand(id); };
    // Both accelerator tables go through onCommand, as the menu does, so a greyed command is
    // refused from the keyboard as well.
    buildAccelerators(this, acceleratorResource("MainAccelTable"), dispatch);
    buildAccelerators(this, acceleratorResource("DesktopAccelTable"), dispatch);
    m_printing = false;

    setWindowTitle(caption());
    setWindowIcon(programIcon(IDI_MAIN));
    m_actions = buildMenuBar(menuBar(), menuResource("MainMenu"), dispatch);
    resize(640, 480);
    fitNewWindowToScreen(*this);

    // The saved position is applied after the screen fit.
    setPositionProfile(*m_services.profile, m_services.section, "Position");
    // The order matters: the status pane must be added first to become entry 1, which the list
    // box's spec anchors its bottom to.
    createStatusPane();
    createListBox();
    setAcceptDrops(true);
    // The default printer is fetched before the settings are loaded so that the stored landscape
    // flag can be applied to its mode.
    fetchDefaultPrinter();
    m_settings = loadListingSettings(*m_services.profile);
    reportUnreadableSettings();
    platform::applyOrientation(m_printer, m_settings.landscape);
    locateHelpFile();
    // The Select dialog first opens in the folder that is current at start-up.
    m_selectFolder = platform::currentDirectory();
}

ListingFrame::~ListingFrame() {
    m_queue = FileQueue();  // the view goes with the list box
}

// The caption is the section name read at start-up.
QString ListingFrame::caption() const {
    return Utf8(m_services.section);
}

void ListingFrame::createStatusPane() {
    m_statusPane = new ProgressPane;
    // An empty rectangle here; the layout entry gives the pane its size.
    m_statusPane->createPane(clientArea(), QRect());
    addChild(m_statusPane, kStatusPaneSpec);
}

void ListingFrame::createListBox() {
    m_listBox = new QListWidget;
    // With single selection, ListBoxView::currentSelection returns the one selected row or -1.
    m_listBox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listBox->setSortingEnabled(false);
    m_listBox->setUniformItemSizes(true);
    addChild(m_listBox, kListBoxSpec);
    m_listView = std::make_unique<ListBoxView>(m_listBox);
    // The queue is rebuilt around the view so that its changes appear as list lines.
    m_queue = FileQueue(m_listView.get());
    m_listBox->setFocus();
}

void ListingFrame::reportUnreadableSettings() {
    const std::string location = m_services.profile->location();
    // An empty location means there is no settings file, so there is nothing to report.
    if (location.empty()) return;
    std::string fault;
    // The file is read again only to learn whether it can be read. A fault is shown in the status
    // pane, where it stays until a run outcome replaces it.
    platform::loadIniFile(location, fault);
    if (!fault.empty()) setStatusText(fault + "; the defaults are used instead");
}

void ListingFrame::fetchDefaultPrinter() {
    m_printer.names = m_services.defaultPrinter();
    // Without a default printer, the mode is not fetched and remains unset.
    if (m_printer.names) m_printer.mode = m_services.printerSettings(*m_printer.names);
}

void ListingFrame::locateHelpFile() {
    const auto folders = helpSearchFolders(platform::dataDirectories(), m_services.programPath);
    const std::string found =
        ::locateHelpFile(folders, m_services.programPath,
                         [](const std::string& p) { return platform::pathExists(p); });
    // Falls back to the found path as it is when it cannot be made absolute.
    m_helpFile = platform::fullPath(found, platform::currentDirectory()).value_or(found);
}

QAction* ListingFrame::action(Command id) const {
    auto it = m_actions.find(id);
    // Null for commands without a menu item, such as FilesAdded.
    return it == m_actions.end() ? nullptr : it->second;
}

// Commands and their routing.

void ListingFrame::onCommand(Command id) {
    // The observer sees every command, including those that are then refused as greyed.
    if (m_services.commandObserver) m_services.commandObserver(id);
    // Any command clears the last run's outcome from the pane; this is what keeps the outcome
    // visible until the next command.
    clearRunOutcome();
    // Menu states are refreshed first; the dispatch then checks greying again from m_printing.
    onMenuInit();
    dispatchCommand(*this, id, m_printing);
}

void ListingFrame::postCommand(Command id) {
    // Queued, so the command runs after the current event has returned, for example after a drop
    // has been accepted or the file dialog has closed.
    QMetaObject::invokeMethod(
        this, [this, id] { onCommand(id); }, Qt::QueuedConnection);
}

void ListingFrame::onMenuInit() {
    for (const MenuItemState& state : menuInitStates(m_printing))
        if (QAction* a = action(state.id)) a->setEnabled(state.enabled);
}

// The queue's three sources and Deselect.

void ListingFrame::startUp() {
    bool given = false;
    const auto unmatched =
        ::queueArguments(m_queue, PathExpander(), m_services.arguments, [&given] { given = true; });
    for (const std::string& argument : unmatched)
        m_services.report(argument + ": no file to queue");
    // Called directly rather than posted: the message loop is already running when startUp is
    // called.
    if (given) onFilesAdded();
}

void ListingFrame::onFilesDropped(const std::vector<std::string>& paths) {
    m_queue.addToQueue(paths);
    postCommand(Command::FilesAdded);
}

void ListingFrame::onSelectFiles() {
    platform::OpenFilesRequest request;
    for (const FileFilter& f : parseFilterList(kSelectFilters))
        request.filters.push_back({f.description, f.patterns});
    request.defaultExtension = std::string(kSelectDefaultExtension);
    request.folder = m_selectFolder;
    const auto chosen = m_services.chooseFiles(this, request);
    if (!chosen) return;
    const std::vector<std::string> paths = getFullPaths(*chosen);
    // The next Select dialog opens in the folder of the first file chosen; an empty choice keeps
    // the folder.
    if (!paths.empty()) m_selectFolder = platform::splitPath(paths.front()).dir;
    m_queue.addToQueue(paths);
    postCommand(Command::FilesAdded);
}

void ListingFrame::onDeselect() {
    // The printing state and the beep are handed to removeSelectedFile, which decides whether the
    // selected file can be removed.
    removeSelectedFile(m_queue, m_printing, [this] { m_services.beep(platform::kBeepStop); });
}

void ListingFrame::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only if it carries at least one local file; otherwise it is not accepted,
    // so no drop is delivered.
    if (!event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void ListingFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    // Non-local URLs are skipped. Local paths are converted to the file system's encoding.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    onFilesDropped(paths);
}

// Printing.

void ListingFrame::onFilesAdded() {
    // With automatic start off, added files only wait in the queue.
    if (!m_settings.autoStart) return;
    if (m_printing) {
        // Only printFromPreview reads this flag after its run.
        m_filesAddedWhilePrinting = true;
        return;
    }
    // The list is redrawn now because the run that follows occupies the event loop, apart from
    // pumpMessages.
    repaint();
    startPrintRun();
}

void ListingFrame::onPrint() {
    if (confirmPrint()) startPrintRun();
}

bool ListingFrame::confirmPrint() {
    if (!havePrinter(QStringLiteral("print"))) return false;
    platform::PrintDialog dialog(platform::PrintDialogKind::Print, m_services.listPrinters(),
                                 m_printer.names, m_printer.mode, m_services.printerSettings, this);
    // If the dialog is cancelled, the printer selection is left as it was and nothing prints.
    if (m_services.execDialog(dialog) != QDialog::Accepted) return false;
    m_printer.names = dialog.names();
    m_printer.mode = dialog.mode();
    // A failure to save the orientation is reported, but the print still goes ahead.
    if (!readBackOrientation(m_printer, m_settings, *m_services.profile)) reportWriteFailure();
    refreshPreview();
    return true;
}

void ListingFrame::printFromPreview(const QueueEntry& file) {
    // A preview print is refused while a run is active. The flag is reset so that only files added
    // during this run count.
    if (m_printing || !confirmPrint()) return;
    m_filesAddedWhilePrinting = false;
    // The lambda refers to `file`; runPrint calls it before returning.
    runPrint([this, &file] { return printQueuedFile(*this, file); });
    // Files queued meanwhile with automatic start on are printed as after any addition.
    if (m_filesAddedWhilePrinting && !m_closePending) onFilesAdded();
}

bool ListingFrame::havePrinter(const QString& command) {
    // A chosen printer is enough for every command.
    if (m_printer.names) return true;
    // Without a chosen printer, any installed printer is enough, except for "font". Example: with
    // two installed printers and none chosen, "print" returns true, while "font" warns and returns
    // false.
    if (command != QLatin1String("font") && !m_services.listPrinters().empty()) return true;
    m_services.warn(this, caption(),
                    command == QLatin1String("font")
                        ? QStringLiteral("There is no printer to choose a font for. Choose a "
                                         "printer with Setup, Printer first.")
                        : QStringLiteral("There is no printer to %1 on. Set one up in your "
                                         "system's printer settings, or name one in the "
                                         "\"Device\" entry of section [windows] of %2.")
                              .arg(command, Utf8(platform::profilePath("win.ini"))));
    return false;
}

void ListingFrame::startPrintRun() {
    runPrint([this] { return printQueue(*this); });
}

void ListingFrame::runPrint(const std::function<RunResult()>& run) {
    if (!m_printer.names) {
        // The Print command offers the printers there are; a run started by itself has no
        // one to ask, so it says what is missing.
        if (havePrinter(QStringLiteral("print")))
            m_services.warn(
                this, caption(),
                QStringLiteral("There is no printer chosen to print on. Choose one with "
                               "File, Print or Setup, Printer, or name one in the "
                               "\"Device\" entry of section [windows] of %1. The "
                               "files stay queued.")
                    .arg(Utf8(platform::profilePath("win.ini"))));
        return;
    }
    clearRunOutcome();
    m_cancelled = false;
    // A fresh report for each run, worded for the window.
    m_report = RunReport(NoteWording::Window);
    const RunResult result = run();
    showRunOutcome(result);
    if (m_closePending) {
        m_closePending = false;
        // Queued, so the close arrives after runPrint returns and goes through closeEvent again.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void ListingFrame::showRunOutcome(RunResult result) {
    // NoPrinter is reported here. runPrint has already checked that m_printer.names is set, so
    // dereferencing it is valid.
    if (result == RunResult::NoPrinter) {
        m_services.warn(this, caption(),
                        QStringLiteral("Cannot print on %1: the printer cannot be used.")
                            .arg(Utf8(m_printer.names->device)));
        return;
    }
    // What the run did stays in the pane until the next command, every line of it in the
    // pane's tooltip.
    if (m_report.empty()) return;
    setStatusText(m_report.summary());
    QStringList lines;
    for (const std::string& line : m_report.lines()) lines << Utf8(line);
    m_statusPane->setToolTip(lines.join(QLatin1Char('\n')));
    // Records that an outcome is shown, so that clearRunOutcome resets the pane only when there is
    // one.
    m_outcomeShown = true;
}

void ListingFrame::clearRunOutcome() {
    // Text that is not a run outcome, such as the settings fault from start-up, is not cleared by
    // commands.
    if (!m_outcomeShown) return;
    m_outcomeShown = false;
    setStatusText("");
    m_statusPane->setToolTip(QString());
}

void ListingFrame::columnsReduced(int stored, int used) {
    m_report.columnsReduced(stored, used);
}

void ListingFrame::textNoted(std::string_view path, const TextNotes& notes) {
    m_report.noted(path, notes);
}

void ListingFrame::setPrinting(bool printing) {
    m_printing = printing;
    // The key filter exists only during a run. pumpMessages dereferences it, so it may be called
    // only while printing is set.
    if (printing)
        m_keyFilter = std::make_unique<platform::PrintKeyFilter>();
    else
        m_keyFilter.reset();
    // Greying and the preview's state follow the run as it starts and ends.
    onMenuInit();
    if (m_preview) m_preview->setPrinting(printing);
}

PumpResult ListingFrame::pumpMessages() {
    // The budget limits how often messages are pumped; a pending close forces a pump on every call
    // so that the cancellation takes effect at once.
    if (!m_closePending && !m_pumpBudget.due()) return PumpResult::Continue;
    const platform::PumpOutcome outcome = platform::pumpMessages(*m_keyFilter);
    // Quit takes precedence over cancel.
    if (outcome == platform::PumpOutcome::Quit) return PumpResult::Quit;
    if (outcome == platform::PumpOutcome::Cancel || m_closePending) {
        // Marks the run as cancelled, so that fileDone reports the current file as cancelled
        // rather than failed.
        m_cancelled = true;
        return PumpResult::Cancel;
    }
    return PumpResult::Continue;
}

std::unique_ptr<platform::DeviceContext> ListingFrame::createPrinterContext() {
    // Without a chosen printer there is no context. The mode is passed as a pointer, or null when
    // it is unset.
    if (!m_printer.names) return nullptr;
    return m_services.createPrinterContext(*m_printer.names,
                                           m_printer.mode ? &*m_printer.mode : nullptr);
}

void ListingFrame::setStatusText(std::string_view text) {
    m_statusPane->setText(Utf8(text));
    // Setting new text also clears the progress fraction. The pane is repainted at once because
    // during a run the event loop is not free to do it.
    m_statusPane->setFraction(0, 0);
    m_statusPane->repaint();
}

void ListingFrame::setProgress(std::uint64_t done, std::uint64_t total) {
    const layout::Fraction f = layout::fractionOf(done, total);
    m_statusPane->setFraction(f.done, f.total);
}

void ListingFrame::fileDone(const QueueEntry& entry, bool printed,
                            const platform::DeviceContext& dc) {
    // Three outcomes: printed, with its page count and destination; cancelled, when pumpMessages
    // saw a cancel; or failed, with the context's error.
    if (printed)
        m_report.printed(entry.shown, dc.lastDocumentPages(), dc.destination());
    else if (m_cancelled)
        m_report.cancelled(entry.shown);
    else
        m_report.failed(entry.shown, dc.lastError());
}

void ListingFrame::fileFailed(const QueueEntry& entry, const platform::FileError& error) {
    m_report.failed(entry.shown, error.reason() + "; it stays queued");
}

void ListingFrame::fileRefused(const QueueEntry& entry, const platform::FileError& why) {
    // The reason ends in what the command line can do about it; the window says what it is.
    const std::string reason = why.reason();
    // Keeps the text before the first ';', or the whole reason if it has none. Example: "a; b"
    // becomes "a".
    m_report.failed(entry.shown, reason.substr(0, reason.find(';')));
}

// Setup.

void ListingFrame::onPrinterSetup() {
    if (!havePrinter(QStringLiteral("set up"))) return;
    platform::PrintDialog dialog(platform::PrintDialogKind::Setup, m_services.listPrinters(),
                                 m_printer.names, m_printer.mode, m_services.printerSettings, this);
    if (m_services.execDialog(dialog) == QDialog::Accepted) {
        // The old mode is passed on only when the same printer is still chosen. With another
        // printer, before is nullopt, so that printer's paper size is always stored.
        const std::optional<platform::DeviceNames> beforeNames = m_printer.names;
        const std::optional<platform::DeviceMode> before = m_printer.mode;
        m_printer.names = dialog.names();
        m_printer.mode = dialog.mode();
        storeChosenPaper(beforeNames == m_printer.names ? before : std::nullopt);
    }
    // This runs even if the dialog was cancelled, so the settings are still brought into line with
    // the printer's mode.
    if (!readBackOrientation(m_printer, m_settings, *m_services.profile)) reportWriteFailure();
    refreshPreview();
}

void ListingFrame::storeChosenPaper(const std::optional<platform::DeviceMode>& before) {
    // Nothing is stored unless there is a printer and a mode, and the mode carries a paper size.
    if (!m_printer.names || !m_printer.mode || !(m_printer.mode->fields & platform::kHasPaperSize))
        return;
    const int paper = m_printer.mode->paperSize;
    // A paper size that did not change is not stored again.
    if (before && (before->fields & platform::kHasPaperSize) && before->paperSize == paper) return;
    std::string why;
    if (m_services.storePaperSize(*m_printer.names, paper, why)) return;
    m_services.warn(this, caption(),
                    QStringLiteral("The paper size could not be kept as the default of %1%2. "
                                   "It holds until the program ends.")
                        .arg(Utf8(m_printer.names->device),
                             why.empty() ? QString() : QStringLiteral(": ") + Utf8(why)));
}

void ListingFrame::onFont() {
    if (!havePrinter(QStringLiteral("font"))) return;
    const int dpi = logicalDpiY();
    platform::FontRequest working = m_settings.font;
    // The stored height is converted for the dialog at the screen's vertical resolution and
    // converted back after the font is chosen.
    working.height = toDialogHeight(working.height, dpi);
    const QString style = Utf8(resourceString(styleNameId(m_settings.fontType & kFontTypeMask)));

    ListingFontDialog dialog(dialogFontOf(working, style), this);
    if (m_services.execDialog(dialog) != QDialog::Accepted) return;

    const QFont chosen = dialog.currentFont();
    acceptChosenFont(m_settings, fontRequestOf(chosen, dpi), fontTypeOf(chosen), logicalDpiY());
    // If storing fails, the new font still applies to this session.
    if (!storeFont(*m_services.profile, m_settings)) reportWriteFailure();
    refreshPreview();
}

void ListingFrame::onOptions() {
    const TextHandling before = textHandlingOf(m_settings);
    TextHandling text = before;
    OptionsDialog dialog(
        &m_settings.columns, &m_settings.tabs, &m_settings.header, &m_settings.lineNumbers,
        &m_settings.autoStart, [this] { m_services.beep(platform::kBeepStop); }, this);
    // Text handling is edited on a copy and applied only when the dialog is accepted.
    dialog.editTextHandling(&text);
    if (m_services.execDialog(dialog) != QDialog::Accepted) return;
    applyTextHandling(m_settings, text);
    bool stored = storeOptions(*m_services.profile, m_settings);
    // The text handling is stored before `stored` is tested, so both stores are attempted even
    // when the first one fails.
    stored = storeTextHandling(*m_services.profile, before, text) && stored;
    if (!stored) reportWriteFailure();
    refreshPreview();
}

void ListingFrame::reportWriteFailure() {
    const std::string location = m_services.profile->location();
    // Falls back to a generic name when the profile has no location.
    const QString where = location.empty() ? QStringLiteral("the settings file") : Utf8(location);
    const QString why = Utf8(m_services.profile->lastError());
    m_services.warn(this, caption(),
                    QStringLiteral("The settings could not be saved in %1%2. They hold until "
                                   "the program ends.")
                        .arg(where, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

// The preview.

void ListingFrame::showPreview() {
    const std::optional<QueueEntry> file = fileToPreview();
    // With nothing queued, the command only beeps.
    if (!file) {
        m_services.beep(platform::kBeepStop);
        return;
    }
    // The preview is made once, as a child of the frame, and reused. Its Print goes through
    // printFromPreview.
    if (!m_preview) {
        PreviewServices services;
        services.createPrinterContext = m_services.createPrinterContext;
        services.print = [this](const QueueEntry& shown) { printFromPreview(shown); };
        m_preview = new PreviewWindow(std::move(services), this);
    }
    m_preview->setPrinting(m_printing);
    m_preview->show();  // first, so that the page is fitted to the window's real size
    m_preview->showFile(*file, m_settings, previewPrinter());
    m_preview->raise();
    m_preview->activateWindow();
}

std::optional<QueueEntry> ListingFrame::fileToPreview() const {
    if (m_queue.empty()) return std::nullopt;
    const int selected = m_listView->currentSelection();
    // A selection that is missing or out of range falls back to the first entry. Example: with no
    // selected line, selected is -1 and entry 0 is shown.
    return m_queue.at(selected >= 0 && selected < m_queue.size() ? selected : 0);
}

PreviewPrinter ListingFrame::previewPrinter() const {
    PreviewPrinter printer;
    if (m_printer.names) {
        printer.names = *m_printer.names;
        printer.mode = m_printer.mode;
        return printer;
    }
    // Without a chosen printer, the preview uses a PDF device. It starts from the driver's own
    // names, and the loop replaces them with the last listed printer that uses the PDF driver.
    platform::PrinterSelection pdf;
    pdf.names = platform::DeviceNames{platform::PdfDriver::kDriverName,
                                      platform::PdfDriver::kDeviceName, ""};
    for (const platform::DeviceNames& each : m_services.listPrinters())
        if (each.driver == platform::PdfDriver::kDriverName) pdf.names = each;
    pdf.mode = m_services.printerSettings(*pdf.names);
    // The stored orientation is applied to the fallback, as the constructor does for the chosen
    // printer.
    platform::applyOrientation(pdf, m_settings.landscape);
    printer.names = *pdf.names;
    printer.mode = pdf.mode;
    printer.pdfFallback = true;
    return printer;
}

void ListingFrame::refreshPreview() {
    // Only a visible preview is refreshed; a hidden one gets the current settings on the next
    // showPreview.
    if (m_preview && m_preview->isVisible()) m_preview->setSource(m_settings, previewPrinter());
}

// About, help and closing.

void ListingFrame::onAbout() {
    AboutDialog dialog(QFile::decodeName(m_services.programPath.c_str()), this);
    m_services.execDialog(dialog);
}

void ListingFrame::onHelpCommand(int command) {
    callHelp(command, 0);
}

void ListingFrame::callHelp(int command, unsigned long data) {
    // The help file path was found once, in the constructor.
    m_help->showHelp(this, QFile::decodeName(m_helpFile.c_str()), command, data);
}

void ListingFrame::onCloseFrame() {
    close();
}

void ListingFrame::closeEvent(QCloseEvent* event) {
    if (m_printing) {
        // Not under the running print loop: cancel the current file, and close once the run
        // has ended.
        m_closePending = true;
        if (m_keyFilter) m_keyFilter->requestCancel();
        // The event is ignored, so the window stays open; runPrint sends the close again after the
        // run.
        event->ignore();
        return;
    }
    // Help and the preview are closed only when the close is accepted.
    callHelp(platform::kHelpQuit, 0);
    if (m_preview) m_preview->close();
    event->accept();
}
