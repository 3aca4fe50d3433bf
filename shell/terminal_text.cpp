/*
 * Makes names and text from files, printers and fonts safe to write to a terminal. printableLength
 * decides, character by character, what counts as printable UTF-8. quotedName wraps runs of
 * printable characters in single quotes and turns the other bytes into $'...' escapes.
 * printableText replaces those bytes with "?", and quotedText adds double quotes around that
 * result.
 */
#include "shell/terminal_text.h"

#include <cstdio>

namespace {

// The length in bytes of the printable UTF-8 character that starts at `at`, or 0 when a
// control character (C0, DEL or C1) or a byte that starts no complete character is there.
size_t printableLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7F) return 0;
    if (lead < 0x80) return 1;
    // The length comes from the lead byte: 0x80 to 0xC1 (continuation bytes and overlong two-byte
    // leads) and 0xF5 and up start no character.
    const size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    // A character cut off by the end of the text is treated as unprintable, which also makes the
    // later read of the second byte stay in bounds.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (lead == 0xC2 && second < 0xA0) return 0;  // U+0080 to U+009F: the C1 controls
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F) || (lead == 0xED && second > 0x9F))
        return 0;  // overlong forms, surrogates, beyond U+10FFFF
    return length;
}

// The $'...' escape of one byte that cannot be shown.
std::string escaped(unsigned char byte) {
    switch (byte) {
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\v':
            return "\\v";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default: {
            char octal[8];
            // Other bytes become three octal digits: 0x1B gives "\033". The longest result, "\377"
            // plus its terminator, fits in the buffer.
            std::snprintf(octal, sizeof octal, "\\%03o", unsigned(byte));
            return octal;
        }
    }
}

}  // namespace

std::string quotedName(std::string_view name) {
    bool plain = !name.empty();
    for (size_t i = 0; plain && i < name.size();) {
        const size_t n = printableLength(name, i);
        plain = n > 0;
        i += n;
    }
    if (plain) return std::string(name);
    if (name.empty()) return "''";

    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        if (printableLength(name, i) > 0) {
            out += '\'';
            // Each printable run goes into one pair of single quotes. A quote inside it closes the
            // pair, adds an escaped quote and reopens, so "it's" becomes 'it'\''s'.
            for (size_t n; i < name.size() && (n = printableLength(name, i)) > 0; i += n) {
                if (name[i] == '\'')
                    out += "'\\''";
                else
                    out.append(name.substr(i, n));
            }
            out += '\'';
        } else {
            out += "$'";
            // Each byte of an unprintable run is escaped on its own, even the bytes of a malformed
            // multibyte sequence. For example, "a\nb" becomes 'a'$'\n''b'.
            for (; i < name.size() && printableLength(name, i) == 0; ++i)
                out += escaped(static_cast<unsigned char>(name[i]));
            out += '\'';
        }
    }
    return out;
}

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = printableLength(text, i);
        if (n == 0) {
            // One "?" stands for each bad byte, and scanning moves on by one byte, so the next
            // byte gets its own chance to start a character.
            out += '?';
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string quotedText(std::string_view text) {
    return "\"" + printableText(text) + "\"";
}
