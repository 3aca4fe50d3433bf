/*
 * Tests the diff styler by the style of each line's first byte. File header lines and "@@" lines
 * get Hunk, and lines inside a hunk get Removed, Added or Plain. A DiffLines keeps its place in a
 * hunk from one style call to the next.
 */
#include "highlight/diff_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using highlight::DiffLines;
using highlight::Style;

namespace {

// The style of each line's first byte.
std::vector<Style> lineStyles(DiffLines& d, const std::string& text) {
    std::vector<Style> styles(text.size());
    d.style(text, styles);
    std::vector<Style> lines;
    // Steps to the byte after each line feed. Without the break, find's npos plus one wraps to 0
    // and the loop would start over.
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        lines.push_back(styles[at]);
        if (text.find('\n', at) == std::string::npos) break;
    }
    return lines;
}

}  // namespace

TEST(DiffLines, FileHunkAddedRemovedAndContextLines) {
    DiffLines d;
    const std::string text =
        "diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1,3 +1,3 @@ f()\n ctx\n-old\n--- sql comment\n"
        "+new\n+new2\n--- a/y\n";
    // The "@@ -1,3 +1,3 @@" counts end the hunk after three old and three new lines. So "--- sql
    // comment" inside it is Removed, and "--- a/y" after it is a header again.
    EXPECT_EQ(lineStyles(d, text),
              (std::vector<Style>{Style::Hunk, Style::Hunk, Style::Hunk, Style::Hunk, Style::Plain,
                                  Style::Removed, Style::Removed, Style::Added, Style::Added,
                                  Style::Hunk}));
}

TEST(DiffLines, HunkCarriesOverToTheNextPiece) {
    DiffLines d;
    EXPECT_EQ(lineStyles(d, "@@ -1,2 +1 @@\n-a\n"),
              (std::vector<Style>{Style::Hunk, Style::Removed}));
    // The first piece used one of the hunk's two old lines, so "--- b" is still Removed. "+c" uses
    // its one new line, which leaves "+++ x" as a header.
    EXPECT_EQ(lineStyles(d, "--- b\n+c\n+++ x\n"),
              (std::vector<Style>{Style::Removed, Style::Added, Style::Hunk}));
}
