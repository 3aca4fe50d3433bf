#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Appends character `c` (at most U+10FFFF, no surrogate) to `out` as UTF-8.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

/// Turns the bytes of a file, handed over in pieces of any size, into characters. A sequence
/// that is not UTF-8 (a byte that starts none, a sequence cut short, an overlong form, a
/// surrogate, a value past U+10FFFF) gives one U+FFFD for each maximal part of it that could
/// have begun a valid sequence, and is counted. A byte-order mark at the very start is skipped.
class Utf8Decoder {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

    /// Decodes `size` bytes at `data`, calling `out(c)` for every whole character; a sequence
    /// still open at the end waits for the next piece.
    template <typename Out>
    void decode(const char* data, std::size_t size, Out&& out) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(data);
        const auto* end = p + size;
        while (p < end) {
            if (m_need == 0 && *p < 0x80) {  // the common case: ASCII outside any sequence
                m_started = true;
                out(char32_t(*p++));
                continue;
            }
            const Step step = take(*p);
            if (step.replaced) out(kReplacement);
            if (step.character) out(step.value);
            if (step.consumed) ++p;
        }
    }

    /// Ends the input: a sequence left open gives U+FFFD.
    template <typename Out>
    void finish(Out&& out) {
        if (m_need == 0) return;
        m_need = 0;
        ++m_replacements;
        out(kReplacement);
    }

    /// The U+FFFD characters given for bytes that are not UTF-8.
    std::uint64_t replacements() const { return m_replacements; }
    /// True once the first character is out and no sequence is open: ASCII that follows
    /// decodes to itself, byte for byte.
    bool betweenCharacters() const { return m_started && m_need == 0; }

  private:
    struct Step {
        bool consumed = true;    // the byte was used; false: it is to be read again
        bool replaced = false;   // U+FFFD goes out first
        bool character = false;  // `value` goes out
        char32_t value = 0;
    };
    Step take(std::uint8_t byte);
    // The byte after the first of a sequence, and the first byte of a character.
    Step continueSequence(std::uint8_t byte);
    Step startSequence(std::uint8_t byte);

    char32_t m_value = 0;
    int m_need = 0;             // continuation bytes still to come
    std::uint8_t m_low = 0x80;  // the range the next continuation byte must lie in
    std::uint8_t m_high = 0xBF;
    bool m_started = false;  // a character was given (or a mark skipped)
    std::uint64_t m_replacements = 0;
};
