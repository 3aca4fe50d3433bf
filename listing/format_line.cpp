#include "listing/format_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

std::size_t lineNumberField(char* out, int number) {
    char digits[12];
    std::size_t n = 0;
    unsigned value = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do digits[n++] = char('0' + value % 10);
    while ((value /= 10) != 0);
    if (number < 0) digits[n++] = '-';
    std::size_t length = 0;
    for (std::size_t pad = n; pad < 4; ++pad) out[length++] = ' ';
    while (n > 0) out[length++] = digits[--n];
    out[length++] = ':';
    out[length++] = ' ';
    return length;
}

namespace {

// Whether all eight bytes of `word` are printable ASCII (0x20 to 0x7E). Below the first byte
// that is not, nothing borrows or carries, so that byte shows in its own high bit: a byte of
// 0x80 or more as it is, one below 0x20 once 0x20 is taken away, 0x7F once 1 is added.
bool allPrintable(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    return ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kHigh) == 0;
}

}  // namespace

int formatLine(std::string_view text, char* output, int size, int lineNumber,
               const ListingSettings& settings) {
    if (size <= 0) return 0;
    std::memset(output, 0, size_t(size));
    const int limit = size - 1;
    int count = 0;
    if (settings.lineNumbers) {
        char prefix[16];
        const int n = int(lineNumberField(prefix, lineNumber));
        count = n < limit ? n : limit;
        std::memcpy(output, prefix, size_t(count));
    }
    const int textStart = count;
    const long long tabs = settings.tabs == 0 ? 1 : std::llabs(settings.tabs);
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && count < limit) {
        // A run of printable characters is copied at once.
        const char* run = at;
        const char* const runEnd = at + std::min<std::ptrdiff_t>(end - at, limit - count);
        for (std::uint64_t word; runEnd - run >= 8; run += 8) {
            std::memcpy(&word, run, 8);
            if (!allPrintable(word)) break;
        }
        while (run != runEnd && static_cast<unsigned char>(*run) - 0x20u < 0x5Fu) ++run;
        std::memcpy(output + count, at, size_t(run - at));
        count += int(run - at);
        at = run;
        if (at == end || count >= limit) break;
        if (*at++ == '\t') {
            // Spaces to the next tab stop, counted from after the number, as far as the room.
            const long long stop = tabs - (count - textStart) % tabs;
            const int spaces = int(std::min<long long>(stop, limit - count));
            std::memset(output + count, ' ', size_t(spaces));
            count += spaces;
        }
    }
    return count;
}
