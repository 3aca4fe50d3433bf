#include "platform/text/text_decoder.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace platform {

namespace {

constexpr std::size_t kOutputUnits = 4096;

// Whether `encoding` is one of the stateful encodings whose bytes are ASCII's, so that a line
// feed byte is always a line feed and ends every sequence: UTF-7 and the ISO-2022 and HZ
// families, by any of their names.
bool statefulByLines(const std::string& encoding) {
    std::string name;
    for (const char c : encoding)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += char(std::tolower(static_cast<unsigned char>(c)));
    return name.find("utf7") != std::string::npos || name.find("2022") != std::string::npos ||
           name.rfind("hz", 0) == 0;
}

}  // namespace

TextDecoder::TextDecoder(const std::string& encoding) : m_byLines(statefulByLines(encoding)) {
    const iconv_t cd = iconv_open("UTF-32LE", encoding.c_str());
    if (cd == iconv_t(-1)) throw std::invalid_argument("no encoding called " + encoding);
    m_cd = cd;
}

TextDecoder::~TextDecoder() {
    iconv_close(iconv_t(m_cd));
}

void TextDecoder::put(std::u32string& out, char32_t c) {
    // A mark at the start says how the file is encoded; it is no character of the text.
    if (!m_started) {
        m_started = true;
        if (c == 0xFEFF) return;
    }
    out += c;
}

void TextDecoder::decode(const char* data, std::size_t size, std::u32string& out) {
    m_in.append(data, size);
    if (!m_byLines) {
        convert(out, m_in.size());
        return;
    }
    const std::size_t lineEnd = m_in.rfind('\n');
    if (lineEnd != std::string::npos)
        convert(out, lineEnd + 1);
    else if (m_in.size() > kLongestHeld)
        convert(out, m_in.size());
}

void TextDecoder::convert(std::u32string& out, std::size_t size) {
    char* in = m_in.data();
    std::size_t inLeft = size;
    unsigned char units[kOutputUnits * 4];
    while (inLeft > 0) {
        char* to = reinterpret_cast<char*>(units);
        std::size_t toLeft = sizeof units;
        const std::size_t result = iconv(iconv_t(m_cd), &in, &inLeft, &to, &toLeft);
        const int error = result == std::size_t(-1) ? errno : 0;
        const std::size_t made = (sizeof units - toLeft) / 4;
        for (std::size_t i = 0; i < made; ++i) {
            const unsigned char* u = units + 4 * i;
            put(out,
                char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24);
        }
        if (error == 0 || error == E2BIG) continue;
        if (error == EINVAL) break;  // an unfinished sequence: it waits for more bytes
        // Any other failure (EILSEQ) is a byte that begins no valid sequence: it is replaced
        // and the reading goes on after it.
        ++m_replacements;
        put(out, kReplacement);
        ++in;
        --inLeft;
    }
    m_in.erase(0, size - inLeft);
}

void TextDecoder::finish(std::u32string& out) {
    convert(out, m_in.size());
    if (!m_in.empty()) {
        ++m_replacements;
        put(out, kReplacement);
        m_in.clear();
    }
    iconv(iconv_t(m_cd), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
}

}  // namespace platform
