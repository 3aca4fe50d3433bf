#pragma once

#include "platform/printing/font_request.h"
#include "platform/system/profile.h"
#include "settings/listing_settings.h"

/// `a` × `b` / `c` with a 64-bit product, rounded to the nearest integer, halves away from
/// zero; -1 when `c` is 0.
int mulDiv(int a, int b, int c);

/// A listing font height in points (negative: character height) as the font dialog takes
/// it, in pixels of a display with `dpi` pixels per inch vertically.
int toDialogHeight(int points, int dpi);

/// A height the font dialog returned, in display pixels, back in points.
int toPointsHeight(int pixels, int dpi);

/// The font-type bits that are kept: bold, italic and regular.
constexpr unsigned kFontTypeMask = 0x0700;

/// The string id of the style name the dialog starts on: Regular, Bold, Italic or Bold
/// Italic, by the bold and italic bits (the regular bit plays no part).
int styleNameId(unsigned fontType);

/// The font-type bits of a font of `weight` (100-900) and `italic`: bold from semi-bold up,
/// regular below it, italic when slanted.
unsigned fontTypeOf(int weight, bool italic);

/// Takes the font chosen in the dialog (`chosen`, height in display pixels) as the listing
/// font: the whole record with its height back in points, and the type masked to 0x0700.
void acceptChosenFont(ListingSettings& settings, const platform::FontRequest& chosen,
                      unsigned fontType, int dpi);

/// Writes FontSize, FontFace and FontType. Every key is tried; false when any failed.
bool storeFont(platform::Profile& profile, const ListingSettings& settings);
