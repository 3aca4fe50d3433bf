// What lunard paints and where: the nine text rows of a month and their pixel geometry, worked
// out from the month model and a few measurements of the fixed-pitch font.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/month_model.h"

namespace lunard {

/// Number of text rows of the calendar: title, a blank row, the weekday header, six weeks.
inline constexpr int kRowCount = 9;
/// Row of the title, of the weekday header and of the first week.
inline constexpr int kTitleRow = 0;
inline constexpr int kHeaderRow = 2;
inline constexpr int kFirstWeekRow = 3;
/// Characters of the weekday header and of every week row.
inline constexpr int kWeekRowLength = 20;

inline constexpr std::string_view kWeekdayHeader = " S  M  T  W  T  F  S";
/// The text whose pixel width sets the calendar's width: seven cells with a space before each
/// and one after the last (22 characters).
inline constexpr std::string_view kSizingSample = " 10 11 12 13 14 15 16 ";

/// Returns the month's name with its trailing space ("March "); throws std::out_of_range for a
/// month outside 0..11.
std::string monthName(int month);

/// Returns the title of the month shown: its name followed by the full year ("March 1993").
std::string monthTitle(const MonthModel& model);

/// Returns the week rows (four to six, each 20 characters) of a month whose day 1 falls on
/// `firstWeekday` (0..6) and which has `daysInMonth` (1..31) days; throws std::out_of_range
/// outside those ranges.
std::vector<std::string> weekRows(int firstWeekday, int daysInMonth);

/// One row of a paint: optionally blanked first, then optionally drawn with `text`.
struct RowPaint {
    bool clear = false;  // paint the row's blank band before any text
    bool draw = false;   // draw `text` centred on the row
    std::string text;
};

/// Returns how each of the nine rows is painted for the month of `model`: the title cleared
/// and drawn, row 1 untouched, the header and the week rows drawn over their old pixels, and
/// every row below the last week cleared.
std::array<RowPaint, kRowCount> paintPlan(const MonthModel& model);

/// A date as the calendar counts it: years since 1900, month 0..11, day of month from 1.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 1;
};

/// Where a day's number stands in the week rows: its text row and its first character (of
/// two) in the row.
struct DayCell {
    int row = 0;
    int column = 0;
    bool operator==(const DayCell&) const = default;
};

/// Returns where `today` stands in the month of `model`; nothing when `today` falls in another
/// month or is no day of it.
std::optional<DayCell> todayCell(const MonthModel& model, const CalendarDate& today);

/// Pixel geometry of the calendar, fixed once from the font at start-up.
struct CalendarGeometry {
    int lineHeight = 0;    // character height plus external leading, pixels
    int leading = 0;       // external leading, pixels (never negative)
    int clientWidth = 0;   // width of the text area, pixels: sample width + 1
    int clientHeight = 0;  // height of the text area, pixels: nine rows + 1
    int lineWidth = 0;     // width that lines are centred in and blanked to, pixels
};

/// Returns the calendar's geometry for a font whose 22-character sample is `sampleWidth` pixels
/// wide, whose characters are `charHeight` pixels high and whose external leading is
/// `externalLeading` pixels (a negative leading counts as 0).
CalendarGeometry computeGeometry(int sampleWidth, int charHeight, int externalLeading);

/// Returns the y of the top of text row `row` (from 0), in pixels.
int rowTop(const CalendarGeometry& geometry, int row);

/// A rectangle in pixels: left, top, width, height.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Returns the blank band of row `row`: from x 0 and the row's top, lineWidth pixels wide and
/// lineHeight + 1 pixels high.
PixelRect blankBand(const CalendarGeometry& geometry, int row);

/// Returns the frame drawn around the day number at `cell`, in pixels, for a fixed-pitch font
/// whose characters are `charWidth` pixels wide: half a character wider than the number on each
/// side, over the whole line height.
PixelRect dayFrame(const CalendarGeometry& geometry, const DayCell& cell, int charWidth);

/// Returns the x in pixels at which a text `textWidth` pixels wide starts when centred in the
/// line width `lineWidth`: half the slack, rounded down, and 0 when the text is wider.
int centredX(int lineWidth, int textWidth);

}  // namespace lunard
