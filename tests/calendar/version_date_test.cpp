/*
 * Checks formatVersionDate, which turns an optional local timestamp into a dated version line, or
 * into a fixed unknown text when the stamp is absent or impossible. The first test fixes the exact
 * layout of the line, and the second fixes which stamps count as impossible.
 */
#include "calendar/version_date.h"

#include <gtest/gtest.h>

namespace lunard {
namespace {

TEST(CalendarVersionDate, stamps_read_as_weekday_month_day_time_year_and_a_line_feed) {
    struct Case {
        LocalTimestamp stamp;
        const char* text;
    };
    // Each stamp is year, month, day, hour, minute, second. The texts show a zero-padded day and
    // time and a weekday that the function must work out from the date.
    const Case cases[] = {
        {{1993, 1, 7, 9, 5, 0}, "Version dated Thu Jan 07 09:05:00 1993\n"},
        {{2000, 2, 29, 23, 59, 59}, "Version dated Tue Feb 29 23:59:59 2000\n"},
        {{2038, 1, 19, 3, 14, 8}, "Version dated Tue Jan 19 03:14:08 2038\n"},
        {{2024, 12, 31, 0, 0, 0}, "Version dated Tue Dec 31 00:00:00 2024\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatVersionDate(c.stamp), c.text);
}

TEST(CalendarVersionDate, a_missing_or_impossible_stamp_reads_as_unknown) {
    const std::string unknown = "<Unable to determine version date>";
    EXPECT_EQ(formatVersionDate(std::nullopt), unknown);
    // 2023 is not a leap year, so February 29 is refused here, though the same day passes for 2000
    // above.
    EXPECT_EQ(formatVersionDate(LocalTimestamp{2023, 2, 29, 0, 0, 0}), unknown);
    EXPECT_EQ(formatVersionDate(LocalTimestamp{2023, 13, 1, 0, 0, 0}), unknown);
    EXPECT_EQ(formatVersionDate(LocalTimestamp{2023, 0, 1, 0, 0, 0}), unknown);
    // Hour 24 and a negative minute fall outside the clock's ranges.
    EXPECT_EQ(formatVersionDate(LocalTimestamp{2023, 5, 1, 24, 0, 0}), unknown);
    EXPECT_EQ(formatVersionDate(LocalTimestamp{2023, 5, 1, 0, -1, 0}), unknown);
}

}  // namespace
}  // namespace lunard
