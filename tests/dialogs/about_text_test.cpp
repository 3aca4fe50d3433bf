/*
 * Checks formatBuildLine: the path's last component in capitals, then the date as
 * month/day/two-digit year and time, or unknown date when there is no time.
 */
#include "dialogs/about_text.h"

#include <gtest/gtest.h>

TEST(AboutText, the_build_line_names_the_program_in_capitals_and_its_date) {
    std::tm t{};
    // std::tm counts years from 1900 and months from zero.
    t.tm_year = 93;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(formatBuildLine("/usr/local/bin/reamwise", t), "REAMWISE Build of 12/31/93 23:05:09");
    EXPECT_EQ(formatBuildLine("reamwise.bin", t), "REAMWISE.BIN Build of 12/31/93 23:05:09");
    EXPECT_EQ(formatBuildLine("/opt/rw/reamwise", std::nullopt), "REAMWISE Build of unknown date");
}
