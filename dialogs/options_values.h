#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/profile.h"
#include "settings/listing_settings.h"

/// The five settings the Options dialog edits.
struct OptionsValues {
    int columns = 0;
    int tabs = 0;
    bool header = false;
    bool lineNumbers = false;
    bool autoStart = false;
    bool operator==(const OptionsValues&) const = default;
};

/// The text handling the Options dialog's lower controls edit: Encoding (as normalEncoding
/// gives it, empty for printable ASCII), Wrap, FormFeed and Highlight.
struct TextHandling {
    std::string encoding;
    bool wrap = false;
    bool formFeed = false;
    bool highlight = false;
    bool operator==(const TextHandling&) const = default;
};

/// Largest value either number field accepts: the largest positive setting (settings are
/// kept in -32768..32767).
constexpr int kMaxOptionNumber = 32767;

/// The text an unsigned number field shows for a setting: its value taken as 0..65535 (-1
/// shows as 65535).
std::string dialogNumberText(int value);

/// Reads an unsigned number field: blanks around decimal digits, 0 to 65535. Nothing for an
/// empty field, anything else in it, or a larger number.
std::optional<unsigned> readDialogNumber(std::string_view text);

/// The values entered, or nothing when either number field is refused: not a number, or
/// outside 1 to kMaxOptionNumber (columns and tab stops of 0, or above 32767 and so negative
/// as settings, cannot be laid out).
std::optional<OptionsValues> validateOptions(std::string_view columns, std::string_view tabs,
                                             bool header, bool lineNumbers, bool autoStart);

/// The dialog's values as the settings hold them.
OptionsValues optionsOf(const ListingSettings& settings);

/// Puts accepted values into the settings.
void applyOptions(ListingSettings& settings, const OptionsValues& values);

/// Writes Columns, LineNumbers, Tabs, Header and AutoStart, in this order, changed or not.
/// Every key is tried; false when any could not be written.
bool storeOptions(platform::Profile& profile, const ListingSettings& settings);

/// The text handling as the settings hold it, and accepted values put back into them.
TextHandling textHandlingOf(const ListingSettings& settings);
void applyTextHandling(ListingSettings& settings, const TextHandling& values);

/// The Encoding a text typed or chosen in the dialog stands for, or nothing when no file can
/// be read in it (iconv does not know it).
std::optional<std::string> readDialogEncoding(std::string_view text);
/// The text the dialog shows for an Encoding of the settings.
std::string dialogEncodingText(std::string_view encoding);

/// Writes Encoding ("ascii" for the default listing, or the name), Wrap and FormFeed, each only
/// when its value differs between `before` and `after`, so that a profile that never had them stays
/// without them. Every changed key is tried; false when any could not be written.
bool storeTextHandling(platform::Profile& profile, const TextHandling& before,
                       const TextHandling& after);
