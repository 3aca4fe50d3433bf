#include "dialogs/options_values.h"

#include <cstdint>

#include "resources/reamwise/string_table.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string DialogNumberText(int value) {
    return std::to_string(static_cast<std::uint16_t>(value));
}

std::optional<unsigned> ReadDialogNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
        if (value > 65535) return std::nullopt;
    }
    return value;
}

std::optional<OptionsValues> ValidateOptions(std::string_view columns, std::string_view tabs,
                                             bool header, bool lineNumbers, bool autoStart) {
    const auto c = ReadDialogNumber(columns);
    const auto t = ReadDialogNumber(tabs);
    auto usable = [](const std::optional<unsigned>& n) {
        return n && *n >= 1 && *n <= unsigned(kMaxOptionNumber);
    };
    if (!usable(c) || !usable(t)) return std::nullopt;
    return OptionsValues{int(*c), int(*t), header, lineNumbers, autoStart};
}

OptionsValues OptionsOf(const ListingSettings& s) {
    return {s.m_nColumns, s.m_nTabs, s.m_bHeader != 0, s.m_bLineNumbers != 0, s.m_bAutoStart != 0};
}

void ApplyOptions(ListingSettings& s, const OptionsValues& v) {
    s.m_nColumns = v.columns;
    s.m_nTabs = v.tabs;
    s.m_bHeader = v.header ? 1 : 0;
    s.m_bLineNumbers = v.lineNumbers ? 1 : 0;
    s.m_bAutoStart = v.autoStart ? 1 : 0;
}

bool StoreOptions(platform::Profile& profile, const ListingSettings& s) {
    bool ok = WriteIntSetting(profile, IDS_COLUMNS, s.m_nColumns);
    ok = WriteIntSetting(profile, IDS_LINE_NUMBERS, s.m_bLineNumbers) && ok;
    ok = WriteIntSetting(profile, IDS_TABS, s.m_nTabs) && ok;
    ok = WriteIntSetting(profile, IDS_HEADER, s.m_bHeader) && ok;
    ok = WriteIntSetting(profile, IDS_AUTO_START, s.m_bAutoStart) && ok;
    return ok;
}
