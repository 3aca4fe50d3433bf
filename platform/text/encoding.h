#pragma once

#include <string>
#include <string_view>

namespace platform {

/// True when `name` spells UTF-8 ("utf-8", "UTF8", ...).
bool isUtf8Name(std::string_view name);
/// True when text in `name` is made of 16- or 32-bit units (UTF-16, UTF-32, UCS-2, UCS-4 and
/// their byte orders), whose bytes hold NULs as a matter of course.
bool isWideEncoding(std::string_view name);
/// True when iconv can read text in `name`.
bool encodingKnown(std::string_view name);
/// The encoding of the user's locale (LC_CTYPE), as iconv names it.
std::string localeEncoding();

/// The encoding a file is read in when asked to find it out.
struct DetectedEncoding {
    std::string name;      ///< as iconv names it
    bool guessed = false;  ///< found by statistics (or the locale), not by a mark or valid UTF-8
};

/// Finds the encoding of a file from `start`, its first bytes (at most 64 KB are looked at):
/// a byte-order mark; else UTF-8 when they are valid UTF-8 (a sequence cut off at the end of a
/// partial block counts as valid); else the guess of uchardet; else the locale's encoding.
/// `whole` says that `start` is the whole file.
DetectedEncoding detectEncoding(std::string_view start, bool whole);

}  // namespace platform
