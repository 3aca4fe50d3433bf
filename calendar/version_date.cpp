/*
 * Formats the About box's version line from a local timestamp. The stamp is range-checked first,
 * its weekday is computed on the Gregorian calendar, and the English day and month names are
 * looked up by index into fixed tables.
 */
#include "calendar/version_date.h"

#include <array>
#include <cstdio>

#include "calendar/month_model.h"

namespace lunard {
namespace {

// English abbreviations, whatever the locale: the line reads the same on every desktop.
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isValid(const LocalTimestamp& t) {
    if (t.month < 1 || t.month > 12 || t.day < 1) return false;
    // daysInMonth wants a 0-based month and years since 1900, hence the two shifts; 29 February
    // passes only in a leap year.
    if (t.day > daysInMonth(t.month - 1, t.year - kYearBase)) return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 60;  // 60: a leap second
}

}  // namespace

std::string formatVersionDate(const std::optional<LocalTimestamp>& stamp) {
    // An invalid stamp must stop here, since a month outside 1..12 would make gregorianWeekday
    // throw and index past kMonths.
    if (!stamp || !isValid(*stamp)) return kUnknownVersionDate;
    const LocalTimestamp& t = *stamp;
    const int weekday = gregorianWeekday(t.year, t.month - 1, t.day);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Version dated %s %s %02d %02d:%02d:%02d %04d\n",
                  kWeekdays[static_cast<std::size_t>(weekday)],
                  kMonths[static_cast<std::size_t>(t.month - 1)], t.day, t.hour, t.minute, t.second,
                  t.year);
    return buffer;
}

}  // namespace lunard
