// The help engine: one help window per program that shows its help document (HTML), and
// the engine's own page on using help.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace platform {

/// Commands of the help engine.
constexpr int kHelpQuit = 2;        ///< the program needs its help file no longer
constexpr int kHelpIndex = 3;       ///< show the help file's contents
constexpr int kHelpHelpOnHelp = 4;  ///< show how to use the help window

/// The help window: a browser with Contents, Back and Forward.
class HelpWindow : public QWidget {
  public:
    HelpWindow();

    /// Shows the contents of `file`, or a page saying that it cannot be found.
    void showContents(const QString& file);
    /// Shows the help engine's own page on using help.
    void showHelpOnHelp();

    QTextBrowser* browser() const { return m_browser; }
    /// The help file shown, empty on the page on using help.
    const QString& file() const { return m_file; }

  private:
    QTextBrowser* m_browser;
    QString m_file;
};

/// The help engine: a program calls it with its help file and one of the commands above;
/// results tell whether the command was understood.
class HelpEngine {
  public:
    /// An engine whose help window shows `icon`, the icon of the program it serves.
    explicit HelpEngine(QIcon icon = {});
    ~HelpEngine();

    /// Carries out `command` for `file`: kHelpIndex and kHelpHelpOnHelp open (or raise) the
    /// help window, kHelpQuit closes it. False for an unknown command.
    bool showHelp(QWidget* owner, const QString& file, int command, unsigned long data);

    /// The help window, null while none is open.
    HelpWindow* window() const { return m_window.data(); }

  private:
    HelpWindow* openWindow();

    QIcon m_icon;
    QPointer<HelpWindow> m_window;
};

}  // namespace platform
