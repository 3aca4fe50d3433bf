#pragma once

#include <chrono>
#include <functional>

namespace platform {

/// Decides when a long loop hands control to the event loop: at most once an interval, so the
/// loop runs at full speed and the window still answers a key within the interval and one
/// step of the loop.
class PumpBudget {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// The interval between two turns of the event loop.
    static constexpr std::chrono::milliseconds kInterval{20};

    explicit PumpBudget(std::chrono::milliseconds interval = kInterval,
                        Clock clock = std::chrono::steady_clock::now);

    /// True on the first call and whenever `interval` has passed since the last true; the
    /// interval starts again then.
    bool due();

  private:
    std::chrono::milliseconds m_interval;
    Clock m_clock;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_last;
};

}  // namespace platform
