#pragma once

#include <string_view>

namespace platform {

/// What the first block of a file says it holds.
enum class ContentKind {
    Text,
    Binary,           ///< a program, an archive, an image ... or bytes that are mostly not text
    WideWithoutMark,  ///< NUL bytes in every other place: UTF-16 text with no byte-order mark
};

/// Looks at `start`, the first block of a file, for what it holds. A byte-order mark makes it
/// text; else a format libmagic knows as binary makes it binary; else the NUL bytes decide:
/// NULs in every other place are UTF-16 without a mark, runs of NULs or a block of which a
/// quarter or more are control bytes no text holds is binary. A stray NUL or Ctrl+Z in text
/// leaves it text. `wideEncoding` (the file is read as UTF-16 or UTF-32) turns the NUL test off.
ContentKind classifyContent(std::string_view start, bool wideEncoding);

}  // namespace platform
