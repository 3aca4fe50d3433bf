// Fonts for printer devices: the size a font request gets in device units and its metrics.
#pragma once

#include "platform/devices/font_program.h"
#include "platform/fonts/font_face.h"
#include "platform/printing/device_context.h"
#include "platform/printing/font_request.h"

namespace platform {

/// The face `lf` describes at `resolution` dots per inch, sized in device units, with its
/// program: a negative height is the character (em) height, a positive one the whole cell, 0
/// is 12 points. A font taller than any paper is held at 20 inches, where the font engine's
/// metrics still hold.
EmbeddableFace deviceFace(const FontRequest& lf, int resolution);

/// The em height in device units that `lf` asks for at `resolution` dots per inch: its height's
/// magnitude, 12 points for 0, held between 1 and 20 inches.
int deviceEmSize(const FontRequest& lf, int resolution);

/// The metrics of `face` in its own units (device units for a device font).
TextMetrics deviceFontMetrics(const FontFace& face);

}  // namespace platform
