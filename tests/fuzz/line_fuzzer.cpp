// The line reader and the line formatter on arbitrary file contents: every line read fits its
// buffer, the lines together are the file in text mode, and every formatted line is printable
// ASCII that fits its buffer and keeps the line's printable characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "listing/format_line.h"
#include "platform/system/text_file.h"

namespace {

std::string printable(const char* text, bool keepSpaces) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p > 0x20 && *p < 0x7F)
            out += *p;
        else if (*p == ' ' && keepSpaces)
            out += ' ';
    return out;
}

std::string withoutSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Formats `line` into a buffer of exactly `size` bytes and checks what every result must be.
std::string format(const char* line, int size, int number, const ListingSettings& settings) {
    std::vector<char> out(size_t(size), '\x55');
    const int count = formatLine(line, out.data(), size, number, settings);
    FUZZ_CHECK(count >= 0 && count <= size - 1);
    for (int i = 0; i < count; ++i) FUZZ_CHECK(out[size_t(i)] >= 0x20 && out[size_t(i)] <= 0x7E);
    for (int i = count; i < size; ++i) FUZZ_CHECK(out[size_t(i)] == '\0');
    return std::string(out.data(), size_t(count));
}

void checkFormatting(const char* line, FuzzedDataProvider& in) {
    ListingSettings settings;
    settings.tabs = in.ConsumeIntegral<int>();
    settings.lineNumbers = false;
    const int size = in.ConsumeIntegralInRange(1, 300);
    const int number = in.ConsumeIntegral<int>();
    const std::string plain = format(line, size, number, settings);
    settings.lineNumbers = true;
    const std::string numbered = format(line, size, number, settings);

    // Untruncated, the text keeps every printable character of the line, in order, and tabs
    // add nothing but spaces.
    if (int(plain.size()) < size - 1) {
        if (!std::strchr(line, '\t')) FUZZ_CHECK(plain == printable(line, true));
        FUZZ_CHECK(withoutSpaces(plain) == printable(line, false));
    }
    // The number comes first as "<blanks><digits>: ", and tab stops count from after it.
    const size_t colon = numbered.find(": ");
    if (int(numbered.size()) < size - 1) {
        FUZZ_CHECK(colon != std::string::npos);
        FUZZ_CHECK(std::to_string(number) ==
                   numbered.substr(numbered.find_first_not_of(' '),
                                   colon - numbered.find_first_not_of(' ')));
        if (int(plain.size()) < size - 1) FUZZ_CHECK(numbered.substr(colon + 2) == plain);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const size_t limit = in.ConsumeIntegralInRange<size_t>(2, 300);
    const size_t settingsBytes = std::min<size_t>(in.remaining_bytes(), 12);
    std::vector<uint8_t> settingsData = in.ConsumeBytes<uint8_t>(settingsBytes);
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    platform::TextFile file(listedFile(bytes));
    FUZZ_CHECK(file.size() == bytes.size());

    const bool hasNul = bytes.find('\0') != std::string::npos;
    std::string joined;
    std::vector<char> buffer(limit);  // exactly `limit` bytes: a longer write is an overflow
    size_t lines = 0;
    for (;;) {
        std::fill(buffer.begin(), buffer.end(), '\x55');
        if (!file.readLine(buffer.data(), limit)) break;
        FUZZ_CHECK(++lines <= bytes.size());
        const char* nul = static_cast<const char*>(std::memchr(buffer.data(), 0, limit));
        FUZZ_CHECK(nul != nullptr);
        FUZZ_CHECK(file.position() <= file.size());
        if (!hasNul) {
            // A line ends at a line feed, when the buffer is full, or at the end of the file.
            const size_t length = size_t(nul - buffer.data());
            FUZZ_CHECK(length > 0);
            joined.append(buffer.data(), length);
            if (buffer[length - 1] != '\n' && length < limit - 1)
                FUZZ_CHECK(joined.size() == textMode(bytes).size());
        }
        FuzzedDataProvider settings(settingsData.data(), settingsData.size());
        checkFormatting(buffer.data(), settings);
    }
    if (!hasNul) FUZZ_CHECK(joined == textMode(bytes));
    // No byte ends the file: reading stops at its end and nowhere before.
    FUZZ_CHECK(file.position() == bytes.size());
    return 0;
}
