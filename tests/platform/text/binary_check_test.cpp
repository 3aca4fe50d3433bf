// Telling text from binary by the first block of a file.
#include "platform/text/binary_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

}  // namespace
