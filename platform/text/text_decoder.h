#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

/// Turns the bytes of a file in any encoding iconv knows, handed over in pieces of any size,
/// into characters. A byte that does not belong to a valid sequence gives one U+FFFD and is
/// counted, and so does a sequence left unfinished at the end; a byte-order mark at the very
/// start is skipped. Stateful encodings (ISO-2022-JP, UTF-7 ...) keep their state across
/// pieces, and are converted a whole line at a time: their converters decide some sequences
/// by what follows, so a piece that ended inside one would read differently from the whole
/// file. Memory stays within one piece and a few bytes however long the file (for a stateful
/// encoding, within a line or kLongestHeld bytes).
class TextDecoder {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;
    /// The most a stateful encoding holds back waiting for a line's end.
    static constexpr std::size_t kLongestHeld = 1 << 20;

    /// Reads text in `encoding`. Throws std::invalid_argument when iconv does not know it.
    explicit TextDecoder(const std::string& encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    /// Decodes `size` bytes at `data` and appends the whole characters to `out`; a sequence
    /// still open at the end waits for the next piece.
    void decode(const char* data, std::size_t size, std::u32string& out);
    /// Ends the input: a sequence left open gives U+FFFD.
    void finish(std::u32string& out);

    /// The U+FFFD characters given for bytes that are not valid in the encoding.
    std::uint64_t replacements() const { return m_replacements; }

  private:
    // Converts the first `size` bytes of m_in as far as they go, leaving an unfinished sequence
    // at their end in m_in, before the bytes not looked at.
    void convert(std::u32string& out, std::size_t size);
    void put(std::u32string& out, char32_t c);

    void* m_cd;
    std::string m_in;  // bytes not yet converted: an unfinished sequence, then the new piece
    bool m_started = false;
    bool m_byLines = false;  // a stateful encoding: converted up to the last line feed
    std::uint64_t m_replacements = 0;
};

}  // namespace platform
