/*
 * Reads and writes a window's stored "left,top,width,height" position and fits stored or new
 * window sizes to a screen's free area. screenIndexOf finds the screen sharing the most pixels
 * with a rectangle, and intersectsAnyScreen is true when that search finds one.
 */
#include "layout/window_position.h"

#include <algorithm>
#include <cstdint>

namespace layout {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of pixels `a` and `b` share.
long long SharedArea(const WindowRect& a, const WindowRect& b) {
    // Sums are taken in long long so that left plus width, and the area product, cannot overflow
    // int. For 0,0,100,100 and 50,50,100,100 the shared part runs from 50 to 100 each way: 2500
    // pixels.
    const long long left = std::max<long long>(a.left, b.left);
    const long long top = std::max<long long>(a.top, b.top);
    const long long right = std::min<long long>(0LL + a.left + a.width, 0LL + b.left + b.width);
    const long long bottom = std::min<long long>(0LL + a.top + a.height, 0LL + b.top + b.height);
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

// One side of a stored rectangle fitted to the free span [`freeStart`, +`freeLength`).
void FitSpan(int& start, int& length, int freeStart, int freeLength, int minimum) {
    // The minimum is applied before the cut, so a free area smaller than the minimum wins. With
    // length 300, minimum 400 and free length 350, the side becomes 350 starting at freeStart. A
    // side that fits keeps its start.
    length = std::max(length, minimum);
    if (length > freeLength) {
        length = std::max(freeLength, 0);
        start = freeStart;
    }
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
            // Any one character counts as the separator, since the digit loop stopped on a
            // non-digit.
            ++at;                                        // the one separator
        }
    }
    // Text after the fourth field makes the whole position invalid.
    if (at != text.size()) return std::nullopt;
    return WindowRect{fields[0], fields[1], fields[2], fields[3]};
}

std::string formatPosition(const WindowRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.width) + "," + std::to_string(rect.height);
}

bool intersectsAnyScreen(const WindowRect& rect, const std::vector<WindowRect>& screens) {
    return screenIndexOf(rect, screens) >= 0;
}

int screenIndexOf(const WindowRect& rect, const std::vector<WindowRect>& screens) {
    int best = -1;
    long long bestArea = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const long long area = SharedArea(rect, screens[i]);
        // The strict comparison keeps the first of equal screens, and a screen sharing nothing is
        // never chosen.
        if (area > bestArea) {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}

WindowSize fitNewWindow(WindowSize wanted, WindowSize available, WindowSize frame) {
    // For wanted 1200x900, available 1280x720 and a frame of 0x30, the result is 1200x690.
    return {std::max(1, std::min(wanted.width, available.width - frame.width)),
            std::max(1, std::min(wanted.height, available.height - frame.height))};
}

WindowRect fitToScreen(const WindowRect& rect, const WindowRect& available, WindowSize minimum) {
    WindowRect fitted = rect;
    FitSpan(fitted.left, fitted.width, available.left, available.width, minimum.width);
    FitSpan(fitted.top, fitted.height, available.top, available.height, minimum.height);
    return fitted;
}

}  // namespace layout
