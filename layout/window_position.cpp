#include "layout/window_position.h"

#include <algorithm>
#include <cstdint>

namespace layout {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<WindowRect> parsePosition(std::string_view text) {
    if (text.size() > size_t(kPositionBufferLength)) text = text.substr(0, kPositionBufferLength);
    if (text.empty()) return std::nullopt;
    int fields[4] = {};
    size_t at = 0;
    for (int f = 0; f < 4; ++f) {
        std::int16_t value = 0;
        while (at < text.size() && isDigit(text[at]))
            value = std::int16_t(value * 10 + (text[at++] - '0'));
        fields[f] = value;
        if (f < 3) {
            if (at == text.size()) return std::nullopt;  // fewer than four fields
            ++at;                                        // the one separator
        }
    }
    if (at != text.size()) return std::nullopt;
    return WindowRect{fields[0], fields[1], fields[2], fields[3]};
}

std::string formatPosition(const WindowRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.width) + "," + std::to_string(rect.height);
}

bool intersectsAnyScreen(const WindowRect& rect, const std::vector<WindowRect>& screens) {
    for (const WindowRect& s : screens) {
        const long long left = std::max<long long>(rect.left, s.left);
        const long long top = std::max<long long>(rect.top, s.top);
        const long long right =
            std::min<long long>(0LL + rect.left + rect.width, 0LL + s.left + s.width);
        const long long bottom =
            std::min<long long>(0LL + rect.top + rect.height, 0LL + s.top + s.height);
        if (right > left && bottom > top) return true;
    }
    return false;
}

}  // namespace layout
