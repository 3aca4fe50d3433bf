// The month model of lunard: which month is shown, the two numbers its grid needs, the window
// of years that may be shown, and the rules by which scroll actions and cursor keys move it.
// Plain logic: no window system, no clock, no time zone.
#pragma once

#include <cstdint>
#include <optional>

namespace lunard {

/// What one scroll action does to the month shown.
enum class ScrollCode : int {
    PreviousMonth = 0,
    NextMonth = 1,
    PreviousYear = 2,
    NextYear = 3,
    ThumbPosition = 4,  // year = thumb position
    ThumbTrack = 5,     // year = thumb position, while dragging
    FirstYear = 6,      // first year of the window
    LastYear = 7,       // last year of the window
    EndScroll = 8,      // end of a scroll gesture: no effect
};

/// The eight navigation keys, by virtual-key code.
enum class NavigationKey : int {
    PageUp = 0x21,
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
};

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
/// used by ThumbPosition and ThumbTrack) and returns whether the view changed: false for
/// EndScroll only.
bool scrollMonthModel(MonthModel& model, ScrollCode code, std::int16_t position);

/// Returns the scroll code that the navigation key `key` stands for, or nothing for a value
/// that is not one of the eight keys.
std::optional<ScrollCode> scrollCodeForKey(NavigationKey key);

}  // namespace lunard
