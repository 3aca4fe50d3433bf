#include "platform/text/encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

namespace platform {

namespace {

// `name` in lower case with its dashes and underscores left out: "UTF_8" and "utf8" alike.
std::string folded(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '-' && c != '_') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The length of the byte-order mark `start` begins with, and the encoding it marks.
std::string_view markedEncoding(std::string_view start) {
    // The four-byte marks first: FF FE 00 00 also begins like the UTF-16LE mark.
    if (start.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) return "UTF-32LE";
    if (start.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) return "UTF-32BE";
    if (start.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8";
    if (start.substr(0, 2) == "\xFF\xFE") return "UTF-16LE";
    if (start.substr(0, 2) == "\xFE\xFF") return "UTF-16BE";
    return {};
}

// True when `bytes` are well-formed UTF-8; a sequence cut off by the end counts as well-formed
// unless `whole`.
bool validUtf8(std::string_view bytes, bool whole) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const std::uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int need = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        ++p;
        for (int i = 0; i < need; ++i, ++p) {
            if (p == end) return !whole;
            if (*p < low || *p > high) return false;
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

// The encoding uchardet finds in `bytes`, or nothing when it finds none iconv knows.
std::string uchardetGuess(std::string_view bytes) {
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector) return {};
    if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    if (name == nullptr || *name == '\0' || !encodingKnown(name)) return {};
    return name;
}

}  // namespace

bool isUtf8Name(std::string_view name) {
    return folded(name) == "utf8";
}

bool isWideEncoding(std::string_view name) {
    const std::string f = folded(name);
    for (std::string_view family : {"utf16", "utf32", "ucs2", "ucs4", "unicode"})
        if (f.rfind(family, 0) == 0) return true;
    return false;
}

bool encodingKnown(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return false;
    const std::string n(name);
    const iconv_t cd = iconv_open("UTF-32LE", n.c_str());
    if (cd == iconv_t(-1)) return false;
    iconv_close(cd);
    return true;
}

std::string localeEncoding() {
    const char* name = nl_langinfo(CODESET);
    return name != nullptr && *name != '\0' ? name : "ANSI_X3.4-1968";
}

DetectedEncoding detectEncoding(std::string_view start, bool whole) {
    constexpr std::size_t kLooked = 64 * 1024;
    if (start.size() > kLooked) {
        start = start.substr(0, kLooked);
        whole = false;
    }
    if (std::string_view marked = markedEncoding(start); !marked.empty())
        return {std::string(marked), false};
    if (validUtf8(start, whole)) return {"UTF-8", false};
    if (std::string guess = uchardetGuess(start); !guess.empty()) return {guess, true};
    const std::string locale = localeEncoding();
    return {encodingKnown(locale) ? locale : std::string("UTF-8"), true};
}

}  // namespace platform
