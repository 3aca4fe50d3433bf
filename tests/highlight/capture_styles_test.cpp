/*
 * Tests how capture names map to styles: the longest prefix that ends at a dot and has a style
 * decides, so "keyword.directive" overrides "keyword", and a name with no such prefix gets no
 * style.
 */
#include "highlight/capture_styles.h"

#include <gtest/gtest.h>

using highlight::Style;
using highlight::styleForCapture;

TEST(CaptureStyles, LongestDottedPrefixWins) {
    EXPECT_EQ(styleForCapture("keyword"), Style::Keyword);
    EXPECT_EQ(styleForCapture("keyword.return"), Style::Keyword);
    EXPECT_EQ(styleForCapture("keyword.directive"), Style::Preprocessor);
    EXPECT_EQ(styleForCapture("keyword.directive.define"), Style::Preprocessor);
    EXPECT_EQ(styleForCapture("function.method.builtin"), Style::Function);
    EXPECT_EQ(styleForCapture("function.macro"), Style::Preprocessor);
    EXPECT_EQ(styleForCapture("variable.builtin"), Style::Constant);
    EXPECT_EQ(styleForCapture("string.special.key"), Style::String);
}

// "keywords" and "key" show that a prefix counts only when it ends at a dot or at the end of the
// name.
TEST(CaptureStyles, PlainAndUnknownNamesHaveNoStyle) {
    for (const char* name : {"variable", "variable.parameter", "operator", "punctuation.bracket",
                             "property", "", "keywords", "key"})
        EXPECT_FALSE(styleForCapture(name)) << name;
}
