/*
 * Converts between the Options dialog's text fields and the listing settings, validates entered
 * numbers and encodings, and writes edited values to the profile. The dialog uses dialogNumberText
 * and dialogEncodingText to fill its controls, and validateOptions and readDialogEncoding on OK.
 * The caller then uses applyOptions or applyTextHandling and the store functions to keep the
 * result.
 */
#include "dialogs/options_values.h"

#include <cstdint>

#include "resources/reamwise/string_table.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string dialogNumberText(int value) {
    // The cast to uint16_t wraps the value: -1 becomes 65535 and 70000 becomes 4464.
    return std::to_string(static_cast<std::uint16_t>(value));
}

// Only spaces and tabs are trimmed; a sign or any other character anywhere refuses the text.
std::optional<unsigned> readDialogNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
        // The check after each digit keeps value far from unsigned overflow: "65536" is refused at
        // its last digit, and longer strings stop as soon as they pass 65535.
        if (value > 65535) return std::nullopt;
    }
    return value;
}

std::optional<OptionsValues> validateOptions(std::string_view columns, std::string_view tabs,
                                             bool header, bool lineNumbers, bool autoStart) {
    const auto c = readDialogNumber(columns);
    const auto t = readDialogNumber(tabs);
    auto usable = [](const std::optional<unsigned>& n) {
        // Zero and 32768..65535, which readDialogNumber still lets through, are refused here.
        return n && *n >= 1 && *n <= unsigned(kMaxOptionNumber);
    };
    if (!usable(c) || !usable(t)) return std::nullopt;
    return OptionsValues{int(*c), int(*t), header, lineNumbers, autoStart};
}

OptionsValues optionsOf(const ListingSettings& s) {
    return {s.columns, s.tabs, s.header, s.lineNumbers, s.autoStart};
}

void applyOptions(ListingSettings& s, const OptionsValues& v) {
    s.columns = v.columns;
    s.tabs = v.tabs;
    s.header = v.header;
    s.lineNumbers = v.lineNumbers;
    s.autoStart = v.autoStart;
}

bool storeOptions(platform::Profile& profile, const ListingSettings& s) {
    // Each later write still runs after a failure because the call stands to the left of && ok.
    bool ok = writeIntSetting(profile, IDS_COLUMNS, s.columns);
    ok = writeIntSetting(profile, IDS_LINE_NUMBERS, s.lineNumbers ? 1 : 0) && ok;
    ok = writeIntSetting(profile, IDS_TABS, s.tabs) && ok;
    ok = writeIntSetting(profile, IDS_HEADER, s.header ? 1 : 0) && ok;
    ok = writeIntSetting(profile, IDS_AUTO_START, s.autoStart ? 1 : 0) && ok;
    return ok;
}

std::optional<std::string> readDialogEncoding(std::string_view text) {
    std::string encoding = normalEncoding(text);
    if (!encodingUsable(encoding)) return std::nullopt;
    return encoding;
}

std::string dialogEncodingText(std::string_view encoding) {
    return encoding.empty() ? std::string(kEncodingAscii) : std::string(encoding);
}

TextHandling textHandlingOf(const ListingSettings& s) {
    return {s.encoding, s.wrap, s.formFeed, s.highlight};
}

void applyTextHandling(ListingSettings& s, const TextHandling& v) {
    s.encoding = v.encoding;
    s.wrap = v.wrap;
    s.formFeed = v.formFeed;
    s.highlight = v.highlight;
}

bool storeTextHandling(platform::Profile& profile, const TextHandling& before,
                       const TextHandling& after) {
    bool ok = true;
    // Only fields that differ are written, and an empty encoding is stored as the ASCII name; the
    // Highlight key is handled the same way as the others.
    if (after.encoding != before.encoding)
        ok = writeStringSetting(profile, IDS_ENCODING, dialogEncodingText(after.encoding));
    if (after.wrap != before.wrap)
        ok = writeIntSetting(profile, IDS_WRAP, after.wrap ? 1 : 0) && ok;
    if (after.formFeed != before.formFeed)
        ok = writeIntSetting(profile, IDS_FORM_FEED, after.formFeed ? 1 : 0) && ok;
    if (after.highlight != before.highlight)
        ok = writeIntSetting(profile, IDS_HIGHLIGHT, after.highlight ? 1 : 0) && ok;
    return ok;
}
