// The "Version dated ..." line of lunard's About box, from the program file's modification time.
#pragma once

#include <optional>
#include <string>

namespace lunard {

/// A local date and time as the clock shows it; month 1..12, day 1..31, 24-hour clock.
struct LocalTimestamp {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// The text shown when the program file or its time cannot be read.
inline constexpr const char* kUnknownVersionDate = "<Unable to determine version date>";

/// Returns "Version dated " and the stamp as "Thu Jan 07 09:05:00 1993" followed by a line
/// feed, or kUnknownVersionDate when there is no stamp or one of its fields is out of range.
std::string formatVersionDate(const std::optional<LocalTimestamp>& stamp);

}  // namespace lunard
