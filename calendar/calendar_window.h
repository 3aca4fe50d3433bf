// lunard's window: the month grid over a horizontal scroll bar whose position is the year.
// It only carries out what the month model and the paint plan decide.
#pragma once

#include <QFont>
#include <QWidget>
#include <optional>

#include "calendar/calendar_rows.h"
#include "calendar/month_model.h"

class QAction;
class QScrollBar;

namespace lunard {

// The text area: paints the nine rows of the month it is shown, and a frame around today's
// number when today is in that month.
class CalendarCanvas : public QWidget {
  public:
    CalendarCanvas(const MonthModel& model, const QFont& font, const CalendarGeometry& geometry,
                   std::optional<CalendarDate> today, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void clearLine(QPainter& painter, int row) const;
    void drawCentredLine(QPainter& painter, const std::string& text, int row) const;
    void frameToday(QPainter& painter) const;

    const MonthModel& m_model;
    QFont m_font;
    CalendarGeometry m_geometry;
    std::optional<CalendarDate> m_today;
};

class CalendarWindow : public QWidget {
  public:
    /// Shows `model`; `today`, when given, is framed whenever its month is shown.
    explicit CalendarWindow(const MonthModel& model,
                            std::optional<CalendarDate> today = std::nullopt,
                            QWidget* parent = nullptr);

    const MonthModel& model() const { return m_model; }
    const CalendarGeometry& calendarGeometry() const { return m_geometry; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    CalendarCanvas* canvas() const { return m_canvas; }
    QAction* aboutAction() const { return m_aboutAction; }

    /// Applies one scroll code to the model; when the view changed, moves the scroll bar to the
    /// year and repaints the grid. Returns whether the view changed.
    bool applyScrollCode(ScrollCode code, int position);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void measureFont();
    void createCanvas();
    void createScrollBar();
    void createAboutAction();
    void layOut();
    void onScrollBarAction(int action);
    void onScrollBarValue(int value);
    void showAbout();

    MonthModel m_model;
    std::optional<CalendarDate> m_today;
    QFont m_font;
    CalendarGeometry m_geometry;
    CalendarCanvas* m_canvas = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QAction* m_aboutAction = nullptr;
    int m_pendingWheel = 0;
};

}  // namespace lunard
