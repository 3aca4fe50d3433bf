#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

/// Turns the bytes of a file in any encoding iconv knows, handed over in pieces of any size,
/// into characters. A byte that does not belong to a valid sequence gives one U+FFFD and is
/// counted, and so does a sequence left unfinished at the end; a byte-order mark at the very
/// start is skipped. Stateful encodings (ISO-2022-JP ...) keep their state across pieces.
/// Memory stays within one piece and a few bytes however long the file.
class TextDecoder {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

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
    // Converts m_in as far as it goes, leaving an unfinished sequence at its end in m_in.
    void convert(std::u32string& out);
    void put(std::u32string& out, char32_t c);

    void* m_cd;
    std::string m_in;  // bytes not yet converted: an unfinished sequence, then the new piece
    bool m_started = false;
    std::uint64_t m_replacements = 0;
};

}  // namespace platform
