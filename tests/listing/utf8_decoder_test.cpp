/*
 * Tests Utf8Decoder, which turns UTF-8 bytes fed in pieces into UTF-32 characters passed to a
 * callback. It replaces each maximal invalid part with U+FFFD and counts the replacements. Every
 * case is decoded whole, byte by byte and two bytes at a time, so the state kept between decode
 * calls must give the same result each way. finish must follow the last piece, to flush a sequence
 * still open.
 */
#include "listing/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char32_t R = Utf8Decoder::kReplacement;

struct Decoded {
    std::u32string text;
    std::uint64_t replacements = 0;
};

// Decodes `bytes` handed over in pieces of `pieceSize` bytes (all at once for 0).
Decoded decode(const std::string& bytes, size_t pieceSize = 0) {
    Utf8Decoder decoder;
    Decoded out;
    auto put = [&](char32_t c) { out.text += c; };
    // A piece one byte longer than the input makes the loop run once over the whole input. Empty
    // input runs no decode call, but finish is still called.
    if (pieceSize == 0) pieceSize = bytes.size() + 1;
    for (size_t at = 0; at < bytes.size(); at += pieceSize)
        decoder.decode(bytes.data() + at, std::min(pieceSize, bytes.size() - at), put);
    // Without finish, "ok" followed by an unfinished four-byte sequence would lose its U+FFFD,
    // which only finish emits.
    decoder.finish(put);
    out.replacements = decoder.replacements();
    return out;
}

TEST(Utf8Decoder, decodes_valid_text_and_replaces_each_maximal_invalid_part) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string text;
        std::uint64_t replacements;
    };
    // A second byte that the lead forbids ends the sequence there. So E0 80 AF gives three
    // replacements, each byte standing alone, while E2 80 followed by 'z' is one maximal part and
    // gives one.
    const Case cases[] = {
        {"ascii", "abc\n", U"abc\n", 0},
        {"two, three and four bytes", "na\xC3\xAFve \xE2\x80\x94 \xF0\x9F\x98\x80",
         U"na\u00EFve \u2014 \U0001F600", 0},
        {"the highest character", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", 0},
        {"a lone continuation byte", "a\x80z", U"a\uFFFDz", 1},
        {"two lone continuation bytes", "\x80\xBF", {R, R}, 2},
        {"a latin-1 byte before ascii", "caf\xE9!", U"caf\uFFFD!", 1},
        {"a sequence cut short by ascii", "\xE2\x80z", U"\uFFFDz", 1},
        {"a sequence cut short by another lead", "\xE2\x80\xC3\xA9", U"\uFFFD\u00E9", 1},
        {"overlong two-byte lead bytes", "\xC0\xAF", {R, R}, 2},
        {"an overlong three-byte form", "\xE0\x80\xAF", {R, R, R}, 3},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", {R, R, R, R}, 4},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}, 3},
        {"text after a refused second byte of a three-byte lead",
         "\xED\xA0\xC3\xA9\xE0\x80\xE2\x80\x94", U"\uFFFD\uFFFD\u00E9\uFFFD\uFFFD\u2014", 4},
        {"text after a refused second byte of a four-byte lead", "\xF4\x90\xF0\x90\x80\x80",
         U"\uFFFD\uFFFD\U00010000", 2},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, 4},
        {"a lead byte never used", "\xF5\xFF", {R, R}, 2},
        {"a sequence open at the end", "ok\xF0\x9F\x98", U"ok\uFFFD", 1},
        {"a mark at the start is skipped", "\xEF\xBB\xBFx", U"x", 0},
        {"a mark later is kept", "x\xEF\xBB\xBF", U"x\uFEFF", 0},
        {"a second mark at the start is kept", "\xEF\xBB\xBF\xEF\xBB\xBF", U"\uFEFF", 0},
        {"a nul is a character", std::string("a\0b", 3), std::u32string(U"a\0b", 3), 0},
    };
    for (const Case& c : cases) {
        // Pieces of 1 and 2 split sequences in different places, testing the bytes carried across
        // decode calls.
        for (size_t piece : {0, 1, 2}) {
            const Decoded d = decode(c.bytes, piece);
            EXPECT_EQ(d.text, c.text) << c.what << ", pieces of " << piece;
            EXPECT_EQ(d.replacements, c.replacements) << c.what << ", pieces of " << piece;
        }
    }
}

// The mark is skipped only as the first bytes of the input: an invalid byte before it means the
// start has passed, so the mark is kept as U+FEFF.
TEST(Utf8Decoder, a_mark_after_an_invalid_first_byte_is_not_at_the_start) {
    EXPECT_EQ(decode("\x80\xEF\xBB\xBF").text, U"\uFFFD\uFEFF");
}

}  // namespace
