#pragma once

#include <ctime>
#include <optional>

namespace platform {

/// `t` broken down in the local time zone (TZ), with the zone's name in tm_zone.
std::optional<std::tm> toLocalTime(std::time_t t);

/// The current date and time in the local time zone.
std::tm localNow();

}  // namespace platform
