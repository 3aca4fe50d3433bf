/*
 * Sizes a font request's face in device units, rescaling it when the height names the whole cell,
 * and reads rounded integer metrics from a face.
 */
#include "platform/devices/device_font.h"

#include <algorithm>
#include <cmath>

namespace platform {

int deviceEmSize(const FontRequest& lf, int resolution) {
    // Twenty inches in device units. The outer max keeps the upper limit at 1 or more, so clamp's
    // bounds stay ordered even at a resolution of 0. At 300 dpi a height of 0 gives 12*300/72 =
    // 50.
    const int largest = 20 * resolution;
    return std::clamp(std::abs(lf.height == 0 ? 12 * resolution / 72 : lf.height), 1,
                      std::max(1, largest));
}

EmbeddableFace deviceFace(const FontRequest& lf, int resolution) {
    const int em = deviceEmSize(lf, resolution);
    EmbeddableFace face = embeddableFace(lf, em);
    // For a cell height the pixel size becomes em²/cell, so ascent plus descent comes out at the
    // asked height: em 100 with a cell of 120 becomes 83.
    if (lf.height > 0 && face.face.isValid()) {
        const double cell = face.face.ascent() + face.face.descent();
        if (cell > 0)
            face.face = face.face.withPixelSize(std::max(1, int(std::lround(em * em / cell))));
    }
    return face;
}

TextMetrics deviceFontMetrics(const FontFace& face) {
    TextMetrics m;
    m.height = int(std::lround(face.ascent()) + std::lround(face.descent()));
    // The part of the cell above the em, never below 0.
    m.internalLeading = std::max(0, m.height - int(std::lround(face.pixelSize())));
    m.externalLeading = std::max(0, int(std::lround(face.leading())));
    m.aveCharWidth = std::max(1, int(std::lround(face.averageCharWidth())));
    return m;
}

}  // namespace platform
