#pragma once

#include <cstddef>
#include <ctime>

/// The longest stamp, in characters.
constexpr int kMaxStampLength = 127;

/// Formats `time` with the strftime-like `format` into `out` (`size` bytes, NUL-terminated),
/// stopping at `size - 1` characters. Conversions: %a %A %b %B %c %d %H %I %j %m %M %p %S
/// %U %w %W %x %X %y %Y, %z the zone's name (tm_zone) and %% a percent sign, all in English
/// whatever the locale; a percent sign with any other character, or at the end, gives
/// nothing. Returns the characters written.
int FormatStamp(char* out, std::size_t size, const char* format, const std::tm& time);
