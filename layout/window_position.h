#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

/// A window's outer rectangle as the profile keeps it: position and size in screen pixels.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

/// A window's size in screen pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// The longest stored position that is read, in characters (the rest is cut off).
constexpr int kPositionBufferLength = 79;

/// Parses a stored position: exactly four fields of decimal digits (an empty field is 0;
/// numbers wrap at 16 bits) separated by exactly one non-digit each, nothing after the
/// fourth. Nothing when the text does not have that form, so a minus sign never parses.
std::optional<WindowRect> parsePosition(std::string_view text);

/// The position as stored: "left,top,width,height".
std::string formatPosition(const WindowRect& rect);

/// True when `rect` shares at least one pixel with one of `screens`.
bool intersectsAnyScreen(const WindowRect& rect, const std::vector<WindowRect>& screens);

/// The index in `screens` of the screen that shares the most pixels with `rect` (the first
/// of equals), or -1 when it shares none with any.
int screenIndexOf(const WindowRect& rect, const std::vector<WindowRect>& screens);

/// A stored `rect` fitted to a screen whose free area (without panels) is `available`: a
/// width or height below `minimum` is raised to it, one beyond the free area is cut to it
/// and that side then starts at the free area's edge. All in screen pixels.
WindowRect fitToScreen(const WindowRect& rect, const WindowRect& available, WindowSize minimum);

/// The size a new window's client area opens at on a screen whose free area is `available`
/// when its frame (title bar and borders) adds `frame`: `wanted`, each side cut so that the
/// framed window fits the free area, and at least 1. All in the screen's logical pixels, in
/// which the scale factor is already counted.
WindowSize fitNewWindow(WindowSize wanted, WindowSize available, WindowSize frame);

}  // namespace layout
