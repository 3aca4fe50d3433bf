/*
 * Reads and writes the listing printer's settings in one profile section, taking key names and
 * defaults from the string table by identifier. loadListingSettings fills each field through
 * readIntSetting or readStringSetting, which clamp integers to 16-bit range and cut text to a
 * buffer size. It passes the Encoding value through normalEncoding, so later checks compare
 * against a few fixed spellings.
 */
#include "settings/listing_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/text/encoding.h"
#include "resources/reamwise/string_table.h"

namespace {

std::string_view section() {
    return resourceString(IDS_SECTION);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string normalEncoding(std::string_view value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    // Blank input, or ascii in any case, becomes empty: the default listing, for which decodes()
    // is false. For example, " ASCII " trims to "ASCII" and returns empty.
    if (value.empty() || equalsIgnoringCase(value, kEncodingAscii)) return {};
    if (equalsIgnoringCase(value, kEncodingAuto)) return std::string(kEncodingAuto);
    if (platform::isUtf8Name(value)) return std::string(kEncodingUtf8);
    return std::string(value);
}

bool encodingUsable(std::string_view encoding) {
    return encoding.empty() || encoding == kEncodingAuto || encoding == kEncodingUtf8 ||
           platform::encodingKnown(encoding);
}

int readIntSetting(const platform::Profile& profile, int keyId, int fallback) {
    int value = profile.readInt(section(), resourceString(keyId), fallback);
    // For example, a stored 70000 reads as 32767 and -40000 as -32768.
    return std::clamp(value, int(INT16_MIN), int(INT16_MAX));
}

std::string readStringSetting(const platform::Profile& profile, int keyId,
                              std::string_view fallback, int size) {
    std::string value = profile.readString(section(), resourceString(keyId), fallback);
    // `size` counts a terminator as a C buffer would: size 32 keeps at most 31 characters, and a
    // size of 0 or less keeps nothing.
    if (size < 1) return {};
    if (value.size() > size_t(size - 1)) value.resize(size_t(size - 1));
    return value;
}

bool writeIntSetting(platform::Profile& profile, int keyId, int value) {
    // Integers are stored as decimal text through writeString, for example -10 as "-10".
    return profile.writeString(section(), resourceString(keyId), std::to_string(value));
}

bool writeStringSetting(platform::Profile& profile, int keyId, std::string_view value) {
    return profile.writeString(section(), resourceString(keyId), value);
}

ListingSettings loadListingSettings(const platform::Profile& profile) {
    ListingSettings s;
    s.landscape = readIntSetting(profile, IDS_LANDSCAPE, -1);
    s.font = platform::FontRequest{};
    s.font.height = readIntSetting(profile, IDS_FONT_SIZE, -10);
    s.font.setFaceName(
        readStringSetting(profile, IDS_FONT_FACE, resourceString(IDS_DEFAULT_FACE), 32));
    // The clamped value is cast to unsigned and keeps only its low 16 bits, so -1 becomes 0xFFFF.
    s.fontType = unsigned(readIntSetting(profile, IDS_FONT_TYPE, int(kFontTypeRegular))) & 0xFFFF;
    s.columns = readIntSetting(profile, IDS_COLUMNS, 2);
    s.lineNumbers = readIntSetting(profile, IDS_LINE_NUMBERS, 1) != 0;
    s.tabs = readIntSetting(profile, IDS_TABS, 8);
    s.header = readIntSetting(profile, IDS_HEADER, 1) != 0;
    s.autoStart = readIntSetting(profile, IDS_AUTO_START, 1) != 0;
    s.timeFormat =
        readStringSetting(profile, IDS_TIME_FORMAT, resourceString(IDS_DEFAULT_TIME_FORMAT), 260);
    // An absent Encoding falls back to empty, which normalEncoding keeps empty: the default
    // listing.
    s.encoding = normalEncoding(readStringSetting(profile, IDS_ENCODING, "", 32));
    s.wrap = readIntSetting(profile, IDS_WRAP, 0) != 0;
    s.formFeed = readIntSetting(profile, IDS_FORM_FEED, 0) != 0;
    s.highlight = readIntSetting(profile, IDS_HIGHLIGHT, 0) != 0;
    return s;
}
