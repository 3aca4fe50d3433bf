#pragma once

#include <chrono>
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
    /// Encoding: empty for the default listing of printable ASCII; "utf-8", "auto" (found
    /// file by file) or any other name iconv knows reads the file as text in it.
    std::string encoding;
    bool wrap = false;      ///< Wrap: a long line goes on in the next row, unnumbered
    bool formFeed = false;  ///< FormFeed: a form feed starts a new page
    bool force = false;     ///< print files that look binary (a run's option, never stored)

    /// True when the file is read as text in an encoding, not as printable ASCII.
    bool decodes() const { return !encoding.empty(); }
    bool highlight = false;  ///< Highlight: source code prints with syntax highlighting
    // For one run only, never stored.
    bool highlightMono = false;  ///< highlight in bold, italic and grey only
    std::string language;        ///< the language to highlight in; empty to tell it per file
    std::chrono::milliseconds highlightBudget{10000};  ///< the time a file's highlighting may take
};

/// The Encoding values with a meaning of their own (in any case): UTF-8, detection file by
/// file, and the default listing of printable ASCII (what is written to turn decoding off).
constexpr std::string_view kEncodingUtf8 = "utf-8";
constexpr std::string_view kEncodingAuto = "auto";
constexpr std::string_view kEncodingAscii = "ascii";

/// An Encoding value as the settings hold it: blanks around it dropped, "ascii" (in any case)
/// and an empty value as the empty value of the default listing, "auto" and the spellings of
/// UTF-8 as kEncodingAuto and kEncodingUtf8; any other name as it is.
std::string normalEncoding(std::string_view value);
/// True when files can be read in `encoding` (a value of normalEncoding): the default, "auto"
/// or a name iconv knows.
bool encodingUsable(std::string_view encoding);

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
