/*
 * Tests splitFileList: with false it splits on line feeds, drops empty lines and carriage returns
 * and keeps blanks; with true it splits on null bytes.
 */
#include "documents/file_list.h"

#include <gtest/gtest.h>

using documents::splitFileList;
using Names = std::vector<std::string>;

namespace {

TEST(FileListTest, takes_one_name_a_line_without_empty_lines_or_carriage_returns) {
    EXPECT_EQ(splitFileList("a.c\n\nsub/b.h\r\n\r\nlast", false),
              (Names{"a.c", "sub/b.h", "last"}));
    EXPECT_EQ(splitFileList("", false), Names{});
    EXPECT_EQ(splitFileList(" lead and trail \n", false), Names{" lead and trail "})
        << "blanks belong to the name";
}

TEST(FileListTest, null_separated_names_keep_line_feeds_and_carriage_returns) {
    // The length 17 keeps the embedded null bytes; the trailing pair ends the last name and leaves
    // one empty entry, which is dropped.
    const std::string text("two\nlines\0ends\r\0\0", 17);
    EXPECT_EQ(splitFileList(text, true), (Names{"two\nlines", "ends\r"}));
}

}  // namespace
