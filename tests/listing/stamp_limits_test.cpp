#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "listing/time_stamp.h"
#include "platform/system/clock.h"

namespace {

std::string stamp(const char* format, const std::tm& time) {
    char out[kMaxStampLength + 1];
    formatStamp(out, sizeof out, format, time);
    return out;
}

// Sets TZ for one test and puts the old one back.
class ZoneGuard {
  public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::string m_old;
    bool m_had = false;
};

TEST(StampLimits, the_last_year_the_clock_can_break_down_is_written_in_full) {
    ZoneGuard utc("UTC0");
    // The last second whose year still fits tm_year: a file system can hold it as a file's
    // modification time.
    auto local = platform::toLocalTime(67768036191676799);
    ASSERT_TRUE(local.has_value());
    ASSERT_EQ(local->tm_year, INT_MAX);
    EXPECT_EQ(stamp("%Y|%y|%x|%j|%c", *local), "2147485547|47|12/31/47|365|12/31/47 23:59:59");
}

TEST(StampLimits, fields_at_the_ends_of_their_range_give_their_numbers) {
    std::tm t{};
    t.tm_yday = INT_MAX;
    t.tm_mon = INT_MAX;
    t.tm_year = INT_MIN;
    t.tm_hour = INT_MIN;
    EXPECT_EQ(stamp("%j|%m|%Y|%y|%U|%W", t),
              "2147483648|2147483648|-2147481748|52|306783379|306783378");
    EXPECT_EQ(stamp("%I %p %H", t), "-8 AM -2147483648");
}

}  // namespace
