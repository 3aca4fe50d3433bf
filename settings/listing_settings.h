#pragma once

#include <string>
#include <string_view>

#include "platform/printing/font_request.h"
#include "platform/system/profile.h"

/// Font-type bits of the font dialog, as kept in FontType.
constexpr unsigned kFontTypeBold = 0x0100;
constexpr unsigned kFontTypeItalic = 0x0200;
constexpr unsigned kFontTypeRegular = 0x0400;

/// The listing printer's settings, as read from quill.ini at start-up. Integers are kept in
/// -32768..32767 (readIntSetting clamps them); a flag is on for any value but 0.
struct ListingSettings {
    platform::FontRequest font;  ///< height in points, negative for character height
    unsigned fontType = kFontTypeRegular;
    int columns = 2;
    bool lineNumbers = true;
    int landscape = -1;  ///< -1 leave the printer alone, 0 portrait, 1 landscape
    int tabs = 8;
    bool header = true;
    std::string timeFormat;
    bool autoStart = true;
    // Opt-in text handling; all off lists a file exactly as the defaults always have.
    bool utf8 = false;      ///< Encoding=utf-8: decode the file as UTF-8
    bool wrap = false;      ///< Wrap: a long line goes on in the next row, unnumbered
    bool formFeed = false;  ///< FormFeed: a form feed starts a new page
};

/// The Encoding value that turns on UTF-8 decoding (in any case), and the one written to
/// turn it off (any other value does too).
constexpr std::string_view kEncodingUtf8 = "utf-8";
constexpr std::string_view kEncodingAscii = "ascii";

/// The profile file and section the settings live in.
constexpr const char* kSettingsFile = "quill.ini";

/// Reads an integer setting named by string `keyId`, clamped to -32768..32767.
int readIntSetting(const platform::Profile& profile, int keyId, int fallback);
/// Reads a text setting named by string `keyId`, cut to `size - 1` characters.
std::string readStringSetting(const platform::Profile& profile, int keyId,
                              std::string_view fallback, int size);
/// Writes an integer setting as signed decimal. False when it could not be written.
bool writeIntSetting(platform::Profile& profile, int keyId, int value);
/// Writes a text setting. False when it could not be written.
bool writeStringSetting(platform::Profile& profile, int keyId, std::string_view value);

/// The settings as stored in `profile`, with the defaults for whatever is missing.
ListingSettings loadListingSettings(const platform::Profile& profile);
