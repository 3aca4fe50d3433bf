// The listing printer's main window: the file queue in a list that fills it, the status pane
// at the bottom, the menus and accelerators routed through the command table, and the print
// run, which keeps the window alive between lines.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/printer_setup.h"
#include "layout/layout_frame.h"
#include "listing/print_run.h"
#include "listing/run_report.h"
#include "platform/printing/device_context.h"
#include "platform/printing/printer_records.h"
#include "platform/system/profile.h"
#include "platform/system/pump_budget.h"
#include "platform/widgets/open_files.h"
#include "queue/file_queue.h"
#include "settings/listing_settings.h"
#include "shell/command_table.h"

class QAction;
class QDialog;
class QListWidget;
class ListBoxView;
class PreviewWindow;
struct PreviewPrinter;
class ProgressPane;

namespace platform {
class HelpEngine;
class PrintKeyFilter;
}  // namespace platform

/// The services the frame uses from the platform. Each has the real one as its default; tests
/// replace those they need to watch or to answer for the user.
struct FrameServices {
    /// The profile the settings and the window position live in (quill.ini). Required.
    platform::Profile* profile = nullptr;
    /// The profile section the window position is kept in, also the window's caption.
    /// Required.
    std::string section;
    std::function<std::optional<platform::DeviceNames>()> defaultPrinter;
    std::function<std::vector<platform::DeviceNames>()> listPrinters;
    std::function<std::optional<platform::DeviceMode>(const platform::DeviceNames&)>
        printerSettings;
    std::function<std::unique_ptr<platform::DeviceContext>(const platform::DeviceNames&,
                                                           const platform::DeviceMode*)>
        createPrinterContext;
    /// Stores a paper size chosen in Print Setup as the printer's default; false with the
    /// reason (possibly empty) when it cannot.
    std::function<bool(const platform::DeviceNames&, int paperSize, std::string& error)>
        storePaperSize;
    std::function<void(unsigned type)> beep;
    std::function<void(QWidget* parent, const QString& caption, const QString& text)> warn;
    std::function<std::optional<std::vector<std::string>>(QWidget*,
                                                          const platform::OpenFilesRequest&)>
        chooseFiles;
    /// Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog&)> execDialog;
    /// The help engine; the frame makes its own when null.
    platform::HelpEngine* help = nullptr;
    /// The program file, for the About box and to find the help document.
    std::string programPath;
    /// The command-line arguments after the program name: files and patterns to queue.
    std::vector<std::string> arguments;
    /// Tells the user something that belongs to no window, such as a command-line argument
    /// that matched no file. Nothing is told when it is empty.
    std::function<void(const std::string& message)> report;
    /// Sees every command the frame handles, before it is dispatched.
    std::function<void(Command id)> commandObserver;
    /// How often a print run turns the event loop; a test that acts between two lines sets 0.
    std::chrono::milliseconds pumpInterval = platform::PumpBudget::kInterval;

    /// Fills every service left empty with the platform's own.
    void fillDefaults();
};

class ListingFrame : public LayoutFrame, public ListingCommands, public PrintRunHost {
  public:
    explicit ListingFrame(FrameServices services, QWidget* parent = nullptr);
    ~ListingFrame() override;

    /// Handles command `id` now, as the menu or an accelerator delivers it: refused while
    /// printing when the command is greyed then.
    void onCommand(Command id);
    /// Posts command `id` to the frame itself; it is handled once the current message is done.
    void postCommand(Command id);

    /// Queues the command-line arguments, each expanded as a pattern, and reports those that
    /// matched no file; when there were arguments and automatic start is on, prints the queue.
    /// Called once, after the window is shown.
    void startUp();

    /// Queues dropped files (full paths, shown as they are spelt) and posts "files added", whatever
    /// was dropped.
    void onFilesDropped(const std::vector<std::string>& paths);

    /// Greys or enables the menu items by the command table and the printing state.
    void onMenuInit();

    // ListingCommands
    void onHelpCommand(int command) override;
    void onAbout() override;
    void onFilesAdded() override;
    void onDeselect() override;
    void onCloseFrame() override;
    void onFont() override;
    void onOptions() override;
    void onPrinterSetup() override;
    void onPrint() override;
    void onSelectFiles() override;
    void showPreview() override;

    // PrintRunHost
    const ListingSettings& settings() const override { return m_settings; }
    void setStatusText(std::string_view text) override;
    void setProgress(std::uint64_t done, std::uint64_t total) override;
    PumpResult pumpMessages() override;
    void columnsReduced(int stored, int used) override;
    FileQueue& queue() override { return m_queue; }
    void setPrinting(bool printing) override;
    std::unique_ptr<platform::DeviceContext> createPrinterContext() override;
    void fileDone(const QueueEntry& entry, bool printed,
                  const platform::DeviceContext& dc) override;
    void fileFailed(const QueueEntry& entry, const platform::FileError& error) override;
    void fileRefused(const QueueEntry& entry, const platform::FileError& why) override;
    void textNoted(std::string_view path, const TextNotes& notes) override;

    bool printing() const { return m_printing; }
    QListWidget* listBox() const { return m_listBox; }
    ProgressPane* statusPane() const { return m_statusPane; }
    const platform::PrinterSelection& printerSelection() const { return m_printer; }
    const std::string& helpFile() const { return m_helpFile; }
    platform::HelpEngine* helpEngine() const { return m_help; }
    /// The menu item of command `id`, or null.
    QAction* action(Command id) const;
    /// The preview window, once File, Preview has made it.
    PreviewWindow* previewWindow() const { return m_preview; }
    /// Print in the preview window: the Print dialog, then a run that prints `file` alone.
    void printFromPreview(const QueueEntry& file);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QString caption() const;
    void createStatusPane();
    void createListBox();
    void fetchDefaultPrinter();
    /// Says in the status pane when the settings file is there but cannot be read.
    void reportUnreadableSettings();
    void locateHelpFile();
    void callHelp(int command, unsigned long data);
    void startPrintRun();
    /// Runs `run` (a print run) when there is a printer, then shows how it ended.
    void runPrint(const std::function<RunResult()>& run);
    /// The Print dialog; true when it was confirmed.
    bool confirmPrint();
    bool havePrinter(const QString& command);
    /// The file File, Preview shows: the selected one, else the first queued one.
    std::optional<QueueEntry> fileToPreview() const;
    /// The printer the preview shows the pages of: the selected printer, or the PDF printer
    /// when there is none.
    PreviewPrinter previewPrinter() const;
    /// Lays the preview out again after the font, the options or the printer changed.
    void refreshPreview();
    void reportWriteFailure();
    /// Stores the paper size of the selected printer as its default when Setup changed it.
    void storeChosenPaper(const std::optional<platform::DeviceMode>& before);
    /// Shows what the run did in the status pane, the whole report in its tooltip.
    void showRunOutcome(RunResult result);
    /// Clears what the last run said, when it is still shown.
    void clearRunOutcome();

    FrameServices m_services;
    FileQueue m_queue;
    QListWidget* m_listBox = nullptr;
    std::unique_ptr<ListBoxView> m_listView;
    ProgressPane* m_statusPane = nullptr;
    platform::PrinterSelection m_printer;
    ListingSettings m_settings;
    std::string m_helpFile;
    bool m_printing = false;

    std::map<Command, QAction*> m_actions;
    std::unique_ptr<platform::HelpEngine> m_ownHelp;
    platform::HelpEngine* m_help = nullptr;
    // The event loop turns during a print run at most once an interval.
    platform::PumpBudget m_pumpBudget;
    std::unique_ptr<platform::PrintKeyFilter> m_keyFilter;
    std::string m_selectFolder;               ///< where the Select dialog starts
    bool m_closePending = false;              ///< a close request came during a print run
    bool m_cancelled = false;                 ///< the current run's file was cancelled by the user
    RunReport m_report{NoteWording::Window};  ///< what the current or last run did
    bool m_outcomeShown = false;              ///< the status pane shows the last run's outcome
    bool m_filesAddedWhilePrinting = false;   ///< automatic start was due during a run
    PreviewWindow* m_preview = nullptr;       ///< owned as a child window
};
