#include "layout/status_pane.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

QColor ColourOf(const QPalette& palette, layout::PaneColour colour) {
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
QFont PaneFont(int cellHeight) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("Sans Serif")});
    for (int size = cellHeight; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight) break;
    }
    return font;
}

void DrawText(QPainter& painter, const QRect& clip, const QRect& client, const QString& text,
              const QColor& background, const QColor& foreground) {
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

bool PaneWnd::CreatePane(QWidget* parent, const QRect& rect) {
    if (!parent) return false;
    setParent(parent);
    setGeometry(rect);
    show();
    return true;
}

QRect PaneWnd::clientRect() const {
    const layout::PaneRect r = layout::PaneClientRect(width(), height(), kBorderX, kBorderY);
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
         layout::PaneBorderFills(width(), height(), kBorderX, kBorderY))
        painter.fillRect(fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height,
                         ColourOf(palette(), fill.colour));
}

StatusPane::StatusPane(QWidget* parent) : PaneWnd(parent) {}

bool StatusPane::CreatePane(QWidget* parent, const QRect& rect) {
    if (!PaneWnd::CreatePane(parent, rect)) return false;
    m_font = PaneFont(kFontHeight);
    setFont(m_font);
    const int textHeight = QFontMetrics(m_font).height();
    resize(rect.width(), layout::PaneNaturalHeight(kBorderY, textHeight));
    return true;
}

void StatusPane::paintClient(QPainter& painter, const QRect& client) {
    painter.setFont(m_font);
    DrawText(painter, client, client, m_strText, palette().color(QPalette::Button),
             palette().color(QPalette::ButtonText));
}

ProgressPane::ProgressPane(QWidget* parent) : StatusPane(parent) {}

bool ProgressPane::CreatePane(QWidget* parent, const QRect& rect) {
    if (!StatusPane::CreatePane(parent, rect)) return false;
    m_fraction = {0, 0};
    return true;
}

void ProgressPane::setFraction(std::uint32_t done, std::uint32_t total) {
    const int before = splitX();
    m_fraction = {done, total};
    if (splitX() != before) update();
}

int ProgressPane::splitX() const {
    const QRect client = clientRect();
    return layout::ProgressSplit(layout::NormaliseFraction(m_fraction), client.left(),
                                 client.left() + client.width());
}

void ProgressPane::paintClient(QPainter& painter, const QRect& client) {
    m_fraction = layout::NormaliseFraction(m_fraction);
    const int x = layout::ProgressSplit(m_fraction, client.left(), client.left() + client.width());
    painter.setFont(m_font);
    const QPalette& pal = palette();
    DrawText(painter, QRect(client.left(), client.top(), x - client.left(), client.height()),
             client, m_strText, pal.color(QPalette::Dark), pal.color(QPalette::HighlightedText));
    DrawText(painter, QRect(x, client.top(), client.left() + client.width() - x, client.height()),
             client, m_strText, pal.color(QPalette::Button), pal.color(QPalette::ButtonText));
}
