// Fonts for printer devices: the size a font request gets in device units and its metrics.
#pragma once

#include <QFont>
#include <QRawFont>

#include "platform/printing/device_context.h"
#include "platform/printing/font_request.h"

namespace platform {

/// The font `lf` describes at `resolution` dots per inch, sized in device units: a negative
/// height is the character (em) height, a positive one the whole cell, 0 is 12 points. A font
/// taller than any paper is held at 20 inches, where the font engine's metrics still hold.
QRawFont deviceFont(const FontRequest& lf, int resolution);

/// The em height in device units that `lf` asks for at `resolution` dots per inch: its height's
/// magnitude, 12 points for 0, held between 1 and 20 inches.
int deviceEmSize(const FontRequest& lf, int resolution);

/// The Qt font for `lf` at `pixelSize` pixels: its face, weight and slant, no hinting, and a
/// fixed-pitch face where the named one is missing.
QFont deviceQFont(const FontRequest& lf, int pixelSize);

/// The metrics of `font` in its own units (device units for a device font).
TextMetrics deviceFontMetrics(const QRawFont& font);

}  // namespace platform
