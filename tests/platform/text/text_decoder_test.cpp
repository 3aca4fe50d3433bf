// Reading text in any encoding: characters, replacements for bad bytes, pieces of any size.
#include "platform/text/text_decoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using platform::TextDecoder;

// `bytes` in `encoding` decoded in pieces of `piece` bytes.
std::u32string decoded(const std::string& encoding, const std::string& bytes, std::size_t piece,
                       std::uint64_t* replacements = nullptr) {
    TextDecoder decoder(encoding);
    std::u32string out;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        decoder.decode(bytes.data() + at, std::min(piece, bytes.size() - at), out);
    decoder.finish(out);
    if (replacements) *replacements = decoder.replacements();
    return out;
}

TEST(TextDecoder, LegacyAndWideEncodingsGiveTheirCharactersInPiecesOfAnySize) {
    struct Case {
        const char* encoding;
        std::string bytes;
        std::u32string text;
    };
    const Case cases[] = {
        {"latin1", "caf\xE9\n", U"café\n"},
        {"cp1252", "\x80 5\n", U"€ 5\n"},
        {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", U"Привет"},
        {"shift_jis", "\x93\xFA\x96\x7B", U"日本"},
        {"utf-16", std::string("\xFF\xFEh\0\xE9\0", 6), U"hé"},  // the mark is no character
        {"utf-16be", std::string("\0h\xD8\x3D\xDE\x00", 6), U"h\U0001F600"},
        {"iso-2022-jp", "\x1B$B$3$s\x1B(Bx", U"こんx"},
        {"utf-8", "\xEF\xBB\xBF\xC3\xA9", U"é"},
    };
    for (const Case& c : cases) {
        for (std::size_t piece :
             {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(64)}) {
            std::uint64_t replaced = 99;
            EXPECT_EQ(decoded(c.encoding, c.bytes, piece, &replaced), c.text)
                << c.encoding << " in pieces of " << piece;
            EXPECT_EQ(replaced, 0u) << c.encoding;
        }
    }
}

TEST(TextDecoder, BadBytesAreReplacedOneByOneAndCounted) {
    std::uint64_t replaced = 0;
    // Bytes past ASCII are none of its characters; a sequence cut off by the end is one.
    EXPECT_EQ(decoded("ascii",
                      "a\xFF\xFE"
                      "b",
                      1, &replaced),
              U"a\uFFFD\uFFFDb");
    EXPECT_EQ(replaced, 2u);
    EXPECT_EQ(decoded("utf-8", "a\xC3", 1, &replaced), U"a\uFFFD");
    EXPECT_EQ(replaced, 1u);
    EXPECT_EQ(decoded("utf-16le", std::string("h\0i", 3), 2, &replaced), U"h\uFFFD");
    EXPECT_EQ(replaced, 1u);
    // Text after a bad byte is read on as before.
    EXPECT_EQ(decoded("shift_jis", "\x93\xFA\xFFok", 64, &replaced), U"日\uFFFDok");
    EXPECT_EQ(replaced, 1u);
}

// A stateful converter decides some sequences by the bytes after them: bad UTF-7 inside a
// base64 run (the input the fuzz target found) and ISO-2022-JP read a line at a time give the
// same characters and replacements in pieces as whole.
TEST(TextDecoder, StatefulEncodingsReadInPiecesAsWhole) {
    const std::string badUtf7(
        "\x0b\x01\xf7\xfe\xf4\xfa\x96\x92\x9a\xf8imf+1\x84\xff\xb9T\x08"
        "TeTTTTTTTTTTTTTTT\xba\x7f\0V\n+AGE-x",
        48);
    const std::string iso2022jp = "\x1B$B$3$s\x1B(B\nx\x1B$B$3\n$s\x1B(B";
    for (const auto& [encoding, bytes] :
         {std::pair<const char*, std::string>{"utf-7", badUtf7}, {"ISO-2022-JP", iso2022jp}}) {
        std::uint64_t wholeReplaced = 0;
        const std::u32string whole = decoded(encoding, bytes, bytes.size() + 1, &wholeReplaced);
        EXPECT_GT(whole.size(), 4u);
        for (std::size_t piece : {1, 2, 3, 7}) {
            std::uint64_t replaced = 0;
            EXPECT_EQ(decoded(encoding, bytes, piece, &replaced), whole)
                << encoding << " in pieces of " << piece;
            EXPECT_EQ(replaced, wholeReplaced) << encoding << " in pieces of " << piece;
        }
    }
}

TEST(TextDecoder, AnUnknownEncodingIsRefused) {
    EXPECT_THROW(TextDecoder("no-such-encoding"), std::invalid_argument);
}

}  // namespace
