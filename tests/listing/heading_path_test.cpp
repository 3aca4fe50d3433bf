/*
 * Tests fitHeadingPath, which keeps a heading's path on the left clear of the right-hand text by
 * at least one blank. It drops the start of the path behind "..." when needed, and counts the line
 * width in whole characters of charWidth. UTF-8 sequences are counted and cut as whole characters.
 */
#include "listing/heading_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FitHeadingPath, a_path_that_would_reach_the_right_hand_text_loses_its_start_to_an_ellipsis) {
    // A line 200 wide in characters 10 wide holds 20 characters.
    struct Case {
        // The path's room is width / charWidth - right length - 1. With 20 characters and "Page
        // 1", that gives 12, so a 13-character path becomes "..." plus its last 9.
        const char* what;
        const char* path;
        const char* right;
        int width;
        int charWidth;
        const char* expected;
    } cases[] = {
        {"fits with room to spare", "/a/b.c", "Page  1", 200, 10, "/a/b.c"},
        {"fits with exactly one blank before the right", "/abc/def/g.c", "Page  1", 200, 10,
         "/abc/def/g.c"},
        {"one character too long", "/abc/def/gh.c", "Page  1", 200, 10, ".../def/gh.c"},
        {"much too long", "/home/someone/projects/src/main.c", "Page  1", 200, 10, "...rc/main.c"},
        {"the page number's growth takes one more", "/abc/def/g.c", "Page 100", 200, 10,
         ".../def/g.c"},
        {"a part character at the right edge does not count", "/abc/def/g.c", "Page  1", 209, 10,
         "/abc/def/g.c"},
        {"room only for the ellipsis", "/abcdef", "0123456789012345", 200, 10, "..."},
        {"room for less than the ellipsis", "/abcdef", "01234567890123456", 200, 10, ".."},
        {"no room at all", "/abcdef", "01234567890123456789", 200, 10, ""},
        {"right-hand text wider than the line", "/abcdef", "0123456789012345678901", 200, 10, ""},
        {"no character width: left alone", "/home/someone/projects/src/main.c", "Page  1", 200, 0,
         "/home/someone/projects/src/main.c"},
        // UTF-8 is measured and cut in characters, never inside one.
        {"a multi-byte character counts once", "/\xc3\xa9t\xc3\xa9/d\xc3\xa9j\xc3\xa0.c", "Page  1",
         200, 10, "/\xc3\xa9t\xc3\xa9/d\xc3\xa9j\xc3\xa0.c"},
        {"a cut before a multi-byte character keeps it whole",
         "/abcdefgh/\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.c", "Page  1", 200, 10,
         "...h/\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.c"},
        {"a multi-byte right-hand text counts in characters", "/abc/def/g.c", "P\xc3\xa1ge  1", 200,
         10, "/abc/def/g.c"},
    };
    // The cases trace this arithmetic. 209 / 10 still gives 20, and "Page 100" leaves 11.
    // Right-hand texts of 16, 17 and 20 characters leave 3, 2 and no room, so the ellipsis itself
    // is cut. The 17-character UTF-8 path keeps its last 9 characters after "...".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitHeadingPath(c.path, c.right, c.width, c.charWidth), c.expected);
    }
}

}  // namespace
