#include "listing/time_stamp.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// The length in bytes of the UTF-8 character that starts with byte `lead`, as far as
// `text` (`n` bytes) holds its continuation bytes; 1 for a byte that starts none.
std::size_t characterLength(const char* text, std::size_t n) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t i = 1;
    while (i < length && i < n && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Appends to a fixed buffer, cutting what does not fit between two characters: once a
// character does not fit whole, nothing more is added.
class Output {
  public:
    Output(char* out, std::size_t size) : m_out(out), m_limit(size ? size - 1 : 0) {}

    void put(const char* text, std::size_t n) {
        for (std::size_t i = 0; i < n && !m_full;) {
            const std::size_t length = characterLength(text + i, n - i);
            if (m_len + length > m_limit) {
                m_full = true;
                break;
            }
            for (std::size_t k = 0; k < length; ++k) m_out[m_len++] = text[i + k];
            i += length;
        }
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void number(long long value, int digits) {
        char buf[24];
        int n = std::snprintf(buf, sizeof buf, "%0*lld", digits, value);
        put(buf, std::size_t(n));
    }
    std::size_t length() const { return m_len; }

  private:
    char* m_out;
    std::size_t m_limit;
    std::size_t m_len = 0;
    bool m_full = false;
};

int weekday(const std::tm& t) {
    return t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
}

int month(const std::tm& t) {
    return t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
}

// The year, in a type wide enough for any tm_year.
long long year(const std::tm& t) {
    return t.tm_year + 1900LL;
}

long long yearOfCentury(const std::tm& t) {
    return (year(t) % 100 + 100) % 100;
}

void convert(Output& o, char c, const std::tm& t) {
    switch (c) {
        case 'a':
            o.put(kDays[weekday(t)], 3);
            break;
        case 'A':
            o.put(kDays[weekday(t)]);
            break;
        case 'b':
            o.put(kMonths[month(t)], 3);
            break;
        case 'B':
            o.put(kMonths[month(t)]);
            break;
        case 'c':
            convert(o, 'x', t);
            o.put(" ");
            convert(o, 'X', t);
            break;
        case 'd':
            o.number(t.tm_mday, 2);
            break;
        case 'H':
            o.number(t.tm_hour, 2);
            break;
        case 'I':
            o.number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2);
            break;
        case 'j':
            o.number(t.tm_yday + 1LL, 3);
            break;
        case 'm':
            o.number(t.tm_mon + 1LL, 2);
            break;
        case 'M':
            o.number(t.tm_min, 2);
            break;
        case 'p':
            o.put(t.tm_hour < 12 ? "AM" : "PM");
            break;
        case 'S':
            o.number(t.tm_sec, 2);
            break;
        case 'U':
            o.number((t.tm_yday + 7LL - weekday(t)) / 7, 2);
            break;
        case 'w':
            o.number(weekday(t), 1);
            break;
        case 'W':
            o.number((t.tm_yday + 7LL - (weekday(t) + 6) % 7) / 7, 2);
            break;
        case 'x':
            o.number(t.tm_mon + 1LL, 2);
            o.put("/");
            o.number(t.tm_mday, 2);
            o.put("/");
            o.number(yearOfCentury(t), 2);
            break;
        case 'X':
            o.number(t.tm_hour, 2);
            o.put(":");
            o.number(t.tm_min, 2);
            o.put(":");
            o.number(t.tm_sec, 2);
            break;
        case 'y':
            o.number(yearOfCentury(t), 2);
            break;
        case 'Y':
            o.number(year(t), 4);
            break;
        case 'z':
            o.put(t.tm_zone ? t.tm_zone : "");
            break;
        case '%':
            o.put("%");
            break;
        default:
            break;  // an unknown conversion gives nothing
    }
}

}  // namespace

int FormatStamp(char* out, std::size_t size, const char* format, const std::tm& time) {
    if (size == 0) return 0;
    Output o(out, size);
    const char* const end = format + std::strlen(format);
    for (const char* p = format; *p;) {
        const std::size_t length = characterLength(p, std::size_t(end - p));
        if (*p != '%') {
            o.put(p, length);
            p += length;
            continue;
        }
        if (!p[1]) break;  // a lone percent sign at the end gives nothing
        // The conversion is the whole character after the sign: an unknown one, even of
        // several bytes, gives nothing.
        const std::size_t next = characterLength(p + 1, std::size_t(end - p - 1));
        if (next == 1) convert(o, p[1], time);
        p += 1 + next;
    }
    out[o.length()] = '\0';
    return int(o.length());
}
