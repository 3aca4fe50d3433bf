#pragma once

#include <cstdint>
#include <vector>

namespace layout {

/// A rectangle in the pane's window coordinates: position and size in pixels.
struct PaneRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PaneRect&) const = default;
};

/// The colours the pane's border is painted in.
enum class PaneColour { WindowFrame, White, ButtonShadow };

/// One filled strip of the border.
struct PaneFill {
    PaneRect rect;
    PaneColour colour;
    bool operator==(const PaneFill&) const = default;
};

/// The client area of a pane window `width` × `height` with border metrics `bx` × `by`:
/// inset by bx on the left and right and by 2·by at the top and bottom.
PaneRect paneClientRect(int width, int height, int bx, int by);

/// The border strips, in painting order: the frame line on the top, left, bottom and right,
/// the white line inside it at the top, the shadow line inside it at the bottom.
std::vector<PaneFill> paneBorderFills(int width, int height, int bx, int by);

/// The pane's own height for a text `textHeight` pixels high: 5·by + textHeight + 4.
int paneNaturalHeight(int by, int textHeight);

/// A done/total fraction as the progress pane keeps it.
struct Fraction {
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    bool operator==(const Fraction&) const = default;
};

/// The fraction as painted: a total of 0 becomes 0 of 1, a done above the total is cut to it.
Fraction normaliseFraction(Fraction f);

/// Where the bar of normalised fraction `f` ends in a client area from `left` to `right`
/// (pixels, right exclusive): left + done·width / total, in unsigned 32-bit arithmetic.
int progressSplit(Fraction f, int left, int right);

/// The largest total fractionOf gives: with it, done·width stays within 32 bits for client
/// areas up to 16384 pixels wide, so the bar never wraps.
constexpr std::uint32_t kMaxFractionTotal = 1u << 18;

/// `done` of `total` (bytes, say) scaled down until the total is at most kMaxFractionTotal,
/// keeping the ratio; done is cut to the total.
Fraction fractionOf(std::uint64_t done, std::uint64_t total);

}  // namespace layout
