#include "listing/heading_path.h"

namespace {

constexpr std::string_view kEllipsis = "...";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The number of UTF-8 characters in `text`: its bytes that start a character.
long long characterCount(std::string_view text) {
    long long count = 0;
    for (char c : text)
        if (!isContinuationByte(c)) ++count;
    return count;
}

// The last `count` characters of `text`, starting at a character boundary.
std::string_view lastCharacters(std::string_view text, long long count) {
    size_t at = text.size();
    while (count > 0 && at > 0) {
        --at;
        if (!isContinuationByte(text[at])) --count;
    }
    return text.substr(at);
}

}  // namespace

std::string fitHeadingPath(std::string_view path, std::string_view rightText, int width,
                           int charWidth) {
    if (charWidth <= 0) return std::string(path);
    // One character stays blank between the path and the right-hand text.
    const long long room = width / charWidth - characterCount(rightText) - 1;
    if (characterCount(path) <= room) return std::string(path);
    if (room <= 0) return std::string();
    if (room <= (long long)kEllipsis.size()) return std::string(kEllipsis.substr(0, size_t(room)));
    std::string shown(kEllipsis);
    shown += lastCharacters(path, room - (long long)kEllipsis.size());
    return shown;
}
