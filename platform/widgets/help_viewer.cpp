/*
 * Gives a program one help window at a time, driven by command numbers. HelpEngine holds the
 * window through a QPointer, builds it on the first command that needs it and brings it to the
 * front on each one. showHelp maps kHelpIndex to a file's contents, kHelpHelpOnHelp to the
 * built-in page and kHelpQuit to closing. HelpWindow is a QTextBrowser under a row of buttons; its
 * m_file, empty on the built-in page, tells the Contents button which page to go back to.
 */
#include "platform/widgets/help_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {

const char* const kHelpOnHelp = R"(<h1>Using Help</h1>
<p>The help window shows the help of the program that opened it.</p>
<h2>Moving around</h2>
<ul>
<li>Click an underlined link to go to the topic it names.</li>
<li><b>Contents</b> goes back to the first page of the program's help.</li>
<li><b>Back</b> and <b>Forward</b> step through the topics you have seen (also Alt+Left and
Alt+Right).</li>
<li>Scroll with the scroll bar, the wheel, Page Up and Page Down, Home and End.</li>
</ul>
<h2>Finding and copying text</h2>
<p>Select text with the mouse and copy it with Ctrl+C.</p>
<h2>Closing</h2>
<p>Close the window with its close box or with Esc. It also closes when the program that
opened it ends.</p>)";

}  // namespace

HelpWindow::HelpWindow() : m_browser(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Help"));
    // Closing deletes the window, which nulls the engine's QPointer, so the next command builds a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setOpenExternalLinks(true);

    auto* contents = new QPushButton(QStringLiteral("&Contents"));
    auto* back = new QPushButton(QStringLiteral("&Back"));
    auto* forward = new QPushButton(QStringLiteral("&Forward"));
    back->setEnabled(false);
    forward->setEnabled(false);
    // With m_file empty there is no file to go home to, so the page on using help is shown again.
    connect(contents, &QPushButton::clicked, this, [this] {
        if (m_file.isEmpty())
            showHelpOnHelp();
        else
            m_browser->home();
    });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Back and Forward follow the browser's history; both start disabled because a new browser has
    // none.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(640, 560);
}

void HelpWindow::showContents(const QString& file) {
    m_file = file;
    // m_file is set even when the file is missing or is no regular file.
    if (QFileInfo(file).isFile()) {
        // The history is cleared so that Back cannot step into the file shown before, and home()
        // comes back to this one.
        m_browser->clearHistory();
        m_browser->setSource(QUrl::fromLocalFile(file));
        setWindowTitle(QStringLiteral("Help: ") + m_browser->documentTitle());
    } else {
        m_browser->setHtml(QStringLiteral("<h1>Help file not found</h1><p>The help file <b>%1</b> "
                                          "cannot be found.</p>")
                               .arg(file.toHtmlEscaped()));
        setWindowTitle(QStringLiteral("Help"));
    }
}

void HelpWindow::showHelpOnHelp() {
    m_file.clear();
    m_browser->setHtml(QString::fromUtf8(kHelpOnHelp));
    setWindowTitle(QStringLiteral("Help: Using Help"));
}

HelpEngine::HelpEngine(QIcon icon) : m_icon(std::move(icon)) {}

HelpEngine::~HelpEngine() {
    // When the window has closed, it has deleted itself and the QPointer is null, so nothing is
    // deleted twice.
    delete m_window.data();
}

HelpWindow* HelpEngine::openWindow() {
    if (!m_window) {
        m_window = new HelpWindow;
        m_window->setWindowIcon(m_icon);
    }
    // An open window is shown, raised and activated again, so each command brings it to the front.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

bool HelpEngine::showHelp(QWidget*, const QString& file, int command, unsigned long) {
    switch (command) {
        case kHelpQuit:
            // Only a window that is still open is closed, and closing deletes it.
            if (m_window) m_window->close();
            return true;
        case kHelpIndex:
            openWindow()->showContents(file);
            return true;
        case kHelpHelpOnHelp:
            openWindow()->showHelpOnHelp();
            return true;
        default:
            return false;
    }
}

}  // namespace platform
