#pragma once

#include <cstddef>
#include <ctime>
#include <string>

/// The longest stamp, in bytes.
constexpr int kMaxStampLength = 127;

/// Formats `time` with the strftime-like `format` into `out` (`size` bytes, NUL-terminated),
/// stopping before the first UTF-8 character that does not fit whole in `size - 1` bytes.
/// Conversions: %a %A %b %B %c %d %H %I %j %m %M %p %S
/// %U %w %W %x %X %y %Y, %z the zone's name (tm_zone) and %% a percent sign, all in English
/// whatever the locale; a percent sign with any other character (however many bytes it
/// takes), or at the end, gives nothing. Returns the bytes written.
int formatStamp(char* out, std::size_t size, const char* format, const std::tm& time);

/// Why `format` cannot date a listing: a conversion formatStamp does not know ("%F is not a
/// conversion this program knows"), a lone percent sign at its end, or a format that gives no
/// text but blanks ("gives an empty date"). Empty when it is fine.
std::string timeFormatProblem(const std::string& format);
