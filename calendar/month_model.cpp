#include "calendar/month_model.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

namespace lunard {
namespace {

// Days of each month, January first; February's entry is never read (leap-year rule instead).
constexpr std::array<std::int16_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30,
                                                        31, 31, 30, 31, 30, 31};

// Fixed year window, years since 1900: nothing before 1980, nothing after 2037.
constexpr int kWindowFloor = 80;
constexpr int kWindowCeiling = 137;
// Years on either side of the start-up year that the window reaches at most.
constexpr int kWindowReach = 50;

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1..12); negative before it.
long long daysFromCivil(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;  // March = 0
    const long long dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void requireMonth(int month) {
    if (month < 0 || month > 11) {
        throw std::out_of_range("month " + std::to_string(month) + " is outside 0..11");
    }
}

}  // namespace

int gregorianWeekday(int fullYear, int month, int day) {
    requireMonth(month);
    const long long days = daysFromCivil(fullYear, month + 1, day);
    const int weekday = static_cast<int>((days + 4) % 7);  // 1970-01-01 was a Thursday
    return weekday < 0 ? weekday + 7 : weekday;
}

std::int16_t daysInMonth(int month, int year) {
    if (month == 1) {
        const long long fullYear = static_cast<long long>(year) + kYearBase;
        if (fullYear % 4 != 0) return 28;
        if (fullYear % 100 != 0) return 29;
        return fullYear % 400 == 0 ? 29 : 28;
    }
    if (month < 0 || month > 11) return 0;
    return kMonthLengths[static_cast<std::size_t>(month)];
}

void recomputeMonth(MonthModel& model) {
    model.firstWeekday =
        static_cast<std::int16_t>(gregorianWeekday(model.year + kYearBase, model.month, 1));
    model.daysInMonth = daysInMonth(model.month, model.year);
}

MonthModel initMonthModel(int month, int year) {
    requireMonth(month);
    constexpr int kShortMin = std::numeric_limits<std::int16_t>::min();
    constexpr int kShortMax = std::numeric_limits<std::int16_t>::max();
    if (year < kShortMin + kWindowReach || year > kShortMax - kWindowReach) {
        throw std::out_of_range("year " + std::to_string(year) +
                                " (years since 1900) is outside the calendar's range");
    }
    int low = year - kWindowReach;
    if (low < kWindowFloor) low = kWindowFloor;
    int high = low + 2 * kWindowReach;
    if (high > kWindowCeiling) high = kWindowCeiling;
    // A start-up year outside 1980..2037 (a clock past 2037, or one never set) would fall
    // outside that window, leaving the scroll bar unable to show it; such a year gets the
    // window of 50 years on either side of it instead, so it opens on the current month.
    if (year < low || year > high) {
        low = year - kWindowReach;
        high = year + kWindowReach;
    }

    MonthModel model;
    model.month = static_cast<std::int16_t>(month);
    model.year = static_cast<std::int16_t>(year);
    model.yearLow = static_cast<std::int16_t>(low);
    model.yearHigh = static_cast<std::int16_t>(high);
    recomputeMonth(model);
    return model;
}

bool scrollMonthModel(MonthModel& model, ScrollCode code, std::int16_t position) {
    int month = model.month;
    int year = model.year;
    switch (code) {
        case ScrollCode::PreviousMonth:
            if (--month < 0) {
                month = 11;
                --year;
            }
            break;
        case ScrollCode::NextMonth:
            if (++month > 11) {
                month = 0;
                ++year;
            }
            break;
        case ScrollCode::PreviousYear:
            --year;
            break;
        case ScrollCode::NextYear:
            ++year;
            break;
        case ScrollCode::ThumbPosition:
        case ScrollCode::ThumbTrack:
            year = position;
            break;
        case ScrollCode::FirstYear:
            year = model.yearLow;
            break;
        case ScrollCode::LastYear:
            year = model.yearHigh;
            break;
        case ScrollCode::EndScroll:
            return false;
        default:
            break;  // unknown code: nothing moves, but the view is still refreshed
    }

    // A year that left the window comes back to its nearest end, at the month farthest out;
    // a year that lands exactly on an end keeps its month.
    if (year < model.yearLow) {
        year = model.yearLow;
        month = 0;
    } else if (year > model.yearHigh) {
        year = model.yearHigh;
        month = 11;
    }
    model.month = static_cast<std::int16_t>(month);
    model.year = static_cast<std::int16_t>(year);
    recomputeMonth(model);
    return true;
}

std::optional<ScrollCode> scrollCodeForKey(NavigationKey key) {
    switch (key) {
        case NavigationKey::PageUp:
            return ScrollCode::PreviousYear;
        case NavigationKey::PageDown:
            return ScrollCode::NextYear;
        case NavigationKey::End:
            return ScrollCode::LastYear;
        case NavigationKey::Home:
            return ScrollCode::FirstYear;
        case NavigationKey::Left:
        case NavigationKey::Up:
            return ScrollCode::PreviousMonth;
        case NavigationKey::Right:
        case NavigationKey::Down:
            return ScrollCode::NextMonth;
        default:
            return std::nullopt;
    }
}

}  // namespace lunard
