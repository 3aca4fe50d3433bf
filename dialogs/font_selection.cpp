#include "dialogs/font_selection.h"

#include <cstdlib>

#include "resources/reamwise/string_table.h"

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int(negative ? -magnitude : magnitude);
}

int ToDialogHeight(int points, int dpi) {
    return MulDiv(points, dpi, 72);
}

int ToPointsHeight(int pixels, int dpi) {
    return MulDiv(pixels, 72, dpi);
}

int StyleNameId(unsigned fontType) {
    const bool bold = fontType & kFontTypeBold;
    const bool italic = fontType & kFontTypeItalic;
    if (bold) return italic ? IDS_BOLD_ITALIC : IDS_BOLD;
    return italic ? IDS_ITALIC : IDS_REGULAR;
}

unsigned FontTypeOf(int weight, bool italic) {
    unsigned type = weight >= 600 ? kFontTypeBold : kFontTypeRegular;
    if (italic) type |= kFontTypeItalic;
    return type;
}

void AcceptChosenFont(ListingSettings& settings, const platform::LogFont& chosen, unsigned fontType,
                      int dpi) {
    settings.m_logFont = chosen;
    settings.m_logFont.height = ToPointsHeight(chosen.height, dpi);
    settings.m_nFontType = fontType & kFontTypeMask;
}

bool StoreFont(platform::Profile& profile, const ListingSettings& settings) {
    bool ok = WriteIntSetting(profile, IDS_FONT_SIZE, settings.m_logFont.height);
    ok = WriteStringSetting(profile, IDS_FONT_FACE, settings.m_logFont.faceName) && ok;
    ok = WriteIntSetting(profile, IDS_FONT_TYPE, int(settings.m_nFontType)) && ok;
    return ok;
}
