#include "listing/time_stamp.h"

#include <cstdio>
#include <cstring>
#include <string_view>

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
// character does not fit whole, nothing more is added. Characters are told apart in what is
// written, not in each piece handed over, so a character whose bytes come in two pieces (a
// lead byte of the format, then the rest after a conversion that gave nothing) is cut whole
// too.
class Output {
  public:
    Output(char* out, std::size_t size) : m_out(out), m_limit(size ? size - 1 : 0) {}

    void put(const char* text, std::size_t n) {
        for (std::size_t i = 0; i < n && !m_full; ++i) {
            if (m_len == m_limit) {
                m_full = true;
                dropUnfinishedCharacter();
                break;
            }
            m_out[m_len++] = text[i];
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
    // Takes back the last character written when its lead byte wants more bytes than follow.
    void dropUnfinishedCharacter() {
        std::size_t start = m_len;  // back over at most three continuation bytes
        while (start > 0 && m_len - start < 3 &&
               (static_cast<unsigned char>(m_out[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start == 0) return;
        const auto lead = static_cast<unsigned char>(m_out[start - 1]);
        if (lead < 0xC0) return;  // ASCII, or a continuation byte with no lead
        const std::size_t wanted = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (m_len - (start - 1) < wanted) m_len = start - 1;
    }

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

// A conversion that prints a number, zero-padded to at least `digits` digits.
struct NumberConversion {
    char conversion;
    int digits;
    long long (*value)(const std::tm&);
};

constexpr NumberConversion kNumbers[] = {
    {'d', 2, [](const std::tm& t) -> long long { return t.tm_mday; }},
    {'H', 2, [](const std::tm& t) -> long long { return t.tm_hour; }},
    {'I', 2,
     [](const std::tm& t) -> long long { return t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12; }},
    {'j', 3, [](const std::tm& t) { return t.tm_yday + 1LL; }},
    {'m', 2, [](const std::tm& t) { return t.tm_mon + 1LL; }},
    {'M', 2, [](const std::tm& t) -> long long { return t.tm_min; }},
    {'S', 2, [](const std::tm& t) -> long long { return t.tm_sec; }},
    // Week of the year, weeks starting on Sunday (U) or Monday (W); days before the first
    // such day are in week 0.
    {'U', 2, [](const std::tm& t) { return (t.tm_yday + 7LL - weekday(t)) / 7; }},
    {'w', 1, [](const std::tm& t) -> long long { return weekday(t); }},
    {'W', 2, [](const std::tm& t) { return (t.tm_yday + 7LL - (weekday(t) + 6) % 7) / 7; }},
    {'y', 2, yearOfCentury},
    {'Y', 4, year},
};

void convertFormat(Output& o, const char* format, const std::tm& t);

// Appends conversion `c` (the letter after a percent sign) of `t`; an unknown one gives
// nothing.
void convert(Output& o, char c, const std::tm& t) {
    for (const NumberConversion& n : kNumbers) {
        if (n.conversion == c) {
            o.number(n.value(t), n.digits);
            return;
        }
    }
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
        case 'p':
            o.put(t.tm_hour < 12 ? "AM" : "PM");
            break;
        case 'z':
            o.put(t.tm_zone ? t.tm_zone : "");
            break;
        case '%':
            o.put("%");
            break;
        case 'c':
            convertFormat(o, "%x %X", t);
            break;
        case 'x':
            convertFormat(o, "%m/%d/%y", t);
            break;
        case 'X':
            convertFormat(o, "%H:%M:%S", t);
            break;
    }
}

// Appends `format` with its conversions replaced. Text is copied a whole UTF-8 character at a
// time; the conversion is the whole character after the sign, so an unknown one, even of
// several bytes, gives nothing, and so does a lone percent sign at the end.
void convertFormat(Output& o, const char* format, const std::tm& t) {
    const char* const end = format + std::strlen(format);
    for (const char* p = format; *p;) {
        const std::size_t length = characterLength(p, std::size_t(end - p));
        if (*p != '%') {
            o.put(p, length);
            p += length;
            continue;
        }
        if (!p[1]) break;
        const std::size_t next = characterLength(p + 1, std::size_t(end - p - 1));
        if (next == 1) convert(o, p[1], t);
        p += 1 + next;
    }
}

}  // namespace

int formatStamp(char* out, std::size_t size, const char* format, const std::tm& time) {
    if (size == 0) return 0;
    Output o(out, size);
    convertFormat(o, format, time);
    out[o.length()] = '\0';
    return int(o.length());
}

std::string timeFormatProblem(const std::string& format) {
    static constexpr std::string_view kKnown = "aAbBcdHIjmMpSUwWxXyYz%";
    for (std::size_t i = 0; i < format.size();) {
        const std::size_t length = characterLength(format.data() + i, format.size() - i);
        if (format[i] != '%') {
            i += length;
            continue;
        }
        if (i + 1 == format.size()) return "ends with a lone %";
        const std::size_t next = characterLength(format.data() + i + 1, format.size() - i - 1);
        if (next != 1 || kKnown.find(format[i + 1]) == std::string_view::npos)
            return "%" + format.substr(i + 1, next) + " is not a conversion this program knows";
        i += 1 + next;
    }
    // Any date will do: every known conversion gives text for all of them.
    std::tm sample{};
    sample.tm_year = 126;
    sample.tm_mday = 1;
    sample.tm_zone = "UTC";
    char stamp[kMaxStampLength + 1];
    const int n = formatStamp(stamp, sizeof stamp, format.c_str(), sample);
    if (std::string_view(stamp, std::size_t(n)).find_first_not_of(" \t") == std::string_view::npos)
        return "gives an empty date";
    return {};
}
