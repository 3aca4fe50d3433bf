/*
 * Tests the month model: day counts under the Gregorian leap rule, the weekday of a month's first
 * day, the year window chosen at start-up, and how each scroll code moves, clamps and recomputes
 * the model. The model stores 0-based months and years since 1900, while gregorianWeekday takes a
 * full year. Most cases build models with modelAt, which keeps the 80..137 window for any month
 * shown, so clamping is checked against that window.
 */
#include "calendar/month_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "calendar/model_at.h"

namespace lunard {
namespace {

// Year -1900 is year 0, which is divisible by 400 and therefore a leap year. A month index outside
// 0..11 gives 0 days instead of throwing.
TEST(CalendarMonthModel, days_in_month_follows_the_leap_year_rule_and_rejects_bad_months) {
    struct Case {
        int month, year, days;
    };
    const Case cases[] = {
        {1, 100, 29},  // 2000: divisible by 400
        {1, 0, 28},    // 1900: divisible by 100 only
        {1, 96, 29},  {1, 97, 28}, {1, 200, 28}, {1, 104, 29},  {1, -1900, 29},  // year 0
        {0, 93, 31},  {2, 93, 31}, {3, 93, 30},  {8, 93, 30},   {10, 93, 30},
        {11, 93, 31}, {12, 93, 0}, {-1, 93, 0},  {1000, 93, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysInMonth(c.month, c.year), c.days)
            << "month " << c.month << " year " << c.year;
    }
}

TEST(CalendarMonthModel, recompute_gives_first_weekday_and_length_of_known_months) {
    struct Case {
        int month, year, firstWeekday, days;
    };
    // The cases span 1900, 2000 and 2100, so both the century rule and the 400-year exception are
    // exercised.
    const Case cases[] = {
        {2, 93, 1, 31},    // March 1993, Monday
        {1, 92, 6, 29},    // February 1992, Saturday
        {1, 115, 0, 28},   // February 2015, Sunday
        {0, 80, 2, 31},    // January 1980, Tuesday
        {11, 137, 2, 31},  // December 2037, Tuesday
        {0, 0, 1, 31},     // January 1900, Monday
        {0, 100, 6, 31},   // January 2000, Saturday
        {2, 200, 1, 31},   // March 2100, Monday
        {0, 138, 5, 31},   // January 2038, Friday: past the 32-bit clock
    };
    for (const Case& c : cases) {
        const MonthModel model = modelAt(c.month, c.year);
        EXPECT_EQ(model.firstWeekday, c.firstWeekday) << c.month << "/" << c.year;
        EXPECT_EQ(model.daysInMonth, c.days) << c.month << "/" << c.year;
        EXPECT_EQ(model.month, c.month);
        EXPECT_EQ(model.year, c.year);
    }
}

TEST(CalendarMonthModel, weekday_agrees_with_the_standard_calendar_across_many_centuries) {
    using namespace std::chrono;
    // Compares against std::chrono's proleptic Gregorian calendar for every month of years
    // -800..4000. c_encoding numbers Sunday as 0, the same numbering firstWeekday uses.
    for (int fullYear = -800; fullYear <= 4000; ++fullYear) {
        for (int month = 0; month < 12; ++month) {
            const weekday expected{sys_days{year{fullYear} / (month + 1) / 1}};
            ASSERT_EQ(gregorianWeekday(fullYear, month, 1), static_cast<int>(expected.c_encoding()))
                << fullYear << "-" << month + 1;
        }
    }
}

TEST(CalendarMonthModel, weekday_rejects_a_month_outside_the_year) {
    EXPECT_THROW(gregorianWeekday(1993, 12, 1), std::out_of_range);
    EXPECT_THROW(gregorianWeekday(1993, -1, 1), std::out_of_range);
}

TEST(CalendarMonthModel, init_sets_the_month_and_the_year_window) {
    struct Case {
        int month, year, low, high;
    };
    // Inside 1980..2037 the window ends at 137 and starts 50 years below the start year, but never
    // before 80. Outside that range it is centred on the start year with 50 years on each side, so
    // 2038 gives 88..188.
    const Case cases[] = {
        {2, 93, 80, 137},    // 1993
        {0, 130, 80, 137},   // 2030: the last year whose window starts at 1980
        {5, 131, 81, 137},   // 2031: the lower end moves up with the year
        {11, 137, 87, 137},  // 2037
        {0, 80, 80, 137},    // 1980
        // A start-up year outside 1980..2037 is kept inside its own window.
        {3, 138, 88, 188},   // 2038
        {6, 200, 150, 250},  // 2100
        {0, 70, 20, 120},    // 1970, a clock that was never set
    };
    for (const Case& c : cases) {
        const MonthModel model = initMonthModel(c.month, c.year);
        EXPECT_EQ(model.month, c.month);
        EXPECT_EQ(model.year, c.year);
        EXPECT_EQ(model.yearLow, c.low) << "year " << c.year;
        EXPECT_EQ(model.yearHigh, c.high) << "year " << c.year;
        EXPECT_EQ(model.daysInMonth, daysInMonth(c.month, c.year));
        EXPECT_EQ(model.firstWeekday, gregorianWeekday(c.year + 1900, c.month, 1));
    }
}

TEST(CalendarMonthModel, init_rejects_a_month_or_year_it_cannot_hold) {
    // The window reaches 50 years past the year, so 32717 + 50 = 32767 still fits in int16 while
    // 32767 would not; the lowest year is refused for the same reason at the other end.
    EXPECT_THROW(initMonthModel(12, 93), std::out_of_range);
    EXPECT_THROW(initMonthModel(-1, 93), std::out_of_range);
    EXPECT_THROW(initMonthModel(0, 32767), std::out_of_range);
    EXPECT_THROW(initMonthModel(0, -32768), std::out_of_range);
    EXPECT_NO_THROW(initMonthModel(0, 32717));
}

TEST(CalendarMonthModel, scroll_codes_move_and_clamp_to_the_window) {
    struct Case {
        const char* name;
        int month, year;
        ScrollCode code;
        int position, wantMonth, wantYear;
    };
    // Month steps carry into the next or previous year and stop at the window's ends. A year step
    // past an end moves the month to January or December instead, and a thumb position outside the
    // window is clamped to that end's first or last month.
    const Case cases[] = {
        {"previous month across a year", 0, 93, ScrollCode::PreviousMonth, 0, 11, 92},
        {"next month across a year", 11, 92, ScrollCode::NextMonth, 0, 0, 93},
        {"previous month inside a year", 5, 93, ScrollCode::PreviousMonth, 0, 4, 93},
        {"previous month below the window", 0, 80, ScrollCode::PreviousMonth, 0, 0, 80},
        {"next month above the window", 11, 137, ScrollCode::NextMonth, 0, 11, 137},
        {"previous year", 2, 93, ScrollCode::PreviousYear, 0, 2, 92},
        {"next year", 2, 93, ScrollCode::NextYear, 0, 2, 94},
        {"previous year below the window resets to January", 2, 80, ScrollCode::PreviousYear, 0, 0,
         80},
        {"next year above the window resets to December", 5, 137, ScrollCode::NextYear, 0, 11, 137},
        {"first year keeps the month", 6, 93, ScrollCode::FirstYear, 0, 6, 80},
        {"last year keeps the month", 6, 93, ScrollCode::LastYear, 0, 6, 137},
        {"thumb position", 4, 93, ScrollCode::ThumbPosition, 100, 4, 100},
        {"thumb track", 4, 93, ScrollCode::ThumbTrack, 100, 4, 100},
        {"thumb below the window", 4, 93, ScrollCode::ThumbPosition, 60, 0, 80},
        {"thumb above the window", 4, 93, ScrollCode::ThumbTrack, 300, 11, 137},
        {"thumb at a negative position", 4, 93, ScrollCode::ThumbTrack, -5, 0, 80},
        {"position ignored by other codes", 4, 93, ScrollCode::NextMonth, 120, 5, 93},
        {"unknown code", 4, 93, static_cast<ScrollCode>(9), 120, 4, 93},
        {"negative unknown code", 4, 93, static_cast<ScrollCode>(-1), 0, 4, 93},
    };
    for (const Case& c : cases) {
        MonthModel model = modelAt(c.month, c.year);
        // Every handled code returns true and recomputes firstWeekday and daysInMonth for the new
        // month, while yearLow and yearHigh stay fixed.
        EXPECT_TRUE(scrollMonthModel(model, c.code, static_cast<std::int16_t>(c.position)))
            << c.name;
        EXPECT_EQ(model.month, c.wantMonth) << c.name;
        EXPECT_EQ(model.year, c.wantYear) << c.name;
        EXPECT_EQ(model.firstWeekday, gregorianWeekday(c.wantYear + 1900, c.wantMonth, 1))
            << c.name;
        EXPECT_EQ(model.daysInMonth, daysInMonth(c.wantMonth, c.wantYear)) << c.name;
        EXPECT_EQ(model.yearLow, 80) << c.name;
        EXPECT_EQ(model.yearHigh, 137) << c.name;
    }
}

TEST(CalendarMonthModel, end_scroll_changes_nothing_while_unknown_codes_recompute) {
    MonthModel model = modelAt(2, 93);
    model.firstWeekday = 5;  // stale on purpose: only a recomputation repairs it
    model.year = 200;        // outside the window: only a clamp would move it
    MonthModel untouched = model;
    // EndScroll returns false and touches nothing, neither the stale weekday nor the out-of-window
    // year.
    EXPECT_FALSE(scrollMonthModel(model, ScrollCode::EndScroll, 100));
    EXPECT_EQ(model.year, untouched.year);
    EXPECT_EQ(model.month, untouched.month);
    EXPECT_EQ(model.firstWeekday, untouched.firstWeekday);

    // An unknown code still clamps: year 200 is above the top of 137, so the model goes to
    // December 2037 and its weekday is recomputed as Tuesday (2).
    EXPECT_TRUE(scrollMonthModel(model, static_cast<ScrollCode>(42), 0));
    EXPECT_EQ(model.year, 137);
    EXPECT_EQ(model.month, 11);
    EXPECT_EQ(model.firstWeekday, 2);  // December 2037
}

TEST(CalendarMonthModel, a_start_after_2037_navigates_within_its_own_window) {
    // A start year past 2037 gets the window 90..190, and navigation clamps to that window instead
    // of the default one.
    MonthModel model = initMonthModel(11, 140);  // December 2040
    ASSERT_TRUE(scrollMonthModel(model, ScrollCode::NextMonth, 0));
    EXPECT_EQ(model.month, 0);
    EXPECT_EQ(model.year, 141);
    ASSERT_TRUE(scrollMonthModel(model, ScrollCode::LastYear, 0));
    EXPECT_EQ(model.year, 190);
    ASSERT_TRUE(scrollMonthModel(model, ScrollCode::FirstYear, 0));
    EXPECT_EQ(model.year, 90);
}

TEST(CalendarMonthModel, key_table_maps_the_eight_navigation_keys) {
    // Only the eight navigation keys map to a code. Other values, here 0x20, 0x29, zero, a
    // negative value and 0x126, give nullopt.
    const auto key = [](NavigationKey k) { return static_cast<int>(k); };
    struct Case {
        int key;
        std::optional<ScrollCode> code;
    };
    const Case cases[] = {
        {0x20, std::nullopt},
        {key(NavigationKey::PageUp), ScrollCode::PreviousYear},
        {key(NavigationKey::PageDown), ScrollCode::NextYear},
        {key(NavigationKey::End), ScrollCode::LastYear},
        {key(NavigationKey::Home), ScrollCode::FirstYear},
        {key(NavigationKey::Left), ScrollCode::PreviousMonth},
        {key(NavigationKey::Up), ScrollCode::PreviousMonth},
        {key(NavigationKey::Right), ScrollCode::NextMonth},
        {key(NavigationKey::Down), ScrollCode::NextMonth},
        {0x29, std::nullopt},
        {0, std::nullopt},
        {-0x26, std::nullopt},
        {0x126, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollCodeForKey(static_cast<NavigationKey>(c.key)), c.code) << "key " << c.key;
}

}  // namespace
}  // namespace lunard
