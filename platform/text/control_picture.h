#pragma once

namespace platform {

/// The mark a C1 control character prints as: none of them has a picture of its own.
inline constexpr char32_t kC1ControlMark = 0x2370;

/// The visible character that stands for control character `c` on paper: its Unicode
/// control picture (U+2400..U+241F for C0, U+2421 for DEL), kC1ControlMark for a C1 control;
/// 0 when `c` is no control character.
constexpr char32_t controlPicture(char32_t c) {
    if (c < 0x20) return 0x2400 + c;
    if (c == 0x7F) return 0x2421;
    if (c >= 0x80 && c < 0xA0) return kC1ControlMark;
    return 0;
}

}  // namespace platform
