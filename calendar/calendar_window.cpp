#include "calendar/calendar_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "calendar/about_box.h"
#include "calendar/wheel_steps.h"

namespace lunard {
namespace {

// The navigation key that a Qt key is, or nothing for any other key.
std::optional<NavigationKey> navigationKeyFor(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp:
            return NavigationKey::PageUp;
        case Qt::Key_PageDown:
            return NavigationKey::PageDown;
        case Qt::Key_End:
            return NavigationKey::End;
        case Qt::Key_Home:
            return NavigationKey::Home;
        case Qt::Key_Left:
            return NavigationKey::Left;
        case Qt::Key_Up:
            return NavigationKey::Up;
        case Qt::Key_Right:
            return NavigationKey::Right;
        case Qt::Key_Down:
            return NavigationKey::Down;
        default:
            return std::nullopt;
    }
}

// The scroll code of a scroll-bar action, or nothing for "no action".
std::optional<ScrollCode> scrollCodeForAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollCode::PreviousMonth;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollCode::NextMonth;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollCode::PreviousYear;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollCode::NextYear;
        case QAbstractSlider::SliderToMinimum:
            return ScrollCode::FirstYear;
        case QAbstractSlider::SliderToMaximum:
            return ScrollCode::LastYear;
        case QAbstractSlider::SliderMove:
            return ScrollCode::ThumbTrack;
        default:
            return std::nullopt;
    }
}

}  // namespace

CalendarCanvas::CalendarCanvas(const MonthModel& model, const QFont& font,
                               const CalendarGeometry& geometry, std::optional<CalendarDate> today,
                               QWidget* parent)
    : QWidget(parent), m_model(model), m_font(font), m_geometry(geometry), m_today(today) {
    // Every pixel is painted here, so Qt need not erase the area before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(geometry.clientWidth, geometry.clientHeight);
}

void CalendarCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Base);
    // The window background under row 1 and the margins. Qt composes the whole paint off
    // screen and shows it at once, so this erase never shows as a flicker.
    painter.fillRect(rect(), background);
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::Text));
    painter.setBackground(background);
    painter.setBackgroundMode(Qt::OpaqueMode);

    const auto plan = paintPlan(m_model);
    for (int row = 0; row < kRowCount; ++row) {
        const RowPaint& paint = plan[static_cast<std::size_t>(row)];
        if (paint.clear) clearLine(painter, row);
        if (paint.draw) drawCentredLine(painter, paint.text, row);
    }
    frameToday(painter);
}

void CalendarCanvas::frameToday(QPainter& painter) const {
    if (!m_today) return;
    const std::optional<DayCell> cell = todayCell(m_model, *m_today);
    if (!cell) return;
    const PixelRect frame =
        dayFrame(m_geometry, *cell, QFontMetrics(m_font).horizontalAdvance(QLatin1Char('0')));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.x, frame.y, frame.width - 1, frame.height - 1);
}

void CalendarCanvas::clearLine(QPainter& painter, int row) const {
    const PixelRect band = blankBand(m_geometry, row);
    painter.fillRect(band.x, band.y, band.width, band.height, painter.background());
}

void CalendarCanvas::drawCentredLine(QPainter& painter, const std::string& text, int row) const {
    const QString line = QString::fromStdString(text);
    const QFontMetrics metrics(m_font);
    const int x = centredX(m_geometry.lineWidth, metrics.horizontalAdvance(line));
    painter.drawText(x, rowTop(m_geometry, row) + metrics.ascent(), line);
}

CalendarWindow::CalendarWindow(const MonthModel& model, std::optional<CalendarDate> today,
                               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_today(today) {
    setWindowTitle(QStringLiteral("Lunard"));
    setWindowIcon(QIcon(QStringLiteral(":/lunard/lunard.png")));
    setFocusPolicy(Qt::StrongFocus);
    measureFont();
    createCanvas();
    createScrollBar();
    createAboutAction();
    layOut();
}

void CalendarWindow::measureFont() {
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(m_font);
    const int sampleWidth = metrics.horizontalAdvance(QString::fromUtf8(kSizingSample));
    m_geometry = computeGeometry(sampleWidth, metrics.height(), metrics.leading());
}

void CalendarWindow::createCanvas() {
    m_canvas = new CalendarCanvas(m_model, m_font, m_geometry, m_today, this);
    m_canvas->setBackgroundRole(QPalette::Base);
}

void CalendarWindow::createScrollBar() {
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);  // keys belong to the window
    m_scrollBar->setRange(m_model.yearLow, m_model.yearHigh);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    m_scrollBar->setValue(m_model.year);
    m_scrollBar->setFixedWidth(m_geometry.clientWidth);
    m_scrollBar->installEventFilter(this);  // its wheel steps months, like the grid's
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CalendarWindow::onScrollBarAction);
    connect(m_scrollBar, &QScrollBar::sliderReleased, this,
            [this] { applyScrollCode(ScrollCode::ThumbPosition, m_scrollBar->sliderPosition()); });
    // The scroll bar's own context menu ("Scroll here") sets a value without an action.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CalendarWindow::onScrollBarValue);
}

void CalendarWindow::createAboutAction() {
    m_aboutAction = new QAction(QStringLiteral("About Lunard ..."), this);
    connect(m_aboutAction, &QAction::triggered, this, &CalendarWindow::showAbout);
    addAction(m_aboutAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CalendarWindow::layOut() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas);
    layout->addWidget(m_scrollBar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CalendarWindow::applyScrollCode(ScrollCode code, int position) {
    if (!scrollMonthModel(m_model, code, static_cast<std::int16_t>(position))) return false;
    // setValue moves the thumb without starting another scroll action; inside an action it
    // also becomes the position that the scroll bar settles on.
    m_scrollBar->setValue(m_model.year);
    m_canvas->update();
    return true;
}

void CalendarWindow::onScrollBarAction(int action) {
    if (const auto code = scrollCodeForAction(action)) {
        applyScrollCode(*code, m_scrollBar->sliderPosition());
    }
}

void CalendarWindow::onScrollBarValue(int value) {
    // Every move made here or by an action ends on the model's year; any other value is a
    // year chosen on the scroll bar itself.
    if (value != m_model.year) applyScrollCode(ScrollCode::ThumbPosition, value);
}

void CalendarWindow::keyPressEvent(QKeyEvent* event) {
    if (const auto key = navigationKeyFor(event->key())) {
        if (const auto code = scrollCodeForKey(*key)) applyScrollCode(*code, 0);
    }
    event->accept();  // every other key is swallowed
}

void CalendarWindow::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // More months than the whole window holds would only pile up at one end.
    const int span = 12 * (m_model.yearHigh - m_model.yearLow + 1);
    int notches = std::clamp(takeWheelNotches(m_pendingWheel, delta), -span, span);
    // Turning away from the user goes back in time, as scrolling up a page does.
    for (; notches > 0; --notches) applyScrollCode(ScrollCode::PreviousMonth, 0);
    for (; notches < 0; ++notches) applyScrollCode(ScrollCode::NextMonth, 0);
    event->accept();
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollBar && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarWindow::showAbout() {
    AboutBox box(QCoreApplication::applicationFilePath(), this);
    box.exec();
}

}  // namespace lunard
