#include "listing/format_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int formatLine(const char* text, char* output, int size, int lineNumber,
               const ListingSettings& settings) {
    if (size <= 0) return 0;
    std::memset(output, 0, size_t(size));
    const int limit = size - 1;
    int count = 0;
    if (settings.lineNumbers) {
        char prefix[24];
        int n = std::snprintf(prefix, sizeof prefix, "%4d: ", lineNumber);
        count = n < limit ? n : limit;
        std::memcpy(output, prefix, size_t(count));
    }
    const int textStart = count;
    const long long tabs = settings.tabs == 0 ? 1 : std::llabs(settings.tabs);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && count < limit;
         ++p) {
        if (*p >= 0x20 && *p <= 0x7E) {
            output[count++] = char(*p);
        } else if (*p == '\t') {
            do {
                output[count++] = ' ';
            } while ((count - textStart) % tabs != 0 && count < limit);
        }
    }
    return count;
}
