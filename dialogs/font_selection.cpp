/*
 * Converts listing font heights between points and pixels, maps weight and slant to font-type bits
 * and style-name strings, and stores the chosen font.
 */
#include "dialogs/font_selection.h"

#include <cstdlib>

#include "resources/reamwise/string_table.h"

// Rounds a*b/c to the nearest integer, halves away from zero, using a 64-bit product; c of 0 gives
// -1. For example, mulDiv(10, 96, 72) gives (960+36)/72 = 13.
int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int(negative ? -magnitude : magnitude);
}

int toDialogHeight(int points, int dpi) {
    return mulDiv(points, dpi, 72);
}

int toPointsHeight(int pixels, int dpi) {
    return mulDiv(pixels, 72, dpi);
}

int styleNameId(unsigned fontType) {
    const bool bold = fontType & kFontTypeBold;
    const bool italic = fontType & kFontTypeItalic;
    if (bold) return italic ? IDS_BOLD_ITALIC : IDS_BOLD;
    return italic ? IDS_ITALIC : IDS_REGULAR;
}

unsigned fontTypeOf(int weight, bool italic) {
    // Weight 600 or more counts as bold, so 500 is regular.
    unsigned type = weight >= 600 ? kFontTypeBold : kFontTypeRegular;
    if (italic) type |= kFontTypeItalic;
    return type;
}

void acceptChosenFont(ListingSettings& settings, const platform::FontRequest& chosen,
                      unsigned fontType, int dpi) {
    settings.font = chosen;
    // The sign is kept: -13 pixels at 96 dpi becomes -10 points.
    settings.font.height = toPointsHeight(chosen.height, dpi);
    settings.fontType = fontType & kFontTypeMask;
}

bool storeFont(platform::Profile& profile, const ListingSettings& settings) {
    bool ok = writeIntSetting(profile, IDS_FONT_SIZE, settings.font.height);
    // Each write runs before && ok, so a failed write never skips the later ones.
    ok = writeStringSetting(profile, IDS_FONT_FACE, settings.font.faceName) && ok;
    ok = writeIntSetting(profile, IDS_FONT_TYPE, int(settings.fontType)) && ok;
    return ok;
}
