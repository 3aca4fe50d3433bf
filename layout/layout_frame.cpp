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

// The base units of the system font. Its cell stands taller than the text of the windows it
// measures (16 pixels against 13 in the original): the application font's line height plus
// two pixels of leading above and below, so that a strip one unit high holds a line of text
// inside a border.
layout::BaseUnits SystemBaseUnits() {
    const QFontMetrics metrics(QApplication::font());
    return layout::DialogBaseUnits(metrics.horizontalAdvance(QStringLiteral(
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                                   metrics.height() + kSystemFontLeading);
}

}  // namespace

LayoutFrame::LayoutFrame(int expectedChildren, QWidget* parent)
    : QMainWindow(parent), m_table(expectedChildren, SystemBaseUnits()), m_client(new QWidget) {
    m_children.reserve(size_t(expectedChildren) + 1);
    m_children.push_back(this);
    setCentralWidget(m_client);
    m_client->installEventFilter(this);
    m_table.SetClientRect(0, 0, m_client->width(), m_client->height());
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { SavePosition(); });
}

LayoutFrame::~LayoutFrame() {
    if (m_saveTimer.isActive()) SavePosition();
    m_client->removeEventFilter(this);
    for (size_t i = m_children.size(); i-- > 1;) delete m_children[i];
}

void LayoutFrame::SetPositionProfile(platform::Profile& profile, std::string section,
                                     std::string key) {
    m_profile = &profile;
    m_section = std::move(section);
    m_key = std::move(key);
    RestorePosition();
}

int LayoutFrame::AddChild(QWidget* child, const layout::LayoutSpec& attachments) {
    child->setParent(m_client);
    const int index = m_table.AddEntry(attachments);
    m_children.push_back(child);
    const layout::Placement p = m_table.PlacementOf(index);
    child->setGeometry(p.x, p.y, p.width, p.height);
    child->show();
    return index;
}

layout::WindowRect LayoutFrame::windowRect() const {
    return {pos().x(), pos().y(), width(), height()};
}

void LayoutFrame::SavePosition() {
    m_saveTimer.stop();
    if (!m_profile || isMinimized()) return;
    const std::string text = layout::FormatPosition(windowRect());
    if (text == m_lastSaved) return;
    // A failed write is tried again on the next move or size change.
    if (m_profile->writeString(m_section, m_key, text)) m_lastSaved = text;
}

bool LayoutFrame::RestorePosition() {
    if (!m_profile) return false;
    const std::string text = m_profile->readString(m_section, m_key, "");
    const auto rect = layout::ParsePosition(text);
    if (!rect) return false;
    const int screen = layout::screenIndexOf(*rect, screenRects());
    if (screen < 0) return false;
    const std::vector<layout::WindowRect> available = availableScreenRects();
    const layout::WindowRect shown =
        size_t(screen) < available.size()
            ? layout::fitToScreen(*rect, available[size_t(screen)], minimumWindowSize())
            : *rect;
    move(shown.left, shown.top);
    resize(shown.width, shown.height);
    // A fitted rectangle differs from the stored one and is written back on the next save.
    m_lastSaved = layout::FormatPosition(*rect);
    return true;
}

layout::WindowSize LayoutFrame::minimumWindowSize() const {
    const layout::BaseUnits units = m_table.units();
    const QWidget* menu = menuWidget();
    const QSize menuSize = menu ? menu->sizeHint() : QSize(0, 0);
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
    ScheduleSave();
}

void LayoutFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ScheduleSave();
}

void LayoutFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Coming back from the minimised state lays the children out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        LayOut();
        ScheduleSave();
    }
}

bool LayoutFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize) LayOut();
    return QMainWindow::eventFilter(watched, event);
}

void LayoutFrame::LayOut() {
    m_table.SetClientRect(0, 0, m_client->width(), m_client->height());
    for (const layout::Placement& p : m_table.LayoutPass(isMinimized()))
        m_children[size_t(p.index)]->setGeometry(p.x, p.y, p.width, p.height);
}

void LayoutFrame::ScheduleSave() {
    if (m_profile && !isMinimized()) m_saveTimer.start();
}
