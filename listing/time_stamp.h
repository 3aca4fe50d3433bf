#pragma once

#include <cstddef>
#include <ctime>

/// The longest stamp, in bytes.
constexpr int kMaxStampLength = 127;

/// Formats `time` with the strftime-like `format` into `out` (`size` bytes, NUL-terminated),
/// stopping before the first UTF-8 character that does not fit whole in `size - 1` bytes.
/// Conversions: %a %A %b %B %c %d %H %I %j %m %M %p %S
/// %U %w %W %x %X %y %Y, %z the zone's name (tm_zone) and %% a percent sign, all in English
/// whatever the locale; a percent sign with any other character (however many bytes it
/// takes), or at the end, gives nothing. Returns the bytes written.
int formatStamp(char* out, std::size_t size, const char* format, const std::tm& time);
