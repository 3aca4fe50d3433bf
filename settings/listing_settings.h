#pragma once

#include <string>

#include "platform/log_font.h"
#include "platform/profile.h"

/// Font-type bits of the font dialog, as kept in FontType.
constexpr unsigned kFontTypeBold = 0x0100;
constexpr unsigned kFontTypeItalic = 0x0200;
constexpr unsigned kFontTypeRegular = 0x0400;

/// The listing printer's settings, as read from quill.ini at start-up. Integers are kept in
/// the range of the profile's 16-bit values.
struct ListingSettings {
    platform::LogFont m_logFont;  ///< height in points, negative for character height
    unsigned m_nFontType = kFontTypeRegular;
    int m_nColumns = 2;
    int m_bLineNumbers = 1;
    int m_nLandscape = -1;  ///< -1 leave the printer alone, 0 portrait, 1 landscape
    int m_nTabs = 8;
    int m_bHeader = 1;
    std::string m_strTimeFormat;
    int m_bAutoStart = 1;
};

/// The profile file and section the settings live in.
constexpr const char* kSettingsFile = "quill.ini";

/// Reads an integer setting named by string `keyId`, clamped to the 16-bit range.
int ReadIntSetting(const platform::Profile& profile, int keyId, int fallback);
/// Reads a text setting named by string `keyId`, cut to `size - 1` characters.
std::string ReadStringSetting(const platform::Profile& profile, int keyId,
                              std::string_view fallback, int size);
/// Writes an integer setting as signed decimal. False when it could not be written.
bool WriteIntSetting(platform::Profile& profile, int keyId, int value);
/// Writes a text setting. False when it could not be written.
bool WriteStringSetting(platform::Profile& profile, int keyId, std::string_view value);

/// The settings as stored in `profile`, with the defaults for whatever is missing.
ListingSettings LoadListingSettings(const platform::Profile& profile);
