#include "listing/format_line.h"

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
    for (auto at = text.begin(); at != text.end() && count < limit; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c >= 0x20 && c <= 0x7E) {
            output[count++] = char(c);
        } else if (c == '\t') {
            do {
                output[count++] = ' ';
            } while ((count - textStart) % tabs != 0 && count < limit);
        }
    }
    return count;
}
