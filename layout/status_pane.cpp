/*
 * Draws the status strip's panes. PaneWnd::paintEvent fills the border from
 * layout::paneBorderFills and then hands the client area to the virtual paintClient, which
 * StatusPane and ProgressPane override. Each createPane calls its base's first, so a ProgressPane
 * is placed, given its font and natural height, and then has its fraction cleared, in that order.
 * ProgressPane draws its text twice, clipped to either side of the bar's end, so the text changes
 * colours where the bar ends.
 */
#include "layout/status_pane.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The final return covers values outside the three named colours.
QColor colourOf(const QPalette& palette, layout::PaneColour colour) {
    switch (colour) {
        case layout::PaneColour::WindowFrame:
            return palette.color(QPalette::Shadow);
        case layout::PaneColour::White:
            return Qt::white;
        case layout::PaneColour::ButtonShadow:
            return palette.color(QPalette::Dark);
    }
    return Qt::black;
}

// A small sans-serif font whose lines are at most `cellHeight` pixels high.
QFont paneFont(int cellHeight) {
    // If no pixel size from `cellHeight` down to 7 has lines that fit, the font is left at 7
    // pixels.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("Sans Serif")});
    for (int size = cellHeight; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight) break;
    }
    return font;
}

// Text is placed from `client`, not `clip`, so two calls with adjacent clips draw the same string
// at the same spot and the halves join seamlessly.
void drawText(QPainter& painter, const QRect& clip, const QRect& client, const QString& text,
              const QColor& background, const QColor& foreground) {
    // A zero-width part, such as an empty or full bar's other side, is skipped.
    if (clip.isEmpty()) return;
    painter.save();
    painter.setClipRect(clip);
    painter.fillRect(clip, background);
    painter.setPen(foreground);
    painter.drawText(client.x() + StatusPane::kTextX, client.y() + painter.fontMetrics().ascent(),
                     text);
    painter.restore();
}

}  // namespace

PaneWnd::PaneWnd(QWidget* parent) : QWidget(parent) {
    setContentsMargins(kBorderX, 2 * kBorderY, kBorderX, 2 * kBorderY);
    // The border and client fills cover every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

bool PaneWnd::createPane(QWidget* parent, const QRect& rect) {
    // Without a parent the pane is left as it was, unplaced and hidden.
    if (!parent) return false;
    setParent(parent);
    setGeometry(rect);
    show();
    return true;
}

QRect PaneWnd::clientRect() const {
    const layout::PaneRect r = layout::paneClientRect(width(), height(), kBorderX, kBorderY);
    return {r.x, r.y, r.width, r.height};
}

void PaneWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBorder(painter);
    paintClient(painter, clientRect());
}

void PaneWnd::paintClient(QPainter& painter, const QRect& client) {
    painter.fillRect(client, palette().color(QPalette::Button));
}

void PaneWnd::paintBorder(QPainter& painter) {
    for (const layout::PaneFill& fill :
         layout::paneBorderFills(width(), height(), kBorderX, kBorderY))
        painter.fillRect(fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height,
                         colourOf(palette(), fill.colour));
}

StatusPane::StatusPane(QWidget* parent) : PaneWnd(parent) {}

bool StatusPane::createPane(QWidget* parent, const QRect& rect) {
    if (!PaneWnd::createPane(parent, rect)) return false;
    // The font is made here rather than in the constructor, so a pane gets it only once created.
    m_font = paneFont(kFontHeight);
    setFont(m_font);
    const int textHeight = QFontMetrics(m_font).height();
    // The height given in `rect` is replaced by the one that fits one line of the font inside the
    // border.
    resize(rect.width(), layout::paneNaturalHeight(kBorderY, textHeight));
    return true;
}

void StatusPane::paintClient(QPainter& painter, const QRect& client) {
    painter.setFont(m_font);
    drawText(painter, client, client, m_text, palette().color(QPalette::Button),
             palette().color(QPalette::ButtonText));
}

ProgressPane::ProgressPane(QWidget* parent) : StatusPane(parent) {}

bool ProgressPane::createPane(QWidget* parent, const QRect& rect) {
    if (!StatusPane::createPane(parent, rect)) return false;
    m_fraction = {0, 0};
    return true;
}

// Repaints only when the bar's end moves by a pixel, so frequent small steps cost no painting.
void ProgressPane::setFraction(std::uint32_t done, std::uint32_t total) {
    const int before = splitX();
    m_fraction = {done, total};
    if (splitX() != before) update();
}

int ProgressPane::splitX() const {
    const QRect client = clientRect();
    return layout::progressSplit(layout::normaliseFraction(m_fraction), client.left(),
                                 client.left() + client.width());
}

void ProgressPane::paintClient(QPainter& painter, const QRect& client) {
    // The normalised fraction is stored back, which is why fraction() shows it normalised after a
    // paint.
    m_fraction = layout::normaliseFraction(m_fraction);
    const int x = layout::progressSplit(m_fraction, client.left(), client.left() + client.width());
    painter.setFont(m_font);
    const QPalette& pal = palette();
    // The done part is Dark with highlighted text; the rest is painted like a StatusPane.
    drawText(painter, QRect(client.left(), client.top(), x - client.left(), client.height()),
             client, m_text, pal.color(QPalette::Dark), pal.color(QPalette::HighlightedText));
    drawText(painter, QRect(x, client.top(), client.left() + client.width() - x, client.height()),
             client, m_text, pal.color(QPalette::Button), pal.color(QPalette::ButtonText));
}
