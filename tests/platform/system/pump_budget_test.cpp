#include "platform/system/pump_budget.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::PumpBudget;

TEST(PumpBudget, turns_on_the_first_call_then_once_each_interval_has_passed_since_the_last_turn) {
    std::chrono::steady_clock::time_point now{};
    PumpBudget budget(20ms, [&] { return now; });
    struct Step {
        std::chrono::milliseconds wait;
        bool due;
    };
    const Step steps[] = {
        {0ms, true},                   // the first call turns at once
        {0ms, false},                  // the same moment
        {19ms, false},                 // not quite the interval
        {1ms, true},                   // the interval since the last turn
        {5ms, false},                  // counted from that turn
        {15ms, true},  {300ms, true},  // a long line: one turn, not several to catch up
        {0ms, false},
    };
    int i = 0;
    for (const Step& step : steps) {
        now += step.wait;
        EXPECT_EQ(budget.due(), step.due) << "step " << i;
        ++i;
    }
}

}  // namespace
