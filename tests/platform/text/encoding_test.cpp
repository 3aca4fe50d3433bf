// Finding a file's encoding from its first bytes, and the names iconv knows.
#include "platform/text/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::detectEncoding;

TEST(DetectEncoding, AMarkDecidesBeforeAnythingElse) {
    struct Case {
        std::string bytes;
        const char* name;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFplain", "UTF-8"},
        {std::string("\xFF\xFEh\0i\0", 6), "UTF-16LE"},
        {std::string("\xFE\xFF\0h\0i", 6), "UTF-16BE"},
        {std::string("\xFF\xFE\0\0h\0\0\0", 8), "UTF-32LE"},
        {std::string("\0\0\xFE\xFF\0\0\0h", 8), "UTF-32BE"},
    };
    for (const Case& c : cases) {
        const auto found = detectEncoding(c.bytes, true);
        EXPECT_EQ(found.name, c.name);
        EXPECT_FALSE(found.guessed) << c.name;
    }
}

TEST(DetectEncoding, ValidUtf8IsUtf8AndASequenceCutByTheBlockStaysValid) {
    EXPECT_EQ(detectEncoding("plain ascii\n", true).name, "UTF-8");
    EXPECT_EQ(detectEncoding("caf\xC3\xA9\n", true).name, "UTF-8");
    // The block ends inside a character: the rest of it is in the next block.
    EXPECT_EQ(detectEncoding("caf\xC3", false).name, "UTF-8");
    EXPECT_FALSE(detectEncoding("caf\xC3", false).guessed);
    // The file ends there: it is no UTF-8.
    EXPECT_NE(detectEncoding("caf\xC3", true).name, "UTF-8");
}

TEST(DetectEncoding, LegacyTextIsGuessedAndSaidToBe) {
    const auto latin1 =
        detectEncoding("Caf\xE9 na\xEFve, \xE0 la cr\xE8me br\xFBl\xE9\x65, gar\xE7on.\n", true);
    EXPECT_TRUE(latin1.guessed);
    EXPECT_TRUE(latin1.name == "ISO-8859-1" || latin1.name == "WINDOWS-1252") << latin1.name;
    // "Привет, как дела? Хорошо, спасибо." in KOI8-R.
    const auto koi8 = detectEncoding(
        "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1? \xE8\xCF\xD2\xCF\xDB\xCF, "
        "\xD3\xD0\xC1\xD3\xC9\xC2\xCF.\n",
        true);
    EXPECT_TRUE(koi8.guessed);
    EXPECT_EQ(koi8.name, "KOI8-R");
}

TEST(DetectEncoding, OnlyTheFirst64KbAreLookedAt) {
    std::string bytes(64 * 1024, 'a');
    bytes += "\xE9\xE9\xE9";  // past the block: not seen, so the file reads as UTF-8
    EXPECT_EQ(detectEncoding(bytes, true).name, "UTF-8");
}

TEST(EncodingNames, IconvNamesAreKnownAndOthersNot) {
    for (const char* name :
         {"latin1", "ISO-8859-15", "cp1252", "koi8-r", "shift_jis", "utf-16", "UTF-8", "ascii"})
        EXPECT_TRUE(platform::encodingKnown(name)) << name;
    for (const char* name : {"", "no-such-encoding", "latin1//TRANSLIT", "utf-8/"})
        EXPECT_FALSE(platform::encodingKnown(name)) << name;
    EXPECT_TRUE(platform::isUtf8Name("UTF_8"));
    EXPECT_TRUE(platform::isUtf8Name("utf8"));
    EXPECT_FALSE(platform::isUtf8Name("utf-16"));
    EXPECT_TRUE(platform::isWideEncoding("UTF-16LE"));
    EXPECT_TRUE(platform::isWideEncoding("ucs-2"));
    EXPECT_FALSE(platform::isWideEncoding("utf-8"));
}

}  // namespace
