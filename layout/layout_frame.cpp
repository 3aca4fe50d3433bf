/*
 * LayoutFrame puts its children into a client widget and places them through a LayoutTable whose
 * entry 0 follows that widget's size; an event filter on the client reruns the layout pass on
 * every resize. Moves, resizes and leaving the minimised state restart a single-shot timer, so a
 * burst of changes ends in one savePosition write kSaveDelayMs later. Nothing is saved or restored
 * until setPositionProfile names the profile, and restorePosition fits the stored rectangle onto
 * the screen it overlaps before applying it.
 */
#include "layout/layout_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>

namespace {

constexpr int kSystemFontLeading = 4;

// The smallest window shows this many characters across and lines of text under the menu.
constexpr int kMinimumColumns = 24;
constexpr int kMinimumLines = 4;

// The frame's dialog base units: the application font's average letter width, and its line
// height plus two pixels of leading above and below (kSystemFontLeading), so that a strip one
// vertical unit high holds a line of text inside a border.
layout::BaseUnits systemBaseUnits() {
    // The width of all 52 letters is measured in one call; dialogBaseUnits turns it into the
    // rounded average letter width.
    const QFontMetrics metrics(QApplication::font());
    return layout::dialogBaseUnits(metrics.horizontalAdvance(QStringLiteral(
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                                   metrics.height() + kSystemFontLeading);
}

}  // namespace

LayoutFrame::LayoutFrame(int expectedChildren, QWidget* parent)
    : QMainWindow(parent), m_table(expectedChildren, systemBaseUnits()), m_client(new QWidget) {
    // Slot 0 holds the frame itself so that each m_children index matches its LayoutTable entry
    // index, entry 0 being the client area.
    m_children.reserve(size_t(expectedChildren) + 1);
    m_children.push_back(this);
    setCentralWidget(m_client);
    // The client widget's size differs from the frame's when a menu bar is set, so its own resize
    // events drive layOut.
    m_client->installEventFilter(this);
    // Seeding entry 0 now lets addChild place children before the first resize arrives.
    m_table.setClientRect(0, 0, m_client->width(), m_client->height());
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { savePosition(); });
}

LayoutFrame::~LayoutFrame() {
    // A save still waiting on the timer is written at once, so the last move or resize is not
    // lost.
    if (m_saveTimer.isActive()) savePosition();
    m_client->removeEventFilter(this);
    // The loop stops before index 1 is passed, so slot 0, the frame itself, is never deleted.
    for (size_t i = m_children.size(); i-- > 1;) delete m_children[i];
}

void LayoutFrame::setPositionProfile(platform::Profile& profile, std::string section,
                                     std::string key) {
    m_profile = &profile;
    m_section = std::move(section);
    m_key = std::move(key);
    restorePosition();
}

int LayoutFrame::addChild(QWidget* child, const layout::LayoutSpec& attachments) {
    child->setParent(m_client);
    // The table entry and the m_children slot are appended together, so the returned index names
    // both.
    const int index = m_table.addEntry(attachments);
    m_children.push_back(child);
    const layout::Placement p = m_table.placementOf(index);
    child->setGeometry(p.x, p.y, p.width, p.height);
    child->show();
    return index;
}

layout::WindowRect LayoutFrame::windowRect() const {
    return {pos().x(), pos().y(), width(), height()};
}

void LayoutFrame::savePosition() {
    // Stopping the timer here also cancels a pending timed save when this is called directly.
    m_saveTimer.stop();
    if (!m_profile || isMinimized()) return;
    const std::string text = layout::formatPosition(windowRect());
    if (text == m_lastSaved) return;
    // A failed write is tried again on the next move or size change.
    if (m_profile->writeString(m_section, m_key, text)) m_lastSaved = text;
}

bool LayoutFrame::restorePosition() {
    if (!m_profile) return false;
    const std::string text = m_profile->readString(m_section, m_key, "");
    const auto rect = layout::parsePosition(text);
    if (!rect) return false;
    // A stored rectangle overlapping no current screen gives a negative index and leaves the
    // window where it is.
    const int screen = layout::screenIndexOf(*rect, screenRects());
    if (screen < 0) return false;
    const std::vector<layout::WindowRect> available = availableScreenRects();
    // If there are fewer free areas than screens, the stored rectangle is applied unfitted.
    const layout::WindowRect shown =
        size_t(screen) < available.size()
            ? layout::fitToScreen(*rect, available[size_t(screen)], minimumWindowSize())
            : *rect;
    move(shown.left, shown.top);
    resize(shown.width, shown.height);
    // A fitted rectangle differs from the stored one and is written back on the next save.
    m_lastSaved = layout::formatPosition(*rect);
    return true;
}

layout::WindowSize LayoutFrame::minimumWindowSize() const {
    const layout::BaseUnits units = m_table.units();
    const QWidget* menu = menuWidget();
    const QSize menuSize = menu ? menu->sizeHint() : QSize(0, 0);
    // Example: cx 7, cy 20 and a menu hinting 120×25 give max(120, 168) = 168 wide and 25 + 80 =
    // 105 high.
    return {std::max(menuSize.width(), kMinimumColumns * units.cx),
            menuSize.height() + kMinimumLines * units.cy};
}

std::vector<layout::WindowRect> LayoutFrame::screenRects() const {
    std::vector<layout::WindowRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        rects.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    return rects;
}

std::vector<layout::WindowRect> LayoutFrame::availableScreenRects() const {
    std::vector<layout::WindowRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->availableGeometry();
        rects.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    return rects;
}

void LayoutFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Each call restarts the timer, so only the rectangle after the last of several quick moves is
    // written.
    scheduleSave();
}

void LayoutFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    scheduleSave();
}

void LayoutFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Coming back from the minimised state lays the children out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        layOut();
        scheduleSave();
    }
}

bool LayoutFrame::eventFilter(QObject* watched, QEvent* event) {
    // Passing the event on to the base class lets the client widget still receive its resize.
    if (watched == m_client && event->type() == QEvent::Resize) layOut();
    return QMainWindow::eventFilter(watched, event);
}

void LayoutFrame::layOut() {
    // Entry 0 must be updated before the pass, because children copy their edges from it; a
    // minimised frame gets no placements back.
    m_table.setClientRect(0, 0, m_client->width(), m_client->height());
    for (const layout::Placement& p : m_table.layoutPass(isMinimized()))
        m_children[size_t(p.index)]->setGeometry(p.x, p.y, p.width, p.height);
}

void LayoutFrame::scheduleSave() {
    // While minimised no save is scheduled, so the minimised geometry is never stored.
    if (m_profile && !isMinimized()) m_saveTimer.start();
}
