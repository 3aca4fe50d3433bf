#include "shell/listing_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

#include "dialogs/about_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/font_selection.h"
#include "dialogs/help_file.h"
#include "dialogs/options_dialog.h"
#include "dialogs/options_values.h"
#include "layout/status_pane.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/widgets/help_viewer.h"
#include "platform/widgets/message.h"
#include "platform/widgets/message_pump.h"
#include "platform/widgets/print_dialog.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/resource_widgets.h"
#include "resources/reamwise/accelerators.h"
#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/menu.h"
#include "resources/reamwise/string_table.h"
#include "shell/command_line.h"
#include "shell/list_box_view.h"
#include "shell/path_expander.h"
#include "shell/select_files.h"

std::string g_strSection;

namespace {

// The status pane: a strip one vertical dialog unit high along the bottom (entry 1).
const layout::LayoutSpec kStatusPaneSpec{{layout::kFixedTop, 0, 0, 0},
                                         {8, layout::kLeft, layout::kBottom, layout::kRight}};
// The list box: the rest of the client area, above the status pane (entry 2).
const layout::LayoutSpec kListBoxSpec{{0, 0, 1, 0},
                                      {layout::kTop, layout::kLeft, layout::kTop, layout::kRight}};

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Listings are printed without underline or strike-out: the dialog does not offer them. The
// sample beside them keeps its room.
void HideFontEffects(QFontDialog& dialog) {
    QGroupBox* effects = nullptr;
    QGroupBox* sample = nullptr;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        const QString title = group->title().remove(QLatin1Char('&'));
        if (title == QLatin1String("Effects")) effects = group;
        if (title == QLatin1String("Sample")) sample = group;
    }
    if (!effects) return;
    if (sample) sample->setMinimumHeight(effects->sizeHint().height());
    effects->hide();
}

QString Caption() {
    return Utf8(g_strSection);
}

}  // namespace

void FrameServices::fillDefaults() {
    if (!defaultPrinter) defaultPrinter = platform::defaultPrinter;
    if (!listPrinters) listPrinters = platform::listPrinters;
    if (!printerSettings) printerSettings = platform::printerSettings;
    if (!createPrinterDC) createPrinterDC = platform::createPrinterDC;
    if (!beep) beep = platform::MessageBeep;
    if (!warn) warn = platform::ShowWarning;
    if (!chooseFiles) chooseFiles = platform::ChooseOpenFiles;
    if (!execDialog) execDialog = [](QDialog& dialog) { return dialog.exec(); };
    if (programPath.empty())
        programPath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

ListingFrame::ListingFrame(FrameServices services, QWidget* parent)
    : LayoutFrame(2, parent), m_services(std::move(services)) {
    m_services.fillDefaults();
    m_help = m_services.help;
    if (!m_help) {
        m_ownHelp = std::make_unique<platform::HelpEngine>();
        m_help = m_ownHelp.get();
    }
    const auto dispatch = [this](int id) { OnCommand(id); };
    platform::BuildAccelerators(this, LoadAccelerators("MainAccelTable"), dispatch);
    m_bPrinting = false;

    setWindowTitle(Caption());
    setWindowIcon(platform::ProgramIcon(IDI_MAIN));
    m_actions = platform::BuildMenuBar(menuBar(), LoadMenu("MainMenu"), dispatch);
    resize(640, 480);

    SetPositionProfile(*m_services.profile, g_strSection, "Position");
    createStatusPane();
    createListBox();
    setAcceptDrops(true);
    fetchDefaultPrinter();
    m_settings = LoadListingSettings(*m_services.profile);
    ApplyOrientation(m_printer, m_settings.m_nLandscape);
    LocateHelpFile();
    m_selectFolder = platform::currentDirectory();
}

ListingFrame::~ListingFrame() {
    m_queue = FileQueue();  // the view goes with the list box
}

void ListingFrame::createStatusPane() {
    m_pStatusPane = new ProgressPane;
    m_pStatusPane->CreatePane(clientArea(), QRect());
    AddChild(m_pStatusPane, kStatusPaneSpec);
}

void ListingFrame::createListBox() {
    m_pListBox = new QListWidget;
    m_pListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListBox->setSortingEnabled(false);
    m_pListBox->setUniformItemSizes(true);
    AddChild(m_pListBox, kListBoxSpec);
    m_listView = std::make_unique<ListBoxView>(m_pListBox);
    m_queue = FileQueue(m_listView.get());
    m_pListBox->setFocus();
}

void ListingFrame::fetchDefaultPrinter() {
    m_printer.names = m_services.defaultPrinter();
    if (m_printer.names) m_printer.mode = m_services.printerSettings(*m_printer.names);
}

void ListingFrame::LocateHelpFile() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    const auto folders = HelpSearchFolders(dataHome ? dataHome : "", home ? home : "",
                                           dataDirs ? dataDirs : "", m_services.programPath);
    const std::string found =
        ::LocateHelpFile(folders, m_services.programPath,
                         [](const std::string& p) { return platform::pathExists(p); });
    m_strHelpFile = platform::fullPath(found, platform::currentDirectory()).value_or(found);
}

QAction* ListingFrame::action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Commands and their routing.

void ListingFrame::OnCommand(int id) {
    if (m_services.commandObserver) m_services.commandObserver(id);
    OnMenuInit();
    DispatchCommand(*this, id, m_bPrinting);
}

void ListingFrame::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void ListingFrame::OnMenuInit() {
    for (const MenuItemState& state : MenuInitStates(m_bPrinting))
        if (QAction* a = action(state.id)) a->setEnabled(state.enabled);
}

// The queue's three sources and Deselect.

void ListingFrame::OnCommandLine() {
    const PathExpander expander;
    const auto unmatched = ::OnCommandLine(m_queue, expander, m_services.arguments,
                                           [this] { PostCommand(IDM_FILES_ADDED); });
    for (const std::string& argument : unmatched)
        std::fprintf(stderr, "reamwise: %s: no file to queue\n", argument.c_str());
}

void ListingFrame::OnFilesDropped(const std::vector<std::string>& paths) {
    m_queue.AddToQueue(paths, LowerRule::Ansi);
    PostCommand(IDM_FILES_ADDED);
}

void ListingFrame::OnSelectFiles() {
    platform::OpenFilesRequest request;
    for (const FileFilter& f : ParseFilterList(kSelectFilters))
        request.filters.push_back({f.description, f.patterns});
    request.defaultExtension = std::string(kSelectDefaultExtension);
    request.folder = m_selectFolder;
    const auto chosen = m_services.chooseFiles(this, request);
    if (!chosen) return;
    const std::vector<std::string> paths = GetFullPaths(*chosen);
    if (!paths.empty()) m_selectFolder = platform::splitPath(paths.front()).dir;
    m_queue.AddToQueue(paths, LowerRule::Ascii);
    PostCommand(IDM_FILES_ADDED);
}

void ListingFrame::OnDeselect() {
    DeselectFile(m_queue, m_bPrinting, [this] { m_services.beep(platform::kBeepStop); });
}

void ListingFrame::dragEnterEvent(QDragEnterEvent* event) {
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
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    OnFilesDropped(paths);
}

// Printing.

void ListingFrame::OnFilesAdded() {
    if (!m_settings.m_bAutoStart || m_bPrinting) return;
    repaint();
    StartPrintRun();
}

void ListingFrame::OnPrint() {
    if (!HavePrinter(QStringLiteral("print"))) return;
    platform::PrintDialog dialog(platform::PrintDialogKind::Print, m_services.listPrinters(),
                                 m_printer.names, m_printer.mode, m_services.printerSettings, this);
    if (m_services.execDialog(dialog) != QDialog::Accepted) return;
    m_printer.names = dialog.names();
    m_printer.mode = dialog.mode();
    if (!ReadBackOrientation(m_printer, m_settings, *m_services.profile)) ReportWriteFailure();
    StartPrintRun();
}

bool ListingFrame::HavePrinter(const QString& command) {
    if (m_printer.names) return true;
    if (command != QLatin1String("font") && !m_services.listPrinters().empty()) return true;
    m_services.warn(this, Caption(),
                    command == QLatin1String("font")
                        ? QStringLiteral("There is no printer to choose a font for. Choose a "
                                         "printer with Setup, Printer first.")
                        : QStringLiteral("There is no printer to %1 on. Set one up in your "
                                         "system's printer settings, or name one in the "
                                         "\"Device\" entry of section [windows] of %2.")
                              .arg(command, Utf8(platform::profilePath("win.ini"))));
    return false;
}

void ListingFrame::StartPrintRun() {
    if (!m_printer.names) {
        HavePrinter(QStringLiteral("print"));
        return;
    }
    m_cancelled = false;
    m_runProblem.clear();
    const RunResult result = PrintQueue(*this);
    ShowRunOutcome(result);
    if (m_closePending) {
        m_closePending = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void ListingFrame::ShowRunOutcome(RunResult result) {
    if (result == RunResult::NoPrinter) {
        m_services.warn(this, Caption(),
                        QStringLiteral("Cannot print on %1: the printer cannot be used.")
                            .arg(Utf8(m_printer.names->device)));
        return;
    }
    // The pane is blank after a run; a file that stopped the run says why.
    if (!m_runProblem.isEmpty()) SetStatusText(m_runProblem.toStdString());
}

void ListingFrame::setPrinting(bool printing) {
    m_bPrinting = printing;
    if (printing)
        m_keyFilter = std::make_unique<platform::PrintKeyFilter>();
    else
        m_keyFilter.reset();
    OnMenuInit();
}

PumpResult ListingFrame::pumpMessages() {
    if (!m_closePending && !m_pumpBudget.due()) return PumpResult::Continue;
    const platform::PumpOutcome outcome = platform::PumpMessages(*m_keyFilter);
    if (outcome == platform::PumpOutcome::Quit) return PumpResult::Quit;
    if (outcome == platform::PumpOutcome::Cancel || m_closePending) {
        m_cancelled = true;
        return PumpResult::Cancel;
    }
    return PumpResult::Continue;
}

std::unique_ptr<platform::DeviceContext> ListingFrame::createPrinterDC() {
    if (!m_printer.names) return nullptr;
    return m_services.createPrinterDC(*m_printer.names,
                                      m_printer.mode ? &*m_printer.mode : nullptr);
}

void ListingFrame::SetStatusText(std::string_view text) {
    m_pStatusPane->setText(Utf8(text));
    m_pStatusPane->setFraction(0, 0);
    m_pStatusPane->repaint();
}

void ListingFrame::setProgress(std::uint64_t done, std::uint64_t total) {
    const layout::Fraction f = layout::FractionOf(done, total);
    m_pStatusPane->setFraction(f.done, f.total);
}

void ListingFrame::fileDone(const QueueEntry& entry, bool printed,
                            const platform::DeviceContext& dc) {
    if (printed || m_cancelled) return;
    m_runProblem = QStringLiteral("Could not print %1: %2")
                       .arg(Utf8(platform::fileTitle(entry.shown)), Utf8(dc.lastError()));
}

void ListingFrame::fileFailed(const QueueEntry& entry, const platform::FileError& error) {
    m_runProblem = QStringLiteral("Could not read %1: %2. It stays queued.")
                       .arg(Utf8(entry.shown), Utf8(error.reason()));
}

// Setup.

void ListingFrame::OnPrinterSetup() {
    if (!HavePrinter(QStringLiteral("set up"))) return;
    platform::PrintDialog dialog(platform::PrintDialogKind::Setup, m_services.listPrinters(),
                                 m_printer.names, m_printer.mode, m_services.printerSettings, this);
    if (m_services.execDialog(dialog) == QDialog::Accepted) {
        m_printer.names = dialog.names();
        m_printer.mode = dialog.mode();
    }
    if (!ReadBackOrientation(m_printer, m_settings, *m_services.profile)) ReportWriteFailure();
}

void ListingFrame::OnFont() {
    if (!HavePrinter(QStringLiteral("font"))) return;
    const int dpi = logicalDpiY();
    platform::LogFont working = m_settings.m_logFont;
    working.height = ToDialogHeight(working.height, dpi);
    const QString style = Utf8(LoadString(StyleNameId(m_settings.m_nFontType & kFontTypeMask)));

    QFontDialog dialog(this);
    dialog.setOption(QFontDialog::ScalableFonts);  // what the PDF renderer can embed
    dialog.setCurrentFont(DialogFontOf(working, style));
    HideFontEffects(dialog);
    OfferOnlyEmbeddableFamilies(dialog);
    if (m_services.execDialog(dialog) != QDialog::Accepted) return;

    const QFont chosen = dialog.currentFont();
    AcceptChosenFont(m_settings, LogFontOf(chosen, dpi), FontTypeOf(chosen), logicalDpiY());
    if (!StoreFont(*m_services.profile, m_settings)) ReportWriteFailure();
}

void ListingFrame::OnOptions() {
    OptionsDialog dialog(
        &m_settings.m_nColumns, &m_settings.m_nTabs, &m_settings.m_bHeader,
        &m_settings.m_bLineNumbers, &m_settings.m_bAutoStart,
        [this] { m_services.beep(platform::kBeepStop); }, this);
    if (m_services.execDialog(dialog) != QDialog::Accepted) return;
    if (!StoreOptions(*m_services.profile, m_settings)) ReportWriteFailure();
}

void ListingFrame::ReportWriteFailure() {
    QString where = QStringLiteral("the settings file");
    QString why;
    if (auto* ini = dynamic_cast<platform::IniFile*>(m_services.profile)) {
        where = Utf8(ini->path());
        why = Utf8(ini->lastError());
    }
    m_services.warn(this, Caption(),
                    QStringLiteral("The settings could not be saved in %1%2. They hold until "
                                   "the program ends.")
                        .arg(where, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

// About, help and closing.

void ListingFrame::OnAbout() {
    AboutDialog dialog(QFile::decodeName(m_services.programPath.c_str()), this);
    m_services.execDialog(dialog);
}

void ListingFrame::OnHelpCommand(int command) {
    CallHelp(command, 0);
}

void ListingFrame::CallHelp(int command, unsigned long data) {
    m_help->WinHelp(this, QFile::decodeName(m_strHelpFile.c_str()), command, data);
}

void ListingFrame::OnCloseFrame() {
    close();
}

void ListingFrame::closeEvent(QCloseEvent* event) {
    if (m_bPrinting) {
        // Not under the running print loop: cancel the current file, and close once the run
        // has ended.
        m_closePending = true;
        if (m_keyFilter) m_keyFilter->requestCancel();
        event->ignore();
        return;
    }
    CallHelp(platform::kHelpQuit, 0);
    event->accept();
}
