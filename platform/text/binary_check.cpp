#include "platform/text/binary_check.h"

#include <magic.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <string>

namespace platform {

namespace {

constexpr std::size_t kLooked = 64 * 1024;
// NUL bytes in a row that text never holds but the numbers and padding of binary formats do.
constexpr std::size_t kNulRun = 4;

bool hasMark(std::string_view start) {
    return start.substr(0, 3) == "\xEF\xBB\xBF" || start.substr(0, 2) == "\xFF\xFE" ||
           start.substr(0, 2) == "\xFE\xFF" ||
           start.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4);
}

// What libmagic calls `start` ("application/x-pie-executable; charset=binary"), empty when
// its database cannot be loaded. One handle serves the program, one caller at a time: a
// handle is not safe to share between threads.
std::string magicType(std::string_view start) {
    static std::mutex lock;
    static magic_t cookie = nullptr;
    static bool tried = false;
    const std::lock_guard<std::mutex> guard(lock);
    if (!tried) {
        tried = true;
        cookie = magic_open(MAGIC_MIME_TYPE | MAGIC_MIME_ENCODING | MAGIC_ERROR);
        if (cookie != nullptr && magic_load(cookie, nullptr) != 0) {
            magic_close(cookie);
            cookie = nullptr;
        }
    }
    if (cookie == nullptr) return {};
    const char* type = magic_buffer(cookie, start.data(), start.size());
    return type != nullptr ? type : "";
}

// Whether `start` holds a byte that libmagic's character-set test takes for one text never
// holds: NUL to ACK, SO to SUB, FS to US and DEL. Without one, every byte is text to it (ASCII,
// a C1 control or a Latin-1 letter at worst), so it finds a text character set and never calls
// the bytes binary: the database need not be loaded, nor its patterns run over the block.
bool hasByteMagicCallsBinary(std::string_view start) {
    return std::any_of(start.begin(), start.end(), [](char byte) {
        const auto c = static_cast<unsigned char>(byte);
        return c <= 0x06 || (c >= 0x0E && c <= 0x1F && c != 0x1B) || c == 0x7F;
    });
}

// True when libmagic names a binary format: a type of its own with a binary character set.
// Bytes it cannot name ("application/octet-stream") and empty files are left to the NUL test.
bool knownBinaryFormat(std::string_view start) {
    if (!hasByteMagicCallsBinary(start)) return false;
    const std::string type = magicType(start);
    if (type.find("charset=binary") == std::string::npos) return false;
    return type.rfind("application/octet-stream", 0) != 0 &&
           type.find("x-empty") == std::string::npos;
}

// A control byte that text does not hold: C0 other than the white space, backspace and escape,
// and DEL.
bool foreignControl(unsigned char c) {
    if (c == 0x7F) return true;
    if (c >= 0x20) return false;
    return !(c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\b' ||
             c == 0x1B);
}

// Whether `start` holds NUL or a control byte text does not hold: without one it is text, and
// libmagic, which calls bytes binary only for some of these, need not look. Every byte is
// looked up, the lookups of eight at a time joined before a branch.
bool hasForeignByte(std::string_view start) {
    static const auto foreign = [] {
        std::array<unsigned char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = foreignControl(static_cast<unsigned char>(c));
        return table;
    }();
    const auto* bytes = reinterpret_cast<const unsigned char*>(start.data());
    std::size_t i = 0;
    for (; i + 8 <= start.size(); i += 8) {
        if (foreign[bytes[i]] | foreign[bytes[i + 1]] | foreign[bytes[i + 2]] |
            foreign[bytes[i + 3]] | foreign[bytes[i + 4]] | foreign[bytes[i + 5]] |
            foreign[bytes[i + 6]] | foreign[bytes[i + 7]])
            return true;
    }
    for (; i < start.size(); ++i)
        if (foreign[bytes[i]]) return true;
    return false;
}

}  // namespace

ContentKind classifyContent(std::string_view start, bool wideEncoding) {
    if (start.size() > kLooked) start = start.substr(0, kLooked);
    if (start.empty() || hasMark(start) || !hasForeignByte(start)) return ContentKind::Text;
    if (knownBinaryFormat(start)) return ContentKind::Binary;
    if (wideEncoding) return ContentKind::Text;

    std::size_t nuls[2] = {0, 0};  // at even and at odd places
    std::size_t run = 0, longestRun = 0, controls = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(start[i]);
        if (c == 0) {
            ++nuls[i % 2];
            longestRun = std::max(longestRun, ++run);
        } else {
            run = 0;
        }
        controls += foreignControl(c);
    }
    const std::size_t allNuls = nuls[0] + nuls[1];
    // UTF-16 text of a script in the first 256 characters: one byte of each unit is NUL.
    if (allNuls * 4 >= start.size() && allNuls >= 2 && longestRun < kNulRun &&
        (nuls[0] * 10 <= allNuls || nuls[1] * 10 <= allNuls))
        return ContentKind::WideWithoutMark;
    if (longestRun >= kNulRun || (controls * 4 >= start.size() && controls >= 2))
        return ContentKind::Binary;
    return ContentKind::Text;
}

}  // namespace platform
