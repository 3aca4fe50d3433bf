#pragma once

#include <string>

namespace platform {

/// What a file holds, as far as printing it as text goes.
enum class TextKind {
    Text,
    Binary,      ///< a NUL byte among its first bytes: data, not text
    Unreadable,  ///< it cannot be opened or read
};

/// Whether the file at `path` is text: binary when one of its first kBinaryProbe bytes is a
/// NUL byte, which no text file in an encoding the listing reads holds. Unreadable, with the
/// reason in `why`, when it cannot be opened (it is never opened when it is no regular file)
/// or read.
TextKind textKind(const std::string& path, std::string& why);

/// The bytes at the start of a file that textKind() looks at.
inline constexpr int kBinaryProbe = 8000;

}  // namespace platform
