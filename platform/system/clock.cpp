/*
 * Breaks times down in the local zone; when that fails, localNow gives a zero-filled tm.
 */
#include "platform/system/clock.h"

namespace platform {

std::optional<std::tm> toLocalTime(std::time_t t) {
    std::tm out{};
    if (!localtime_r(&t, &out)) return std::nullopt;
    return out;
}

std::tm localNow() {
    return toLocalTime(std::time(nullptr)).value_or(std::tm{});
}

}  // namespace platform
