// Telling text from binary by the first block of a file.
#include "platform/text/binary_check.h"

#include <gtest/gtest.h>
#include <magic.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

using platform::classifyContent;
using platform::ContentKind;

std::string fileStart(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(64 * 1024, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

TEST(ClassifyContent, TextWithStrayControlsIsText) {
    const std::string cases[] = {
        "",
        "plain text\n",
        std::string("ab\0cd\nx\x1Ay\nlast\n", 15),
        "caf\xE9 in latin1\n",
        "colours \x1B[1mbold\x1B[0m\n",
        std::string("\xFF\xFEh\0i\0\n\0", 8),  // UTF-16 with its mark
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(classifyContent(bytes, false), ContentKind::Text) << bytes;
}

TEST(ClassifyContent, ProgramsAndNulRunsAreBinary) {
    const std::string program = fileStart("/usr/bin/true");
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(classifyContent(program, false), ContentKind::Binary);
    // A format libmagic knows is binary whatever encoding the file is said to be in.
    EXPECT_EQ(classifyContent(program, true), ContentKind::Binary);
    EXPECT_EQ(classifyContent(std::string("text\0\0\0\0\x01\x02more", 14), false),
              ContentKind::Binary);
    // Half text and half binary: the binary half is in the first block.
    std::string half(2000, 'x');
    half += std::string(2000, '\0');
    EXPECT_EQ(classifyContent(half, false), ContentKind::Binary);
    EXPECT_EQ(classifyContent(std::string(40, '\x01'), false), ContentKind::Binary);
}

TEST(ClassifyContent, Utf16WithoutAMarkIsToldApartUnlessItIsNamed) {
    const std::string wide("h\0e\0l\0l\0o\0\n\0", 12);
    EXPECT_EQ(classifyContent(wide, false), ContentKind::WideWithoutMark);
    EXPECT_EQ(classifyContent(wide, true), ContentKind::Text);
}

// A block with none of the bytes libmagic's character-set test takes for binary is never
// given a binary character set, whatever format its first bytes name: what lets the check leave
// libmagic out for such a block. Checked here against the libmagic the program links.
TEST(ClassifyContent, LibmagicFindsATextCharacterSetWithoutTheBytesItCallsBinary) {
    magic_t cookie = magic_open(MAGIC_MIME_TYPE | MAGIC_MIME_ENCODING | MAGIC_ERROR);
    ASSERT_NE(cookie, nullptr);
    ASSERT_EQ(magic_load(cookie, nullptr), 0);
    const auto type = [&](const std::string& bytes) {
        const char* found = magic_buffer(cookie, bytes.data(), bytes.size());
        return std::string(found ? found : "(none)");
    };
    std::string allowed;
    for (int c = 0; c < 256; ++c)
        if (!(c <= 0x06 || (c >= 0x0E && c <= 0x1F && c != 0x1B) || c == 0x7F)) allowed += char(c);
    const std::string starts[] = {"",
                                  "GIF89a",
                                  "%PDF-1.7\n",
                                  "BZh91AY&SY",
                                  "\xFF\xD8\xFF\xE0",
                                  "MZ\x90",
                                  "\xCA\xFE\xBA\xBE",
                                  "OggS",
                                  "#!/bin/sh\n",
                                  "{\"a\": [1, 2]}\n",
                                  "<?xml version=\"1.0\"?>"};
    std::mt19937 random(7);
    for (const std::string& start : starts) {
        for (int round = 0; round < 40; ++round) {
            std::string block = start;
            const size_t length = random() % 3000;
            for (size_t i = 0; i < length; ++i) block += allowed[random() % allowed.size()];
            EXPECT_EQ(type(block).find("charset=binary"), std::string::npos) << type(block);
        }
    }
    // The bytes it does call binary make it say so.
    EXPECT_NE(type(fileStart("/usr/bin/true")).find("charset=binary"), std::string::npos);
    EXPECT_NE(type(std::string("GIF89a\x01\x02", 8)).find("charset=binary"), std::string::npos);
    magic_close(cookie);
}

}  // namespace
