// INI text: any file reads without harm, and a write to any file sets the one value so that
// it reads back while every other line stays as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/system/profile.h"

namespace {

// The lines of `text` without their terminators: a line feed and the carriage returns before
// it. (A write may end an unterminated last line with the file's own line ending.)
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(pos, end - pos);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

// True when `line`, alone in its section, holds `key` with `value`.
bool holds(std::string_view line, const std::string& section, const std::string& key,
           const std::string& value) {
    std::string got;
    return platform::findIniValue("[" + section + "]\n" + std::string(line), section, key, got) &&
           got == value;
}

bool isHeaderOf(std::string_view line, const std::string& section) {
    return line == "[" + section + "]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(48);
    const int number = in.ConsumeIntegral<int>();
    const std::string text = in.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(platform::parseProfileInt(std::to_string(number)) == number);
    (void)platform::parseProfileInt(value);

    std::string before;
    const bool existed = platform::findIniValue(text, section, key, before);
    if (!platform::storableIniEntry(section, key, value)) return 0;

    const std::string out = platform::setIniValue(text, section, key, value);
    std::string after;
    FUZZ_CHECK(platform::findIniValue(out, section, key, after));
    FUZZ_CHECK(after == value);
    FUZZ_CHECK(platform::setIniValue(out, section, key, value) == out);

    // Every other line of the file is kept, in order: the key's line is replaced where it
    // was, or one line is added to its section, or the section is added at the end.
    if (out == text) {  // only when the key already held the value, as written
        FUZZ_CHECK(existed && before == value);
        return 0;
    }
    const auto old = linesOf(text);
    const auto now = linesOf(out);
    size_t i = 0;
    while (i < old.size() && i < now.size() && old[i] == now[i]) ++i;
    if (existed) {
        FUZZ_CHECK(now.size() == old.size() && i < now.size());
        FUZZ_CHECK(holds(now[i], section, key, value));
        FUZZ_CHECK(std::equal(old.begin() + long(i) + 1, old.end(), now.begin() + long(i) + 1));
    } else if (now.size() == old.size() + 1) {
        FUZZ_CHECK(holds(now[i], section, key, value));
        FUZZ_CHECK(std::equal(old.begin() + long(i), old.end(), now.begin() + long(i) + 1));
    } else {
        FUZZ_CHECK(now.size() == old.size() + 2 && i == old.size());
        FUZZ_CHECK(isHeaderOf(now[i], section));
        FUZZ_CHECK(holds(now[i + 1], section, key, value));
    }
    return 0;
}
