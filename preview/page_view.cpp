/*
 * Paints one page image centred on the palette's dark background. setImage sizes the widget to the
 * image plus kMargin on each side, so a scroll area holding it scrolls once the page outgrows the
 * view.
 */
#include "preview/page_view.h"

#include <QPainter>

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    setAccessibleName(QStringLiteral("Page"));
}

void PageView::setImage(QImage image) {
    m_image = std::move(image);
    const QSize size = m_image.isNull() ? QSize() : m_image.size();
    setFixedSize(size + QSize(2 * kMargin, 2 * kMargin));
    update();
}

void PageView::paintEvent(QPaintEvent* /*event*/) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    // The page is centred in the whole widget, which may be larger than the image plus margins.
    const QRect sheet((width() - m_image.width()) / 2, (height() - m_image.height()) / 2,
                      m_image.width(), m_image.height());
    // The shadow is the page rectangle shifted 3 pixels down and right, filled before the image so
    // the page covers all but its edge.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 80));
    painter.drawImage(sheet.topLeft(), m_image);
    painter.setPen(QColor(96, 96, 96));
    // Shrinking by one pixel keeps the outline inside the image's rectangle.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
}
