// Fonts for printer devices: the size a font request gets in device units and its metrics.
#pragma once

#include "platform/devices/font_program.h"
#include "platform/fonts/font_face.h"
#include "platform/printing/device_context.h"
#include "platform/printing/font_request.h"

namespace platform {

/// The shear of a synthetic slant: the glyphs lean right by tan 12° of their height above the
/// baseline, as an oblique face does, each standing on its own origin.
constexpr double kSyntheticSlant = 0.2126;
/// The width, in ems, of the stroke around the outlines that makes a synthetic bold: it adds
/// that much to every stem, as the font engine's own emboldening does (an em over 24), and
/// leaves the advances alone.
constexpr double kSyntheticBoldStroke = 1.0 / 24;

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
