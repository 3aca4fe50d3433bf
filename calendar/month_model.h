// The month model of lunard: which month is shown, the two numbers its grid needs, the window
// of years that may be shown, and the rules by which scroll actions and cursor keys move it.
// Plain logic: no window system, no clock, no time zone.
#pragma once

#include <cstdint>
#include <optional>

namespace lunard {

/// Scroll codes: what a scroll-bar action or a navigation key asks of the month model.
inline constexpr int SB_LINEUP = 0;         // previous month
inline constexpr int SB_LINEDOWN = 1;       // next month
inline constexpr int SB_PAGEUP = 2;         // previous year
inline constexpr int SB_PAGEDOWN = 3;       // next year
inline constexpr int SB_THUMBPOSITION = 4;  // year = thumb position
inline constexpr int SB_THUMBTRACK = 5;     // year = thumb position, while dragging
inline constexpr int SB_TOP = 6;            // first year of the window
inline constexpr int SB_BOTTOM = 7;         // last year of the window
inline constexpr int SB_ENDSCROLL = 8;      // end of a scroll gesture: no effect

/// Virtual-key codes of the eight navigation keys.
inline constexpr int VK_PRIOR = 0x21;  // Page Up
inline constexpr int VK_NEXT = 0x22;   // Page Down
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;

/// Years are counted from 1900 throughout the model (93 is 1993, 137 is 2037).
inline constexpr int kYearBase = 1900;

struct MonthModel {
    std::int16_t month = 0;         // month shown, 0 = January ... 11 = December
    std::int16_t year = 0;          // year shown, years since 1900
    std::int16_t firstWeekday = 0;  // weekday of day 1, 0 = Sunday ... 6 = Saturday
    std::int16_t daysInMonth = 0;   // days of the month shown, 28 to 31
    std::int16_t yearLow = 0;       // lowest year that may be shown, years since 1900
    std::int16_t yearHigh = 0;      // highest year that may be shown, years since 1900
};

/// Returns the weekday (0 = Sunday ... 6 = Saturday) of a proleptic Gregorian date given as a
/// full year (any sign), a month 0..11 and a day of month; throws std::out_of_range for a month
/// outside 0..11.
int gregorianWeekday(int fullYear, int month, int day);

/// Returns the number of days of `month` (0..11) in `year` (years since 1900), or 0 for a month
/// outside 0..11.
std::int16_t daysInMonth(int month, int year);

/// Sets `firstWeekday` and `daysInMonth` from `month` and `year`; moves neither.
void recomputeMonth(MonthModel& model);

/// Returns a model showing `month` (0..11) of `year` (years since 1900) with its year window
/// fixed around that year; throws std::out_of_range for a month outside 0..11 or a year whose
/// window would not fit the model's 16-bit fields.
MonthModel initMonthModel(int month, int year);

/// Applies one scroll code to `model` (`position` is the thumb position in years since 1900,
/// used by SB_THUMBPOSITION and SB_THUMBTRACK) and returns whether the view changed: false
/// for SB_ENDSCROLL only.
bool scrollMonthModel(MonthModel& model, int code, std::int16_t position);

/// Returns the scroll code that the virtual key `virtualKey` stands for, or nothing for a key
/// that does not navigate.
std::optional<int> scrollCodeForKey(int virtualKey);

}  // namespace lunard
