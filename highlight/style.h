#pragma once

#include <cstdint>

namespace highlight {

/// The few styles a highlighted listing prints in. Plain is the listing as it is.
enum class Style : std::uint8_t {
    Plain,
    Keyword,
    Type,
    Function,
    String,
    Number,
    Comment,
    Preprocessor,
    Constant,
    Added,    ///< a line a diff adds
    Removed,  ///< a line a diff removes
    Hunk,     ///< a diff's hunk and file lines
};

/// The number of styles.
inline constexpr int kStyleCount = 12;

}  // namespace highlight
