/*
 * Checks takeWheelNotches, which adds a wheel delta to a remainder held by the caller, returns the
 * whole notches of 120 units in it and leaves the rest in the remainder.
 */
#include "calendar/wheel_steps.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace lunard {
namespace {

TEST(CalendarWheelSteps, deltas_add_up_to_whole_notches) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    // Fine steps go 40, 80, then 120, which makes one notch and leaves 0. In the turn back, 100 is
    // kept, then -30 reverses and drops it, leaving -30, and -90 brings that to -120, one notch
    // toward.
    const Case cases[] = {
        {"one notch away", {120}, {1}},
        {"one notch toward", {-120}, {-1}},
        {"two notches at once", {240}, {2}},
        {"fine steps add up", {40, 40, 40, 40}, {0, 0, 1, 0}},
        {"a turn back drops the rest", {100, -30, -90}, {0, 0, -1}},
        {"no movement", {0}, {0}},
    };
    for (const Case& c : cases) {
        int pending = 0;
        std::vector<int> got;
        for (int delta : c.deltas) got.push_back(takeWheelNotches(pending, delta));
        EXPECT_EQ(got, c.notches) << c.name;
    }
}

TEST(CalendarWheelSteps, extreme_deltas_do_not_overflow) {
    int pending = 119;
    // The expected sum is taken in 64 bits, because 119 plus INT_MAX would overflow an int.
    EXPECT_EQ(takeWheelNotches(pending, INT_MAX), (119LL + INT_MAX) / 120);
    EXPECT_EQ(pending, static_cast<int>((119LL + INT_MAX) % 120));
    pending = -119;
    EXPECT_EQ(takeWheelNotches(pending, INT_MIN), (-119LL + INT_MIN) / 120);
}

}  // namespace
}  // namespace lunard
