// The stamp formatter on arbitrary formats and times: the result always fits and is cut, never
// overrun, and for the conversions it shares with the C library's strftime in the C locale it
// gives the same text.
#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "listing/time_stamp.h"
#include "platform/system/clock.h"

namespace {

// True when every conversion of `format` is one that strftime gives the same way.
bool sharedWithStrftime(const std::string& format) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 == format.size() || !std::strchr("aAbBdHIjmMpSUwWxXy%", format[i + 1]) ||
            format[i + 1] == '\0')
            return false;
        ++i;
    }
    return true;
}

// True when `text` is well-formed UTF-8.
bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80                    ? 1
                              : lead >= 0xC2 && lead <= 0xDF ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                             : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::string stamp(const std::string& format, size_t size, const std::tm& time) {
    std::vector<char> out(size, '\x55');  // exactly `size` bytes: a longer write is an overflow
    const int n = formatStamp(out.data(), size, format.c_str(), time);
    FUZZ_CHECK(n >= 0 && size_t(n) < size);
    FUZZ_CHECK(out[size_t(n)] == '\0' && std::strlen(out.data()) == size_t(n));
    return std::string(out.data(), size_t(n));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const size_t limit = in.ConsumeIntegralInRange<size_t>(1, 200);
    const bool fromClock = in.ConsumeBool();
    std::tm time{};
    if (fromClock) {
        // A file's modification time, as the file system can hold it.
        auto local = platform::toLocalTime(in.ConsumeIntegral<std::time_t>());
        if (!local) return 0;
        time = *local;
    } else {
        time.tm_sec = in.ConsumeIntegral<int>();
        time.tm_min = in.ConsumeIntegral<int>();
        time.tm_hour = in.ConsumeIntegral<int>();
        time.tm_mday = in.ConsumeIntegral<int>();
        time.tm_mon = in.ConsumeIntegral<int>();
        time.tm_year = in.ConsumeIntegral<int>();
        time.tm_wday = in.ConsumeIntegral<int>();
        time.tm_yday = in.ConsumeIntegral<int>();
        time.tm_zone = in.ConsumeBool() ? "XST" : nullptr;
    }
    std::string format = in.ConsumeRemainingBytesAsString().c_str();
    if (format.size() > 256) format.resize(256);

    // Cut at any size, the stamp is the start of the whole stamp, short of it only by a
    // character that did not fit whole, and never split inside a character.
    const std::string whole = stamp(format, 8192, time);
    const std::string cut = stamp(format, limit, time);
    FUZZ_CHECK(cut == whole.substr(0, cut.size()));
    FUZZ_CHECK(cut.size() <= limit - 1);
    FUZZ_CHECK(cut.size() == std::min(whole.size(), limit - 1) || cut.size() + 4 > limit - 1);
    if (validUtf8(whole)) FUZZ_CHECK(validUtf8(cut));
    if (format.find('%') == std::string::npos) FUZZ_CHECK(whole == format);

    if (fromClock && time.tm_year >= 0 && time.tm_year <= 8099 && sharedWithStrftime(format)) {
        std::vector<char> expected(8192);
        size_t n = std::strftime(expected.data(), expected.size(), format.c_str(), &time);
        if (n > 0 || format.empty()) FUZZ_CHECK(whole == std::string(expected.data(), n));
    }
    return 0;
}
