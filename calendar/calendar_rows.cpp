/*
 * Turns a MonthModel into the text of the calendar's nine rows and into pixel rectangles for
 * painting them. weekRows lays out the days, and paintPlan decides for each row whether it is
 * blanked, drawn or both. computeGeometry fixes sizes once from font measurements; rowTop,
 * blankBand, dayFrame and centredX derive positions from that geometry, and todayCell finds a
 * date's place in the week rows.
 */
#include "calendar/calendar_rows.h"

#include <stdexcept>

namespace lunard {
namespace {

// Each name keeps a trailing space so monthTitle can append the year directly.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January ", "February ", "March ",     "April ",   "May ",      "June ",
    "July ",    "August ",   "September ", "October ", "November ", "December "};

// One day cell: the day right-aligned in two characters, or two spaces outside the month.
std::string dayCell(int day) {
    // Days of zero or less are the empty cells before day 1 in the first week.
    if (day <= 0) return "  ";
    if (day < 10) return " " + std::to_string(day);
    return std::to_string(day);
}

}  // namespace

std::string monthName(int month) {
    if (month < 0 || month > 11) {
        throw std::out_of_range("month " + std::to_string(month) + " is outside 0..11");
    }
    return std::string(kMonthNames[static_cast<std::size_t>(month)]);
}

std::string monthTitle(const MonthModel& model) {
    return monthName(model.month) + std::to_string(model.year + kYearBase);
}

std::vector<std::string> weekRows(int firstWeekday, int daysInMonth) {
    if (firstWeekday < 0 || firstWeekday > 6) {
        throw std::out_of_range("first weekday " + std::to_string(firstWeekday) +
                                " is outside 0..6");
    }
    if (daysInMonth < 1 || daysInMonth > 31) {
        throw std::out_of_range("month length " + std::to_string(daysInMonth) +
                                " is outside 1..31");
    }
    std::vector<std::string> rows;
    std::string line;
    // Starting at 1 - firstWeekday emits firstWeekday blank cells first; firstWeekday 3 starts at
    // -2. Each cell is 2 characters with one space between cells, so seven cells make 3*7-1 = 20
    // characters and close the row.
    for (int day = 1 - firstWeekday; day <= daysInMonth; ++day) {
        if (!line.empty()) line += ' ';
        line += dayCell(day);
        if (line.size() == kWeekRowLength) {
            rows.push_back(line);
            line.clear();
        }
    }
    // A short last week is padded with spaces to 20 characters, so drawing it opaquely covers the
    // previous month's text.
    if (!line.empty()) {
        line.resize(kWeekRowLength, ' ');
        rows.push_back(line);
    }
    return rows;
}

std::array<RowPaint, kRowCount> paintPlan(const MonthModel& model) {
    std::array<RowPaint, kRowCount> plan;
    // The title's width changes from month to month, so its old pixels are blanked first.
    plan[kTitleRow] = {true, true, monthTitle(model)};
    plan[kHeaderRow] = {false, true, std::string(kWeekdayHeader)};
    // Week rows are always 20 characters drawn opaquely, so they cover their predecessors.
    int row = kFirstWeekRow;
    for (std::string& week : weekRows(model.firstWeekday, model.daysInMonth)) {
        plan[static_cast<std::size_t>(row++)] = {false, true, std::move(week)};
    }
    // Rows below the last week are blanked only; row 1 keeps the default of neither blanking nor
    // drawing.
    for (; row < kRowCount; ++row) plan[static_cast<std::size_t>(row)] = {true, false, {}};
    return plan;
}

CalendarGeometry computeGeometry(int sampleWidth, int charHeight, int externalLeading) {
    CalendarGeometry geometry;
    geometry.leading = externalLeading > 0 ? externalLeading : 0;
    geometry.lineHeight = charHeight + geometry.leading;
    geometry.clientWidth = sampleWidth + 1;
    // With charHeight 13 and leading 2, lineHeight is 15 and clientHeight is 9*15+1 = 136.
    geometry.clientHeight = kRowCount * geometry.lineHeight + 1;
    // Lines are centred in the client rectangle counted with both edges inclusive, one pixel
    // more than its width: a 20-character row then starts one character and one pixel in.
    geometry.lineWidth = geometry.clientWidth + 1;
    return geometry;
}

int rowTop(const CalendarGeometry& geometry, int row) {
    return row * geometry.lineHeight + geometry.leading;
}

PixelRect blankBand(const CalendarGeometry& geometry, int row) {
    // The band is one pixel taller than a line and reaches one pixel into the top of the next row.
    return {0, rowTop(geometry, row), geometry.lineWidth, geometry.lineHeight + 1};
}

std::optional<DayCell> todayCell(const MonthModel& model, const CalendarDate& today) {
    if (today.year != model.year || today.month != model.month || today.day < 1 ||
        today.day > model.daysInMonth)
        return std::nullopt;
    // Cells are counted from the first cell of the first week; with firstWeekday 3, day 10 is
    // index 12, which gives row 4 and column 15.
    const int index = model.firstWeekday + today.day - 1;
    return DayCell{kFirstWeekRow + index / 7, (index % 7) * 3};
}

PixelRect dayFrame(const CalendarGeometry& geometry, const DayCell& cell, int charWidth) {
    // The frame starts half a character before the number's first character and spans three
    // characters.
    const int rowStart = centredX(geometry.lineWidth, kWeekRowLength * charWidth);
    return {rowStart + cell.column * charWidth - charWidth / 2, rowTop(geometry, cell.row),
            3 * charWidth, geometry.lineHeight};
}

int centredX(int lineWidth, int textWidth) {
    // With lineWidth 178 and textWidth 160 the result is 9; integer division rounds an odd slack
    // down.
    return textWidth > lineWidth ? 0 : (lineWidth - textWidth) / 2;
}

}  // namespace lunard
