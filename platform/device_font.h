// Fonts for printer devices: the size a logical font gets in device units and its metrics.
#pragma once

#include <QRawFont>

#include "platform/device_context.h"
#include "platform/log_font.h"

namespace platform {

/// The font `lf` describes at `resolution` dots per inch, sized in device units: a negative
/// height is the character (em) height, a positive one the whole cell, 0 is 12 points. A font
/// taller than any paper is held at 20 inches, where the font engine's metrics still hold.
QRawFont deviceFont(const LogFont& lf, int resolution);

/// The metrics of `font` in its own units (device units for a device font).
TextMetrics deviceFontMetrics(const QRawFont& font);

}  // namespace platform
