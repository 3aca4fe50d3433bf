#pragma once

#include <cstddef>
#include <string_view>

#include "settings/listing_settings.h"

/// Characters of the line-number field ("%4d: ") in front of each line when LineNumbers is on.
inline constexpr int kLineNumberField = 6;

/// Writes the "%4d: " field of line `number` to `out` (room for 16 characters, not
/// NUL-terminated); returns its length. Made by hand, not by printf: it is made for every line.
std::size_t lineNumberField(char* out, int number);

/// Formats one line as read from a listed file into `output` (`size` bytes, always
/// NUL-terminated): the "%4d: " line number when LineNumbers is on, the printable ASCII
/// characters, tabs expanded to the next multiple of Tabs counted from after the number;
/// other bytes (NUL among them) are dropped. Returns the characters written, at most
/// size - 1. A Tabs of 0 counts as 1, a negative one as its magnitude.
int formatLine(std::string_view text, char* output, int size, int lineNumber,
               const ListingSettings& settings);
