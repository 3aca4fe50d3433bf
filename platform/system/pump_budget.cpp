/*
 * Rations event-loop turns by timing each call against an injected clock.
 */
#include "platform/system/pump_budget.h"

namespace platform {

PumpBudget::PumpBudget(std::chrono::milliseconds interval, Clock clock)
    : m_interval(interval), m_clock(std::move(clock)) {}

bool PumpBudget::due() {
    const auto now = m_clock();
    // m_last holds no time until m_started is set, so the first call always passes.
    if (m_started && now - m_last < m_interval) return false;
    m_started = true;
    m_last = now;
    return true;
}

}  // namespace platform
