/*
 * Tests the pure layout functions behind the calendar: a month's week rows as fixed 20-character
 * strings, the per-row paint plan of clear and draw flags, month titles, pixel geometry from font
 * metrics, and where today's number sits in the grid. Models come from modelAt, so months are
 * 0-based and years count from 1900. The paint plan and today's cell use the same row numbering
 * that kFirstWeekRow and kRowCount bound.
 */
#include "calendar/calendar_rows.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "calendar/model_at.h"

namespace lunard {
namespace {

// Each case pairs a month with its exact rows. Every day takes two right-aligned columns with one
// space between cells, and short first and last weeks are padded with spaces to 20 characters.
TEST(CalendarRows, week_rows_of_three_months_of_different_shapes) {
    struct Case {
        const char* name;
        int month, year;
        std::vector<std::string> rows;
    };
    // March 1993 starts on a Monday, so its first row opens with one blank two-column cell and its
    // separator before " 1". August 1992 starts on a Saturday, so its 1 stands alone after six
    // blank cells and its 31 days need six rows.
    const Case cases[] = {
        {"March 1993: five weeks",
         2,
         93,
         {"    1  2  3  4  5  6", " 7  8  9 10 11 12 13", "14 15 16 17 18 19 20",
          "21 22 23 24 25 26 27", "28 29 30 31         "}},
        {"August 1992: six weeks",
         7,
         92,
         {"                   1", " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15",
          "16 17 18 19 20 21 22", "23 24 25 26 27 28 29", "30 31               "}},
        {"February 2015: four full weeks",
         1,
         115,
         {" 1  2  3  4  5  6  7", " 8  9 10 11 12 13 14", "15 16 17 18 19 20 21",
          "22 23 24 25 26 27 28"}},
    };
    for (const Case& c : cases) {
        const MonthModel model = modelAt(c.month, c.year);
        EXPECT_EQ(weekRows(model.firstWeekday, model.daysInMonth), c.rows) << c.name;
    }
}

// Row 0 is the title, always cleared and drawn, and row 1 is neither cleared nor drawn. Row 2
// carries the weekday header and is not cleared. From kFirstWeekRow on, week rows are drawn, and
// rows below the last week are cleared and given empty text.
TEST(CalendarRows, paint_plan_clears_the_title_and_the_rows_below_the_last_week) {
    struct Case {
        const char* name;
        int month, year;
        int weeks;
    };
    const Case cases[] = {
        {"March 1993", 2, 93, 5}, {"August 1992", 7, 92, 6}, {"February 2015", 1, 115, 4}};
    for (const Case& c : cases) {
        const auto plan = paintPlan(modelAt(c.month, c.year));
        EXPECT_TRUE(plan[0].clear && plan[0].draw) << c.name;
        EXPECT_FALSE(plan[1].clear || plan[1].draw) << c.name;
        EXPECT_FALSE(plan[2].clear) << c.name;
        EXPECT_EQ(plan[2].text, " S  M  T  W  T  F  S") << c.name;
        for (int row = kFirstWeekRow; row < kRowCount; ++row) {
            const RowPaint& paint = plan[static_cast<std::size_t>(row)];
            const bool isWeek = row < kFirstWeekRow + c.weeks;
            EXPECT_EQ(paint.draw, isWeek) << c.name << " row " << row;
            EXPECT_EQ(paint.clear, !isWeek) << c.name << " row " << row;
            EXPECT_EQ(paint.text.size(), isWeek ? 20u : 0u) << c.name << " row " << row;
        }
    }
}

// September 2037's 14-character title is longer than "May 2037". After four steps back, the plan
// must therefore clear the title row before drawing, or the ends of the old title would remain.
TEST(CalendarRows, going_from_september_to_may_blanks_the_longer_title_first) {
    MonthModel model = modelAt(8, 137);
    EXPECT_EQ(paintPlan(model)[0].text, "September 2037");
    EXPECT_EQ(paintPlan(model)[0].text.size(), 14u);
    for (int step = 0; step < 4; ++step) scrollMonthModel(model, ScrollCode::PreviousMonth, 0);
    const RowPaint title = paintPlan(model)[0];
    EXPECT_EQ(title.text, "May 2037");
    EXPECT_TRUE(title.clear);
}

// Covers every month of years 80..137. The row count is the number of seven-cell weeks needed,
// rounded up: a month starting on Saturday (6) with 31 days has 37 cells, and (37 + 6) / 7 = 6
// rows.
TEST(CalendarRows, every_month_of_the_window_lists_its_days_in_aligned_rows) {
    for (int year = 80; year <= 137; ++year) {
        for (int month = 0; month < 12; ++month) {
            const MonthModel model = modelAt(month, year);
            const auto rows = weekRows(model.firstWeekday, model.daysInMonth);
            const int cells = model.firstWeekday + model.daysInMonth;
            ASSERT_EQ(static_cast<int>(rows.size()), (cells + 6) / 7) << month << "/" << year;
            std::string days;
            for (const std::string& row : rows) {
                ASSERT_EQ(row.size(), 20u) << month << "/" << year;
                // A space after each row keeps the last number of one row from running into the
                // first number of the next when the numbers are read back.
                days += row + ' ';
            }
            // The first day stands in the column of its weekday, the others follow in order.
            ASSERT_EQ(days.find(" 1 "), static_cast<std::size_t>(3 * model.firstWeekday));
            // Reading the joined text as whitespace-separated integers must give 1, 2, 3 and so on
            // in order. The count check after the loop catches missing or extra days.
            std::istringstream numbers(days);
            int expected = 1;
            for (int day; numbers >> day; ++expected) ASSERT_EQ(day, expected);
            ASSERT_EQ(expected - 1, model.daysInMonth) << month << "/" << year;
        }
    }
}

// monthName keeps a trailing space so that a title is the name followed by the year. A month index
// of 12, a first weekday outside 0..6, or a day count of 0 or 32 must throw std::out_of_range
// instead of producing rows.
TEST(CalendarRows, titles_and_rows_reject_values_outside_a_month) {
    EXPECT_EQ(monthName(0), "January ");
    EXPECT_EQ(monthName(11), "December ");
    EXPECT_THROW(monthName(12), std::out_of_range);
    EXPECT_THROW(weekRows(7, 30), std::out_of_range);
    EXPECT_THROW(weekRows(-1, 30), std::out_of_range);
    EXPECT_THROW(weekRows(0, 0), std::out_of_range);
    EXPECT_THROW(weekRows(0, 32), std::out_of_range);
    EXPECT_EQ(monthTitle(modelAt(2, 93)), "March 1993");
}

TEST(CalendarRows, geometry_follows_the_sample_width_and_line_height) {
    // A font 8 pixels wide per character, 16 high with 2 pixels of external leading.
    const CalendarGeometry g = computeGeometry(22 * 8, 16, 2);
    EXPECT_EQ(g.lineHeight, 18);
    EXPECT_EQ(g.clientWidth, 177);          // one pixel wider than the sample
    EXPECT_EQ(g.clientHeight, 9 * 18 + 1);  // one pixel taller than nine rows
    EXPECT_EQ(g.lineWidth, 178);            // the sample width + 2
    EXPECT_EQ(rowTop(g, 0), 2);
    EXPECT_EQ(rowTop(g, 3), 3 * 18 + 2);
    const PixelRect band = blankBand(g, 8);
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.y, 8 * 18 + 2);
    EXPECT_EQ(band.width, 178);
    EXPECT_EQ(band.height, 19);
    // A 20-character row starts one character and one pixel in from the left.
    EXPECT_EQ(centredX(g.lineWidth, 20 * 8), 9);

    // Negative external leading counts as zero, so the line height is just the font height of 15.
    const CalendarGeometry negative = computeGeometry(220, 15, -3);
    EXPECT_EQ(negative.leading, 0);
    EXPECT_EQ(negative.lineHeight, 15);
}

// todayCell gives a row and a character column only when the year and month both match the model.
// The column is an index into the week row, so substr(column, 2) reads the day number back.
TEST(CalendarRows, today_is_found_in_its_own_month_only_under_its_number) {
    const MonthModel march93 = initMonthModel(2, 93);  // March 1993 starts on a Monday
    const std::vector<std::string> rows = weekRows(march93.firstWeekday, march93.daysInMonth);
    for (int day : {1, 6, 7, 13, 31}) {
        const std::optional<DayCell> cell = todayCell(march93, {93, 2, day});
        ASSERT_TRUE(cell) << day;
        const std::string& row = rows.at(size_t(cell->row - kFirstWeekRow));
        EXPECT_EQ(std::stoi(row.substr(size_t(cell->column), 2)), day) << row;
    }
    // The 7th is the first Sunday after March 1993's partial first week, so it lands in the second
    // week row at column 0.
    EXPECT_EQ(todayCell(march93, {93, 2, 7}), (DayCell{kFirstWeekRow + 1, 0}));  // a Sunday
    EXPECT_FALSE(todayCell(march93, {93, 3, 1}));                                // April
    EXPECT_FALSE(todayCell(march93, {94, 2, 1}));   // March of another year
    EXPECT_FALSE(todayCell(march93, {93, 2, 32}));  // no day of it
    EXPECT_FALSE(todayCell(march93, {93, 2, 0}));

    // Characters 8 wide: the frame runs half a character either side of the two digits.
    const CalendarGeometry g = computeGeometry(22 * 8, 16, 2);
    const PixelRect sunday = dayFrame(g, {kFirstWeekRow + 1, 0}, 8);
    EXPECT_EQ(sunday.x, 9 - 4);
    EXPECT_EQ(sunday.y, rowTop(g, kFirstWeekRow + 1));
    EXPECT_EQ(sunday.width, 24);
    EXPECT_EQ(sunday.height, 18);
    // Saturday's column 18 adds 18 * 8 pixels, giving a frame from 149 to 173, which must still
    // end inside the client width of 177.
    const PixelRect saturday = dayFrame(g, {kFirstWeekRow, 18}, 8);
    EXPECT_EQ(saturday.x, 9 + 18 * 8 - 4);
    EXPECT_LE(saturday.x + saturday.width, g.clientWidth);
}

// centredX halves the spare width using integer division, so (100 - 41) / 2 = 29. A text as wide
// as the line or wider starts at 0 instead of at a negative offset.
TEST(CalendarRows, centring_rounds_down_and_never_goes_left_of_zero) {
    EXPECT_EQ(centredX(100, 40), 30);
    EXPECT_EQ(centredX(100, 41), 29);
    EXPECT_EQ(centredX(100, 100), 0);
    EXPECT_EQ(centredX(100, 130), 0);
}

}  // namespace
}  // namespace lunard
