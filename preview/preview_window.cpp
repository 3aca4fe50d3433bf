/*
 * Shows one queued file's pages. measure() gets the printer's page geometry, startCount() has the
 * page counter go through the whole file, and render() lays out and draws only the page that
 * m_navigation names. Counter results come back as queued calls tagged with a generation number,
 * so the result of a count that was replaced or abandoned is dropped. Each draw and each count
 * result is passed to PageNavigation::learn, and when that moves the page, the page is drawn
 * again. Printer notes and file notes are kept apart and joined into one notice. After a change,
 * updateControls sets every control again from this state.
 */
#include "preview/preview_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <iterator>

#include "layout/screen_fit.h"
#include "platform/devices/screen_device_context.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "preview/page_layout_run.h"
#include "preview/page_view.h"

namespace {

// Uses the view's size, so the text need not end in a null character.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Qt::Key qtKeyOf(PreviewKey key) {
    switch (key) {
        case PreviewKey::PageUp:
            return Qt::Key_PageUp;
        case PreviewKey::PageDown:
            return Qt::Key_PageDown;
        case PreviewKey::Home:
            return Qt::Key_Home;
        case PreviewKey::End:
            return Qt::Key_End;
        case PreviewKey::Plus:
            return Qt::Key_Plus;
        case PreviewKey::Equal:
            return Qt::Key_Equal;
        case PreviewKey::Minus:
            return Qt::Key_Minus;
        case PreviewKey::Digit0:
            return Qt::Key_0;
        case PreviewKey::Digit1:
            return Qt::Key_1;
        case PreviewKey::Digit2:
            return Qt::Key_2;
        case PreviewKey::P:
            return Qt::Key_P;
        case PreviewKey::Escape:
            return Qt::Key_Escape;
    }
    // Reached only for a value outside the enum.
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers qtModifiersOf(unsigned modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & kPreviewControl) m |= Qt::ControlModifier;
    if (modifiers & kPreviewShift) m |= Qt::ShiftModifier;
    if (modifiers & kPreviewAlt) m |= Qt::AltModifier;
    return m;
}

// Modifiers other than these three are dropped, so Ctrl+Meta on the wheel counts as Ctrl alone.
unsigned previewModifiersOf(Qt::KeyboardModifiers m) {
    unsigned modifiers = 0;
    if (m & Qt::ControlModifier) modifiers |= kPreviewControl;
    if (m & Qt::ShiftModifier) modifiers |= kPreviewShift;
    if (m & Qt::AltModifier) modifiers |= kPreviewAlt;
    return modifiers;
}

// The zoom box's entries: the two fit modes, then every factor of the series.
constexpr int kFitPageEntry = 0;
// The zoom step kSteps[i] sits at entry i + 2.
constexpr int kFitWidthEntry = 1;
constexpr int kFirstFactorEntry = 2;

}  // namespace

void PreviewServices::fillDefaults() {
    // Only empty services are filled, and print gets no default here.
    if (!createPrinterContext) createPrinterContext = platform::createPrinterContext;
    if (!createScreenDC)
        createScreenDC = [](QPainter& painter, const PageGeometry& page, double scale,
                            QPointF origin) -> std::unique_ptr<platform::DeviceContext> {
            return std::make_unique<platform::ScreenDeviceContext>(painter, page.width, page.height,
                                                                   page.dpi, scale, origin);
        };
}

PreviewWindow::PreviewWindow(PreviewServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(std::move(services)) {
    m_services.fillDefaults();
    // Closing hides the window without deleting it, so the same window and its state can be shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    createControls();
    createShortcuts();
    m_fileWatcher = new QFileSystemWatcher(this);
    // Changes that happen while the window is hidden are ignored.
    connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
        if (isVisible()) render();
    });
    connect(m_fileWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The folder is watched only while the file is missing, so a folder event leads to a
        // redraw only once the file exists again.
        if (isVisible() && platform::pathExists(m_file.path)) render();
    });
    resize(720, 860);
    fitNewWindowToScreen(*this);
}

PreviewWindow::~PreviewWindow() {
    m_counter.stop();  // before anything the count reports to goes away
}

void PreviewWindow::createControls() {
    m_previous = new QPushButton(QStringLiteral("P&revious"));
    m_next = new QPushButton(QStringLiteral("&Next"));
    m_pageBox = new QSpinBox;
    // A placeholder range until updateControls sets the real maximum. With keyboard tracking off,
    // valueChanged fires when the user confirms a typed number, not on each digit.
    m_pageBox->setRange(1, 1);
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Wide enough for six digits, matching the maximum of 999999 used while the count is unknown.
    m_pageBox->setMinimumWidth(
        m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    auto* pageLabel = new QLabel(QStringLiteral("Pa&ge"));
    pageLabel->setBuddy(m_pageBox);
    m_countLabel = new QLabel;
    m_countLabel->setMinimumWidth(
        m_countLabel->fontMetrics().horizontalAdvance(QStringLiteral("of 000000")));
    m_zoomBox = new QComboBox;
    m_zoomBox->addItem(QStringLiteral("Fit page"));
    m_zoomBox->addItem(QStringLiteral("Fit width"));
    for (double f : Zoom::kSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(int(std::lround(f * 100))));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"));
    zoomLabel->setBuddy(m_zoomBox);
    m_print = new QPushButton(QStringLiteral("&Print ..."));
    m_close = new QPushButton(QStringLiteral("&Close"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addSpacing(8);
    bar->addWidget(pageLabel);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_countLabel);
    bar->addStretch(1);
    bar->addWidget(zoomLabel);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(12);
    bar->addWidget(m_print);
    bar->addWidget(m_close);

    m_noticeLabel = new QLabel;
    m_noticeLabel->setWordWrap(true);
    m_noticeLabel->setTextFormat(Qt::PlainText);
    m_noticeLabel->setFrameShape(QFrame::StyledPanel);
    m_noticeLabel->setMargin(4);
    m_noticeLabel->hide();

    m_view = new PageView;
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The filter sees the viewport's wheel and resize events before the scroll area handles them.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_noticeLabel);
    layout->addWidget(m_scroll, 1);

    connect(m_previous, &QPushButton::clicked, this,
            [this] { perform(PreviewAction::PreviousPage); });
    connect(m_next, &QPushButton::clicked, this, [this] { perform(PreviewAction::NextPage); });
    connect(m_print, &QPushButton::clicked, this, [this] { perform(PreviewAction::Print); });
    connect(m_close, &QPushButton::clicked, this, [this] { perform(PreviewAction::Close); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        // Skips the setValue that updateControls itself makes, which would otherwise count as the
        // user choosing a page.
        if (!m_updatingControls) showPage(page);
    });
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        // activated fires only for choices the user makes, not for setCurrentIndex in
        // updateControls.
        if (index == kFitPageEntry)
            perform(PreviewAction::FitPage);
        else if (index == kFitWidthEntry)
            perform(PreviewAction::FitWidth);
        else if (index - kFirstFactorEntry < int(std::size(Zoom::kSteps))) {
            // A zoom factor is set here directly, without going through perform; render then
            // brings the controls up to date.
            m_zoom.setFactor(Zoom::kSteps[index - kFirstFactorEntry]);
            render();
        }
    });
    m_scroll->setFocus();
}

void PreviewWindow::createShortcuts() {
    // Each binding gets two shortcuts, the plain combination and the same one with KeypadModifier.
    // The action is captured by value.
    for (const PreviewKeyBinding& binding : previewKeyTable()) {
        const PreviewAction action = binding.action;
        // The same key on the keypad does the same.
        for (Qt::KeyboardModifiers pad :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            auto* shortcut =
                new QShortcut(QKeySequence(QKeyCombination(qtModifiersOf(binding.modifiers) | pad,
                                                           qtKeyOf(binding.key))),
                              this);
            connect(shortcut, &QShortcut::activated, this, [this, action] { perform(action); });
        }
    }
}

// The file and the settings.

void PreviewWindow::showFile(const QueueEntry& file, const ListingSettings& settings,
                             const PreviewPrinter& printer) {
    m_file = file;
    // The page is reset to 1 before setSource, which otherwise keeps the page shown.
    m_navigation.reset();
    setWindowTitle(utf8(platform::fileTitle(file.shown)) + QStringLiteral(" - Preview"));
    setSource(settings, printer);
}

void PreviewWindow::setSource(const ListingSettings& settings, const PreviewPrinter& printer) {
    m_settings = settings;
    m_printer = printer;
    m_fileNote.clear();
    m_unreadable = false;
    // m_watch is pointed at the file here, and render compares it with the file's current state
    // through check.
    m_watch.watch(m_file.path);
    watchFile();
    // The count is forgotten but the page is kept, so a page that no longer exists is corrected by
    // learn once a pass reports the pages.
    m_navigation.forgetCount();
    if (measure()) {
        startCount();
        render();
    } else {
        // When the printer is unusable, any running count is stopped and the page is cleared; the
        // printer note says why.
        m_counter.stop();
        m_counting = false;
        m_view->setImage(QImage());
    }
    updateControls();
}

void PreviewWindow::setPrinting(bool printing) {
    m_printing = printing;
    updateControls();
}

bool PreviewWindow::measure() {
    // Cleared first, so a failure leaves m_page empty. render, Print and updateControls all treat
    // an empty m_page as having no pages.
    m_page.reset();
    m_printerNote.clear();
    const QString device = utf8(m_printer.names.device);
    if (m_printer.pdfFallback)
        m_printerNote = QStringLiteral(
                            "No printer is set up: the pages are shown as %1 would "
                            "print them.")
                            .arg(device);
    std::unique_ptr<platform::DeviceContext> dc = m_services.createPrinterContext(
        m_printer.names, m_printer.mode ? &*m_printer.mode : nullptr);
    if (!dc) {
        if (!m_printerNote.isEmpty()) m_printerNote += QLatin1Char('\n');
        m_printerNote +=
            QStringLiteral("The printer %1 cannot be used, so its pages cannot be shown.")
                .arg(device);
        return false;
    }
    m_page = measurePage(*dc, m_settings, m_printer.mode);
    return true;
}

void PreviewWindow::startCount() {
    // Each start bumps the generation, and the callback keeps the value it was started with.
    const unsigned generation = ++m_generation;
    m_counting = true;
    m_counter.start(*m_page, m_settings, m_file.path,
                    [this, generation](const LayoutOutcome& outcome) {
                        // The outcome is copied into a call queued on this window, so countDone
                        // runs in the window's event loop rather than wherever the counter reports
                        // from.
                        QMetaObject::invokeMethod(
                            this,
                            [this, generation, outcome] {
                                // Dropped when another count started since, or when the window was
                                // closed, because closeEvent also bumps the generation.
                                if (generation == m_generation) countDone(outcome);
                            },
                            Qt::QueuedConnection);
                    });
}

void PreviewWindow::countDone(const LayoutOutcome& outcome) {
    m_counting = false;
    if (outcome.error) {
        // The page shown says so when it is drawn; the file is looked at again now.
        render();
        return;
    }
    // learn may move a page that lies past the end back onto the listing, or carry out a waiting
    // move to the last page; either case needs a new drawing.
    if (m_navigation.learn(outcome.pages, outcome.complete)) render();
    updateControls();
}

// Drawing.

ZoomFrame PreviewWindow::zoomFrame() const {
    ZoomFrame frame;
    // This is the room the viewport has with no scroll bars. The page view's margins are taken off
    // both sides.
    const QSize room = m_scroll->maximumViewportSize();
    frame.availableWidth = room.width() - 2 * PageView::kMargin;
    frame.availableHeight = room.height() - 2 * PageView::kMargin;
    if (m_zoom.mode() == ZoomMode::FitWidth)  // the page will be taller than the room
        frame.availableWidth -= m_scroll->verticalScrollBar()->sizeHint().width();
    // Without a measured page, the paper fields keep their defaults.
    if (m_page) {
        frame.paperWidth = m_page->paperWidth;
        frame.paperHeight = m_page->paperHeight;
        frame.deviceDpi = m_page->dpi;
    }
    frame.screenDpi = logicalDpiY();
    return frame;
}

void PreviewWindow::render() {
    // Clearing this flag first makes a render already scheduled by scheduleRender see nothing
    // pending, so it does not draw again.
    m_renderPending = false;
    if (!m_page) return;
    switch (m_watch.check()) {
        case FileChange::Same:
            break;
        case FileChange::Changed:
            m_fileNote = QStringLiteral(
                             "%1 changed while it was shown: the pages now show it "
                             "as it is.")
                             .arg(utf8(m_file.shown));
            m_unreadable = false;
            m_navigation.forgetCount();
            // The new count restarts from scratch, while the page asked for is kept.
            startCount();
            break;
        case FileChange::Gone:
            break;  // the pass below says why the file cannot be read
    }

    m_scale = m_zoom.scale(zoomFrame());
    const PageGeometry& page = *m_page;
    // The image is the paper size times the scale, rounded up, and at least 1×1. For example, 2480
    // units at a scale of 0.25 gives 620 pixels.
    QImage image(std::max(1, int(std::ceil(page.paperWidth * m_scale))),
                 std::max(1, int(std::ceil(page.paperHeight * m_scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    LayoutOutcome outcome;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        std::unique_ptr<platform::DeviceContext> screen = m_services.createScreenDC(
            painter, page, m_scale, QPointF(page.marginLeft * m_scale, page.marginTop * m_scale));
        outcome = layOutListing(page, m_settings, m_file.path, m_file.shown, m_navigation.page(),
                                screen.get());
    }
    // Asked again after every pass, since the file may have been replaced or may have come back.
    watchFile();
    if (outcome.error) {
        showUnreadable(utf8(*outcome.error));
        return;
    }
    if (m_unreadable) {  // readable again
        m_unreadable = false;
        m_fileNote.clear();
        // A count is restarted only when none is running.
        if (!m_counting) startCount();
    }
    if (m_navigation.learn(outcome.pages, outcome.complete)) {
        // Once learn has corrected the page, it lies within the count, so the second pass returns
        // false here and does not recurse again.
        render();  // the page asked for lies past the end: show the last one
        return;
    }
    if (outcome.pages == 0 && outcome.complete)
        m_fileNote =
            QStringLiteral("%1 is empty: printing it gives no pages.").arg(utf8(m_file.shown));
    // When the pass saw fewer pages than the page number asked for, a blank view is shown instead
    // of the white image.
    m_view->setImage(outcome.pages >= m_navigation.page() ? image : QImage());
    updateControls();
}

void PreviewWindow::watchFile() {
    // A file that was replaced or came back is a new file to the watcher. While there is none,
    // its folder is watched, so that the file is shown again as soon as it is back.
    const QString path = QFile::decodeName(m_file.path.c_str());
    const QString folder = QFileInfo(path).absolutePath();
    const bool exists = QFile::exists(path);
    // addPath is called only for a file that exists and is not yet watched.
    if (exists && !m_fileWatcher->files().contains(path)) m_fileWatcher->addPath(path);
    const bool watchingFolder = m_fileWatcher->directories().contains(folder);
    // The folder is watched while the file is missing and dropped once the file is back.
    if (!exists && !watchingFolder && !folder.isEmpty())
        m_fileWatcher->addPath(folder);
    else if (exists && watchingFolder)
        m_fileWatcher->removePath(folder);
}

void PreviewWindow::showUnreadable(const QString& reason) {
    m_unreadable = true;
    m_fileNote = QStringLiteral(
                     "Cannot read %1: %2. Nothing was printed; the queue is "
                     "unchanged.")
                     .arg(utf8(m_file.shown), reason);
    // With m_unreadable set, the page box, Next, Previous and Print are greyed out.
    m_view->setImage(QImage());
    updateControls();
}

void PreviewWindow::scheduleRender() {
    // Several resizes in a row lead to a single queued callback.
    if (m_renderPending) return;
    m_renderPending = true;
    QTimer::singleShot(0, this, [this] {
        // A resize that leaves the page's size as it is (a scroll bar came or went) needs no
        // new drawing.
        if (m_renderPending && (!m_page || m_zoom.scale(zoomFrame()) != m_scale)) render();
        m_renderPending = false;
    });
}

const QImage& PreviewWindow::pageImage() const {
    return m_view->image();
}

// Actions and controls.

bool PreviewWindow::perform(PreviewAction action) {
    switch (action) {
        case PreviewAction::None:
            return false;
        case PreviewAction::Print:
            // Printing is refused, returning false, while the program prints, without a measured
            // page, or while the file cannot be read.
            if (m_printing || !m_page || m_unreadable) return false;
            m_services.print(m_file);
            return true;
        case PreviewAction::Close:
            close();
            return true;
        case PreviewAction::PreviousPage:
        case PreviewAction::NextPage:
        case PreviewAction::FirstPage:
        case PreviewAction::LastPage: {
            const bool moved = m_navigation.apply(action);
            if (moved) render();
            updateControls();
            // A move to the last page that waits for the count reports true, even though the page
            // has not changed yet.
            return moved || m_navigation.waitingForLastPage();
        }
        default: {
            // Every remaining action, such as the zoom and fit actions, goes to Zoom with the
            // current frame.
            const bool zoomed = m_zoom.apply(action, zoomFrame());
            if (zoomed) render();
            updateControls();
            return zoomed;
        }
    }
}

bool PreviewWindow::showPage(int page) {
    const bool moved = m_navigation.goTo(page);
    if (moved) render();
    updateControls();
    return moved;
}

void PreviewWindow::updateControls() {
    // True only when a page was measured and the file can be read.
    const bool pages = m_page && !m_unreadable;
    m_updatingControls = true;
    m_pageBox->setEnabled(pages);
    // While the count is unknown any page may be typed; the pass that draws it finds the end.
    m_pageBox->setMaximum(m_navigation.pageCount() ? std::max(1, *m_navigation.pageCount())
                                                   : 999999);
    m_pageBox->setValue(m_navigation.page());
    m_pageBox->setAccessibleDescription(pageLabel());
    m_countLabel->setText(pages ? utf8(m_navigation.countLabel()) : QString());
    m_updatingControls = false;
    m_previous->setEnabled(pages && m_navigation.page() > 1);
    // Next follows knownPages, so while the count is unknown it stays enabled up to the pages seen
    // so far.
    m_next->setEnabled(pages && m_navigation.page() < m_navigation.knownPages());
    m_print->setEnabled(pages && !m_printing);
    int entry = kFitPageEntry;
    if (m_zoom.mode() == ZoomMode::FitWidth) entry = kFitWidthEntry;
    // Picks the step that equals the factor within 1e-9; a factor that matches no step leaves "Fit
    // page" selected.
    if (m_zoom.mode() == ZoomMode::Factor)
        for (size_t i = 0; i < std::size(Zoom::kSteps); ++i)
            if (std::abs(Zoom::kSteps[i] - m_zoom.factor()) < 1e-9)
                entry = kFirstFactorEntry + int(i);
    m_zoomBox->setCurrentIndex(entry);
    const QString text = notice();
    m_noticeLabel->setText(text);
    m_noticeLabel->setVisible(!text.isEmpty());
}

QString PreviewWindow::notice() const {
    if (m_printerNote.isEmpty()) return m_fileNote;
    if (m_fileNote.isEmpty()) return m_printerNote;
    // The printer note comes first, on its own line.
    return m_printerNote + QLatin1Char('\n') + m_fileNote;
}

QString PreviewWindow::pageLabel() const {
    // Empty when there is no page or the file cannot be read, so the page box's accessible
    // description goes blank then.
    if (!m_page || m_unreadable) return QString();
    return utf8(m_navigation.label());
}

// Events.

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Only the sign of the vertical wheel delta is used; its size plays no part.
            const int steps = wheel->angleDelta().y();
            const PreviewAction action =
                previewActionForWheel(steps, previewModifiersOf(wheel->modifiers()));
            if (action != PreviewAction::None) {
                perform(action);
                // The event is consumed so the viewport does not also scroll.
                return true;
            }
        } else if (event->type() == QEvent::Resize && m_zoom.mode() != ZoomMode::Factor) {
            scheduleRender();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    m_counter.stop();
    // Bumping the generation drops a result that was already queued, and a later setSource starts
    // a new count.
    ++m_generation;
    m_counting = false;
    QWidget::closeEvent(event);
}
