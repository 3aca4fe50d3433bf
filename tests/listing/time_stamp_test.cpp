/*
 * Tests formatStamp, which formats like strftime but with English names and the C locale's layouts
 * into a caller's buffer, and returns the number of bytes written. The tests cover each
 * conversion, the 12-hour clock, agreement with std::strftime over two whole years, conversions it
 * does not know, the cut at kMaxStampLength and keeping UTF-8 characters whole at that cut.
 */
#include "listing/time_stamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace {

// Tuesday December 22, 1992 07:54:05 in a zone named EST.
std::tm fixedTime() {
    // The fields are set by hand with no normalising call, so tm_wday and tm_yday must agree with
    // the date: tm_yday counts from 0, so 356 prints as %j 357.
    std::tm t{};
    t.tm_year = 92;
    t.tm_mon = 11;
    t.tm_mday = 22;
    t.tm_hour = 7;
    t.tm_min = 54;
    t.tm_sec = 5;
    t.tm_wday = 2;
    t.tm_yday = 356;
    // %z prints this name as it stands rather than a numeric offset.
    t.tm_zone = "EST";
    return t;
}

// Checks that the returned count equals strlen of the output, so the count leaves out the
// terminating NUL.
std::string stamp(const std::string& format, const std::tm& time = fixedTime()) {
    char out[kMaxStampLength + 1];
    int n = formatStamp(out, sizeof out, format.c_str(), time);
    EXPECT_EQ(n, int(std::strlen(out))) << format;
    return out;
}

// Worked weeks for this date: %U is (356 + 7 - 2) / 7 = 51, and %W is (356 + 7 - 1) / 7 = 51,
// since Tuesday is one day past Monday.
TEST(FormatStamp, gives_every_conversion_in_english) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%a", "Tue"},
        {"%A", "Tuesday"},
        {"%b", "Dec"},
        {"%B", "December"},
        {"%c", "12/22/92 07:54:05"},
        {"%d", "22"},
        {"%H", "07"},
        {"%I", "07"},
        {"%j", "357"},
        {"%m", "12"},
        {"%M", "54"},
        {"%p", "AM"},
        {"%S", "05"},
        {"%U", "51"},
        {"%w", "2"},
        {"%W", "51"},
        {"%x", "12/22/92"},
        {"%X", "07:54:05"},
        {"%y", "92"},
        {"%Y", "1992"},
        {"%z", "EST"},
        {"%%", "%"},
        {"%%d", "%d"},
        {"%A %B %d, %Y %I:%M:%S %p %z", "Tuesday December 22, 1992 07:54:05 AM EST"},
    };
    for (const Case& c : cases) EXPECT_EQ(stamp(c.format), c.expected) << c.format;
}

// Hour 0 is 12 AM and hour 12 is 12 PM, while %H keeps the 24-hour value.
TEST(FormatStamp, twelve_hour_clock_and_meridiem) {
    struct Case {
        int hour;
        const char* expected;
    } cases[] = {{0, "12 AM 00"},  {1, "01 AM 01"},  {11, "11 AM 11"},
                 {12, "12 PM 12"}, {13, "01 PM 13"}, {23, "11 PM 23"}};
    for (const Case& c : cases) {
        std::tm t = fixedTime();
        t.tm_hour = c.hour;
        EXPECT_EQ(stamp("%I %p %H", t), c.expected) << c.hour;
    }
}

TEST(FormatStamp, agrees_with_the_c_library_on_dates_and_weeks_through_two_years) {
    // The numeric conversions, week numbers included, against strftime in the C locale.
    const char* format = "%a %A %b %B %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y";
    // 1992 is a leap year and 2001 is not, so day 366 of 2001 rolls over into January 1 of 2002.
    for (int year : {92, 101}) {
        for (int day = 1; day <= 366; ++day) {
            std::tm t{};
            t.tm_year = year;
            t.tm_mday = day;
            t.tm_hour = (day * 7) % 24;
            t.tm_min = day % 60;
            t.tm_sec = (day * 3) % 60;
            ::timegm(&t);  // normalises the date and fills the weekday and day of the year
            char expected[128];
            std::strftime(expected, sizeof expected, format, &t);
            // ASSERT stops at the first date that differs rather than reporting hundreds.
            ASSERT_EQ(stamp(format, t), expected) << "year " << 1900 + year << " day " << day;
        }
    }
}

// An unknown conversion drops both the percent sign and its letter, and a percent sign at the end
// prints nothing.
TEST(FormatStamp, unknown_conversions_and_a_trailing_percent_give_nothing) {
    EXPECT_EQ(stamp("a%qb"), "ab");
    EXPECT_EQ(stamp("%E%O%5"), "");
    EXPECT_EQ(stamp("100%"), "100");
    EXPECT_EQ(stamp("%"), "");
}

// The buffer size given is kMaxStampLength + 1, so 127 characters plus the terminator fill it, out
// of the 40 × 8 = 320 the format would make.
TEST(FormatStamp, cuts_a_long_result_at_127_characters) {
    std::string format;
    for (int i = 0; i < 40; ++i) format += "%A ";  // 320 characters when not cut
    char out[kMaxStampLength + 2];
    // The 'Z' fill shows any byte written past the size given.
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(formatStamp(out, kMaxStampLength + 1, format.c_str(), fixedTime()), 127);
    std::string full;
    for (int i = 0; i < 40; ++i) full += "Tuesday ";
    EXPECT_EQ(std::string(out), full.substr(0, 127));
    EXPECT_EQ(out[kMaxStampLength + 1], 'Z') << "wrote past the buffer";
}

TEST(FormatStamp, a_missing_zone_name_gives_nothing) {
    std::tm t = fixedTime();
    t.tm_zone = nullptr;
    EXPECT_EQ(stamp("[%z]", t), "[]");
}

// Worked cut: 125 'a' plus a two-byte character is exactly 127 and fits, but 126 'a' plus it would
// be 128, so the character is dropped whole.
TEST(FormatStamp, never_splits_a_character) {
    const std::string e = "\xC3\xA9";  // two bytes
    std::tm zoned = fixedTime();
    // A zone name that starts with a two-byte character lets the cut fall inside %z's output.
    zoned.tm_zone = "\xC3\x84ST";
    struct Case {
        std::string format;
        std::string expected;
        std::tm time;
    } cases[] = {
        // An unknown conversion takes the whole character after the percent sign.
        {"%" + e + "x", "x", fixedTime()},
        {"%\xE6\x97\xA5|", "|", fixedTime()},
        {"a%\xF0\x9F\x98\x80"
         "b",
         "ab", fixedTime()},
        // The cut falls before a character that does not fit whole, and nothing follows it.
        {std::string(125, 'a') + e, std::string(125, 'a') + e, fixedTime()},
        {std::string(126, 'a') + e, std::string(126, 'a'), fixedTime()},
        {std::string(126, 'a') + e + "b", std::string(126, 'a'), fixedTime()},
        {std::string(124, 'a') + "%z", std::string(124, 'a') + "\xC3\x84S", zoned},
        {std::string(126, 'a') + "%zb", std::string(126, 'a'), zoned},
        // A character made of a lead byte of the format and the rest after a conversion
        // that gave nothing is cut whole as well.
        {std::string(126, 'a') + "\xD9%\xB9\xB9", std::string(126, 'a'), fixedTime()},
        {std::string(125, 'a') + "\xD9%\xB9\xB9", std::string(125, 'a') + "\xD9\xB9",
         fixedTime()},
    };
    for (const Case& c : cases) EXPECT_EQ(stamp(c.format, c.time), c.expected) << c.format;
}

}  // namespace
