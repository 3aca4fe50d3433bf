/*
 * Does the pure geometry of a bordered pane and its progress bar: the client inset, the border
 * strips in painting order, the natural height, and the scaling of a done/total fraction into the
 * bar's split point.
 */
#include "layout/pane_geometry.h"

namespace layout {

PaneRect paneClientRect(int width, int height, int bx, int by) {
    // Example: a 200×40 pane with bx 1 and by 2 has a client rectangle of {1, 4, 198, 32}.
    return {bx, 2 * by, width - 2 * bx, height - 4 * by};
}

std::vector<PaneFill> paneBorderFills(int width, int height, int bx, int by) {
    // The side strips fill only the height between the top and bottom frame lines.
    const int side = height - 2 * by;
    return {
        {{0, 0, width, by}, PaneColour::WindowFrame},
        {{0, by, bx, side}, PaneColour::WindowFrame},
        {{0, height - by, width, by}, PaneColour::WindowFrame},
        {{width - bx, by, bx, side}, PaneColour::WindowFrame},
        {{bx, by, width - 2 * bx, by}, PaneColour::White},
        {{bx, height - 2 * by, width - 2 * bx, by}, PaneColour::ButtonShadow},
    };
}

int paneNaturalHeight(int by, int textHeight) {
    return 5 * by + textHeight + 4;
}

Fraction normaliseFraction(Fraction f) {
    if (f.total == 0) return {0, 1};
    if (f.done > f.total) f.done = f.total;
    return f;
}

int progressSplit(Fraction f, int left, int right) {
    const auto width = static_cast<std::uint32_t>(right - left);
    const std::uint32_t product = f.done * width;  // keeps its low 32 bits
    // f must be normalised first, since a total of 0 would divide by zero; example: 1 of 4 from 10
    // to 110 ends at 10 + 100 / 4 = 35.
    return left + int(product / f.total);
}

Fraction fractionOf(std::uint64_t done, std::uint64_t total) {
    if (done > total) done = total;
    // Both values are halved together, keeping their ratio to within rounding; a total of 2^20
    // takes two halvings to reach 2^18.
    while (total > kMaxFractionTotal) {
        total >>= 1;
        done >>= 1;
    }
    return {std::uint32_t(done), std::uint32_t(total)};
}

}  // namespace layout
