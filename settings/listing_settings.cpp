#include "settings/listing_settings.h"

#include <algorithm>
#include <cstdint>

#include "resources/reamwise/string_table.h"

namespace {

std::string_view section() {
    return LoadString(IDS_SECTION);
}

}  // namespace

int ReadIntSetting(const platform::Profile& profile, int keyId, int fallback) {
    int value = profile.readInt(section(), LoadString(keyId), fallback);
    return std::clamp(value, int(INT16_MIN), int(INT16_MAX));
}

std::string ReadStringSetting(const platform::Profile& profile, int keyId,
                              std::string_view fallback, int size) {
    std::string value = profile.readString(section(), LoadString(keyId), fallback);
    if (size < 1) return {};
    if (value.size() > size_t(size - 1)) value.resize(size_t(size - 1));
    return value;
}

bool WriteIntSetting(platform::Profile& profile, int keyId, int value) {
    return profile.writeString(section(), LoadString(keyId), std::to_string(value));
}

bool WriteStringSetting(platform::Profile& profile, int keyId, std::string_view value) {
    return profile.writeString(section(), LoadString(keyId), value);
}

ListingSettings LoadListingSettings(const platform::Profile& profile) {
    ListingSettings s;
    s.m_nLandscape = ReadIntSetting(profile, IDS_LANDSCAPE, -1);
    s.m_logFont = platform::LogFont{};
    s.m_logFont.height = ReadIntSetting(profile, IDS_FONT_SIZE, -10);
    s.m_logFont.setFaceName(
        ReadStringSetting(profile, IDS_FONT_FACE, LoadString(IDS_DEFAULT_FACE), 32));
    s.m_nFontType =
        unsigned(ReadIntSetting(profile, IDS_FONT_TYPE, int(kFontTypeRegular))) & 0xFFFF;
    s.m_nColumns = ReadIntSetting(profile, IDS_COLUMNS, 2);
    s.m_bLineNumbers = ReadIntSetting(profile, IDS_LINE_NUMBERS, 1);
    s.m_nTabs = ReadIntSetting(profile, IDS_TABS, 8);
    s.m_bHeader = ReadIntSetting(profile, IDS_HEADER, 1);
    s.m_bAutoStart = ReadIntSetting(profile, IDS_AUTO_START, 1);
    s.m_strTimeFormat =
        ReadStringSetting(profile, IDS_TIME_FORMAT, LoadString(IDS_DEFAULT_TIME_FORMAT), 260);
    return s;
}
