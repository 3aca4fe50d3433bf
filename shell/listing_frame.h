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
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/pump_budget.h"
#include "platform/widgets/open_files.h"
#include "shell/command_table.h"
#include "shell/file_queue.h"
#include "shell/listing_settings.h"

class QAction;
class QDialog;
class QListWidget;
class ListBoxView;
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
    std::function<std::optional<platform::DevNames>()> defaultPrinter;
    std::function<std::vector<platform::DevNames>()> listPrinters;
    std::function<std::optional<platform::DevMode>(const platform::DevNames&)> printerSettings;
    std::function<std::unique_ptr<platform::DeviceContext>(const platform::DevNames&,
                                                           const platform::DevMode*)>
        createPrinterDC;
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
    /// Sees every command the frame handles, before it is dispatched.
    std::function<void(int id)> commandObserver;

    /// Fills every service left empty with the platform's own.
    void fillDefaults();
};

/// The profile section, also the main window's caption: string 2005, loaded at start-up.
extern std::string g_strSection;

class ListingFrame : public LayoutFrame, public ListingCommands, public PrintRunHost {
  public:
    explicit ListingFrame(FrameServices services, QWidget* parent = nullptr);
    ~ListingFrame() override;

    /// Handles command `id` now, as the menu or an accelerator delivers it: refused while
    /// printing when the command is greyed then.
    void OnCommand(int id);
    /// Posts command `id` to the frame itself; it is handled once the current message is done.
    void PostCommand(int id);

    /// Queues dropped files (full paths, lower-cased with the accented capitals for showing)
    /// and posts "files added", whatever was dropped.
    void OnFilesDropped(const std::vector<std::string>& paths);

    /// Greys or enables the menu items by the command table and the printing state.
    void OnMenuInit();

    // ListingCommands
    void OnHelpCommand(int command) override;
    void OnAbout() override;
    void OnFilesAdded() override;
    void OnCommandLine() override;
    void OnDeselect() override;
    void OnCloseFrame() override;
    void OnFont() override;
    void OnOptions() override;
    void OnPrinterSetup() override;
    void OnPrint() override;
    void OnSelectFiles() override;

    // PrintRunHost
    const ListingSettings& settings() const override { return m_settings; }
    void SetStatusText(std::string_view text) override;
    void setProgress(std::uint64_t done, std::uint64_t total) override;
    PumpResult pumpMessages() override;
    FileQueue& queue() override { return m_queue; }
    void setPrinting(bool printing) override;
    std::unique_ptr<platform::DeviceContext> createPrinterDC() override;
    void fileDone(const QueueEntry& entry, bool printed,
                  const platform::DeviceContext& dc) override;
    void fileFailed(const QueueEntry& entry, const platform::FileError& error) override;

    bool printing() const { return m_bPrinting; }
    QListWidget* listBox() const { return m_pListBox; }
    ProgressPane* statusPane() const { return m_pStatusPane; }
    const PrinterSelection& printerSelection() const { return m_printer; }
    const std::string& helpFile() const { return m_strHelpFile; }
    platform::HelpEngine* helpEngine() const { return m_help; }
    /// The menu item of command `id`, or null.
    QAction* action(int id) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createStatusPane();
    void createListBox();
    void fetchDefaultPrinter();
    void LocateHelpFile();
    void CallHelp(int command, unsigned long data);
    void StartPrintRun();
    bool HavePrinter(const QString& command);
    void ReportWriteFailure();
    void ShowRunOutcome(RunResult result);

    FrameServices m_services;
    FileQueue m_queue;
    QListWidget* m_pListBox = nullptr;
    std::unique_ptr<ListBoxView> m_listView;
    ProgressPane* m_pStatusPane = nullptr;
    PrinterSelection m_printer;
    ListingSettings m_settings;
    std::string m_strHelpFile;
    bool m_bPrinting = false;

    std::map<int, QAction*> m_actions;
    std::unique_ptr<platform::HelpEngine> m_ownHelp;
    platform::HelpEngine* m_help = nullptr;
    // The event loop turns during a print run at most once an interval.
    platform::PumpBudget m_pumpBudget;
    std::unique_ptr<platform::PrintKeyFilter> m_keyFilter;
    std::string m_selectFolder;   ///< where the Select dialog starts
    bool m_closePending = false;  ///< a close request came during a print run
    bool m_cancelled = false;     ///< the current run's file was cancelled by the user
    QString m_runProblem;         ///< why the current run stopped, for the status pane
};
