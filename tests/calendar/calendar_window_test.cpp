/*
 * Drives a real CalendarWindow through Qt events. It checks that keys, scroll-bar actions, thumb
 * drags, the scroll bar's context menu and the mouse wheel all move the window's MonthModel, and
 * that the scroll bar's value follows the model's year. Windows are built with initMonthModel, so
 * the scroll bar's range is the model's year window. Painting checks grab the canvas into an image
 * and look for any pixel that differs from the palette's base colour. Two tests use a repeating
 * timer to close a menu or dialog whose opening call blocks.
 */
#include "calendar/calendar_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "calendar/about_box.h"
namespace lunard {
namespace {

// A month and year as the model holds them: a 0-based month and years since 1900.
struct Shown {
    int month, year;
};

class calendar_window : public ::testing::Test {
  protected:
    // A window on `month` of `year` (years since 1900), with the 1980..2037 window.
    static std::unique_ptr<CalendarWindow> windowAt(int month, int year) {
        // initMonthModel, unlike modelAt, derives the year window from the given year; year 131
        // gets 81..137, for example.
        MonthModel model = initMonthModel(month, year);
        return std::make_unique<CalendarWindow>(model);
    }

    static void Press(QWidget* target, int key) {
        // sendEvent dispatches synchronously to the target, so the key is handled before the call
        // returns and without a running event loop.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    static void Wheel(QWidget* target, int delta) {
        // A positive angle delta is a turn away from the user, and 120 is one notch in Qt's units.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    static Shown shownBy(const CalendarWindow& window) {
        return {window.model().month, window.model().year};
    }
};

// The canvas is sized from the width of the sample string in the system fixed font and from nine
// rows. The scroll bar sits directly beneath the canvas at the same width, and equal minimum and
// maximum sizes keep the window from being resized.
TEST_F(calendar_window, is_sized_from_the_fixed_font_sample_and_nine_rows) {
    auto window = windowAt(2, 93);
    window->adjustSize();
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const CalendarGeometry expected = computeGeometry(
        metrics.horizontalAdvance(" 10 11 12 13 14 15 16 "), metrics.height(), metrics.leading());
    EXPECT_EQ(window->canvas()->size(), QSize(expected.clientWidth, expected.clientHeight));
    EXPECT_EQ(window->scrollBar()->width(), expected.clientWidth);
    EXPECT_EQ(window->scrollBar()->y(), expected.clientHeight);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size().height(), expected.clientHeight + window->scrollBar()->height());
    EXPECT_EQ(window->windowTitle(), "Lunard");
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(calendar_window, scroll_bar_spans_the_year_window_and_sits_on_the_year) {
    struct Case {
        int year, low, high;
    };
    // Years 93 and 131 use a window ending at 137. Year 140 lies past it, so its range is 90..190,
    // fifty years on each side.
    for (const Case& c : {Case{93, 80, 137}, Case{131, 81, 137}, Case{140, 90, 190}}) {
        auto window = windowAt(6, c.year);
        EXPECT_EQ(window->scrollBar()->minimum(), c.low);
        EXPECT_EQ(window->scrollBar()->maximum(), c.high);
        EXPECT_EQ(window->scrollBar()->value(), c.year);
    }
}

TEST_F(calendar_window, navigation_keys_reach_the_model_and_other_keys_do_nothing) {
    struct Case {
        const char* name;
        int key;
        Shown want;
    };
    const Case cases[] = {
        {"Right", Qt::Key_Right, {3, 93}},
        {"Down", Qt::Key_Down, {3, 93}},
        {"Left", Qt::Key_Left, {1, 93}},
        {"Up", Qt::Key_Up, {1, 93}},
        {"Page Up", Qt::Key_PageUp, {2, 92}},
        {"Page Down", Qt::Key_PageDown, {2, 94}},
        {"Home", Qt::Key_Home, {2, 80}},
        {"End", Qt::Key_End, {2, 137}},
        {"Space", Qt::Key_Space, {2, 93}},
        {"Tab", Qt::Key_Tab, {2, 93}},
        {"A", Qt::Key_A, {2, 93}},
        {"Escape", Qt::Key_Escape, {2, 93}},
        {"Return", Qt::Key_Return, {2, 93}},
    };
    // A fresh window for each case means every key is checked from March 1993 alone. Keys outside
    // the navigation set must change neither the model nor the scroll bar.
    for (const Case& c : cases) {
        auto window = windowAt(2, 93);  // March 1993
        Press(window.get(), c.key);
        const Shown shown = shownBy(*window);
        EXPECT_EQ(shown.month, c.want.month) << c.name;
        EXPECT_EQ(shown.year, c.want.year) << c.name;
        EXPECT_EQ(window->scrollBar()->value(), c.want.year) << c.name;
    }
}

TEST_F(calendar_window, holding_right_moves_the_thumb_only_when_the_year_changes) {
    auto window = windowAt(10, 93);  // November 1993
    const Shown steps[] = {{11, 93}, {0, 94}, {1, 94}};
    for (const Shown& want : steps) {
        // The last constructor argument marks the press as an auto-repeat, which must still move
        // the month. The thumb moves only when the step from December to January changes the year.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window.get(), &repeat);
        EXPECT_EQ(window->model().month, want.month);
        EXPECT_EQ(window->scrollBar()->value(), want.year);
    }
}

TEST_F(calendar_window, scroll_bar_actions_reach_the_model) {
    struct Case {
        const char* name;
        QAbstractSlider::SliderAction action;
        Shown want;
    };
    const Case cases[] = {
        {"left arrow", QAbstractSlider::SliderSingleStepSub, {1, 93}},
        {"right arrow", QAbstractSlider::SliderSingleStepAdd, {3, 93}},
        {"trough left", QAbstractSlider::SliderPageStepSub, {2, 92}},
        {"trough right", QAbstractSlider::SliderPageStepAdd, {2, 94}},
        {"left edge", QAbstractSlider::SliderToMinimum, {2, 80}},
        {"right edge", QAbstractSlider::SliderToMaximum, {2, 137}},
    };
    // triggerAction performs the action a click on an arrow, the trough or an edge would. Arrows
    // step months, the trough steps years, and the edges jump to the window's ends while keeping
    // the month.
    for (const Case& c : cases) {
        auto window = windowAt(2, 93);
        window->scrollBar()->triggerAction(c.action);
        EXPECT_EQ(window->model().month, c.want.month) << c.name;
        EXPECT_EQ(window->model().year, c.want.year) << c.name;
        EXPECT_EQ(window->scrollBar()->value(), c.want.year) << c.name;
    }
}

TEST_F(calendar_window, arrow_steps_across_a_year_end_move_the_thumb_with_the_year) {
    auto window = windowAt(0, 93);  // January 1993: the left arrow goes to December 1992
    // Both the value and the slider position are checked, so neither may lag behind the year the
    // model moved to.
    window->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(window->model().month, 11);
    EXPECT_EQ(window->scrollBar()->value(), 92);
    EXPECT_EQ(window->scrollBar()->sliderPosition(), 92);
}

TEST_F(calendar_window, dragging_the_thumb_follows_the_year_and_keeps_the_month) {
    auto window = windowAt(4, 93);  // May 1993
    QScrollBar* bar = window->scrollBar();
    // With the slider held down, each setSliderPosition is a drag step. The model must follow at
    // once, not only on release, and the month stays May throughout.
    bar->setSliderDown(true);
    for (int year : {95, 100, 84}) {
        bar->setSliderPosition(year);
        EXPECT_EQ(window->model().year, year);
        EXPECT_EQ(window->model().month, 4);
    }
    // Releasing the slider must keep the year from the last drag position and make it the bar's
    // value.
    bar->setSliderDown(false);
    EXPECT_EQ(window->model().year, 84);
    EXPECT_EQ(bar->value(), 84);
}

TEST_F(calendar_window, scroll_here_from_the_scroll_bar_menu_moves_the_calendar) {
    auto window = windowAt(4, 93);  // May 1993
    window->show();
    QScrollBar* bar = window->scrollBar();
    // Chooses "Scroll here" once the scroll bar's menu is up; repeating, so a slow start
    // cannot hang the test.
    QString chosen;
    // The context menu runs inside sendEvent until it closes, so the choice is made from this
    // timer. The timer finds "Scroll here" by its text and presses Return on it; if that entry is
    // absent, it closes the menu so the call still returns.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->text() != QLatin1String("Scroll here")) continue;
            chosen = action->text();
            menu->setActiveAction(action);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
            return;
        }
        menu->close();
    });
    chooser.start(10);
    // Three quarters along the bar is past where the thumb for 93 sits in the 80..137 range, so
    // "Scroll here" must raise the year.
    const QPoint threeQuarters(bar->width() * 3 / 4, bar->height() / 2);
    QContextMenuEvent request(QContextMenuEvent::Mouse, threeQuarters,
                              bar->mapToGlobal(threeQuarters));
    QApplication::sendEvent(bar, &request);  // returns once the menu is closed
    ASSERT_EQ(chosen, "Scroll here");
    EXPECT_GT(bar->value(), 93);
    // The exact year depends on where the bar lands, so the check only requires the model and the
    // bar to agree and the month to stay May.
    EXPECT_EQ(window->model().year, bar->value());
    EXPECT_EQ(window->model().month, 4);
}

TEST_F(calendar_window, a_year_set_on_the_scroll_bar_is_shown) {
    auto window = windowAt(4, 93);
    // A value set from code, not by a user action, must also reach the model.
    window->scrollBar()->setValue(120);
    EXPECT_EQ(window->model().year, 120);
    EXPECT_EQ(window->model().month, 4);
    EXPECT_EQ(window->scrollBar()->value(), 120);
}

TEST_F(calendar_window, wheel_steps_by_months_over_grid_and_scroll_bar) {
    auto window = windowAt(2, 93);
    // A turn over the grid reaches the window (the grid does not take wheel events).
    Wheel(window.get(), 120);  // away from the user: back a month
    EXPECT_EQ(window->model().month, 1);
    // Starting from February, two notches forward reach April.
    Wheel(window->scrollBar(), -240);  // toward the user, two notches
    EXPECT_EQ(window->model().month, 3);
    EXPECT_EQ(window->model().year, 93);
    EXPECT_EQ(window->scrollBar()->value(), 93);
}

// Whether any pixel of `band` differs from `background`.
bool hasInk(const QImage& image, const QRect& band, QRgb background) {
    // The scan is inclusive on all sides, because QRect's right() and bottom() name the last pixel
    // inside the rectangle.
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (image.pixel(x, y) != background) return true;
        }
    }
    return false;
}

// September 2037 is shown first, so row 0 holds a title wider than "May 2037". After four steps
// back, the area outside the shorter title must be back to the background colour, which shows the
// title row was cleared before the redraw.
TEST_F(calendar_window, painting_draws_the_planned_rows_and_leaves_no_trace_of_a_longer_title) {
    auto window = windowAt(8, 137);  // September 2037
    CalendarCanvas* canvas = window->canvas();
    const CalendarGeometry& g = window->calendarGeometry();
    const QRgb background = canvas->palette().color(QPalette::Base).rgb();
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Clipping to the canvas keeps a band that reaches clientWidth from reading outside the
    // grabbed image.
    auto rowRect = [&](int row, int left, int right) {
        return QRect(QPoint(left, rowTop(g, row)), QPoint(right, rowTop(g, row) + g.lineHeight - 1))
            .intersected(canvas->rect());
    };

    // The part of row 0 outside the title "May 2037", which "September 2037" covers.
    const int mayWidth = metrics.horizontalAdvance("May 2037");
    const int mayLeft = centredX(g.lineWidth, mayWidth);
    const QRect leftOfMay = rowRect(0, 0, mayLeft - 1);
    const QRect rightOfMay = rowRect(0, mayLeft + mayWidth, g.clientWidth);

    QImage before = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // These preconditions confirm that the longer title really inks both strips, so a later
    // absence of ink there means the row was cleared.
    ASSERT_TRUE(hasInk(before, leftOfMay, background));
    ASSERT_TRUE(hasInk(before, rightOfMay, background));

    for (int step = 0; step < 4; ++step) Press(window.get(), Qt::Key_Left);
    ASSERT_EQ(window->model().month, 4);
    const QImage after = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasInk(after, rowRect(0, mayLeft, mayLeft + mayWidth - 1), background));
    EXPECT_FALSE(hasInk(after, leftOfMay, background));
    EXPECT_FALSE(hasInk(after, rightOfMay, background));
    // May 2037 starts on a Friday and needs six weeks; row 1 stays blank.
    EXPECT_FALSE(hasInk(after, rowRect(1, 0, g.clientWidth), background));
    // Rows 2 to 8 hold the weekday header and six weeks of May 2037, so each of them must have
    // ink.
    for (int row = 2; row < kRowCount; ++row) {
        EXPECT_TRUE(hasInk(after, rowRect(row, 0, g.clientWidth), background)) << row;
    }

    // February 2015 has four weeks: rows 7 and 8 are blank.
    auto february = windowAt(1, 115);
    const QImage four = february->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasInk(four, rowRect(6, 0, g.clientWidth), background));
    EXPECT_FALSE(hasInk(four, rowRect(7, 0, g.clientWidth), background));
    EXPECT_FALSE(hasInk(four, rowRect(8, 0, g.clientWidth), background));
}

TEST_F(calendar_window, today_is_framed_while_its_month_is_shown) {
    MonthModel model = initMonthModel(2, 93);
    // The second argument sets today to the 17th of March 1993, so the shown month has a day to
    // frame.
    CalendarWindow window(model, CalendarDate{93, 2, 17});
    const CalendarGeometry& g = window.calendarGeometry();
    const QRgb background = window.canvas()->palette().color(QPalette::Base).rgb();
    const int charWidth = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont))
                              .horizontalAdvance(QLatin1Char('0'));
    // The frame is recomputed with the same helpers the window uses. Only its one-pixel left edge
    // is sampled; that edge lies in the blank gap before the number, so any ink there can only
    // come from the frame.
    const PixelRect frame = dayFrame(g, *todayCell(window.model(), {93, 2, 17}), charWidth);
    // The frame's left edge, in the blank half character before the number.
    const QRect edge(frame.x, frame.y, 1, frame.height);

    const QImage march = window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasInk(march, edge, background));
    Press(&window, Qt::Key_Right);  // April: nothing framed
    const QImage april = window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(hasInk(april, edge, background));
    // PageDown and then Left lead from April 1993 to March 1994. This is the same month number in
    // another year, and it must not be framed either.
    Press(&window, Qt::Key_PageDown);  // March 1994: another year
    Press(&window, Qt::Key_Left);
    ASSERT_EQ(window.model().year, 94);
    ASSERT_EQ(window.model().month, 2);
    const QImage next = window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(hasInk(next, edge, background));
}

TEST_F(calendar_window, context_menu_offers_the_about_box) {
    auto window = windowAt(2, 93);
    // With ActionsContextMenu, a right click shows the window's actions, so adding the about
    // action to them is enough to offer it.
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(window->actions().contains(window->aboutAction()));
    EXPECT_EQ(window->aboutAction()->text(), "About Lunard ...");

    // Closes the box as soon as it is up; repeating, so a slow start cannot hang the test.
    QString seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        // The active modal widget is tested for being an AboutBox. Its text is recorded before
        // accept closes it and lets trigger return.
        if (auto* about = dynamic_cast<AboutBox*>(QApplication::activeModalWidget())) {
            seen = about->versionDateText();
            about->accept();
        }
    });
    closer.start(10);
    window->aboutAction()->trigger();  // returns once the box is closed
    // Only the prefix is checked: it shows a date was found rather than the unknown-date text.
    EXPECT_TRUE(seen.startsWith("Version dated ")) << seen.toStdString();
}

}  // namespace
}  // namespace lunard
