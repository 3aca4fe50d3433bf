// A stored window position: any text parses without harm into four 16-bit fields or not at
// all, and a parsed position written out again reads back the same where it can be read.
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "layout/window_position.h"

namespace {

bool fits16(int value) {
    return value >= -32768 && value <= 32767;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rect = layout::parsePosition(text);
    if (!rect) return 0;
    FUZZ_CHECK(fits16(rect->left) && fits16(rect->top) && fits16(rect->width) &&
               fits16(rect->height));
    // Only the first kPositionBufferLength characters count.
    if (text.size() > size_t(layout::kPositionBufferLength))
        FUZZ_CHECK(layout::parsePosition(text.substr(0, layout::kPositionBufferLength)) == rect);

    // A minus sign never parses, so a negative field makes the written form unreadable; every
    // other position reads back as it was.
    const std::string stored = layout::formatPosition(*rect);
    const bool negative = rect->left < 0 || rect->top < 0 || rect->width < 0 || rect->height < 0;
    const auto again = layout::parsePosition(stored);
    if (negative) {
        FUZZ_CHECK(!again);
    } else {
        FUZZ_CHECK(again == rect);
        FUZZ_CHECK(layout::formatPosition(*again) == stored);
    }
    return 0;
}
