/*
 * Tests formatLine, which copies one line into a caller buffer and returns the number of
 * characters written before a terminator. It expands tabs to stops counted after any prefix, drops
 * CR, control and upper-half bytes, and can prefix the line number right-aligned in four columns
 * plus ": ". Output is cut to the buffer size less one.
 */
#include "listing/format_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ListingSettings settingsWith(bool lineNumbers, int tabs) {
    ListingSettings s;
    s.lineNumbers = lineNumbers;
    s.tabs = tabs;
    return s;
}

// Formats into a 260-byte buffer, as the printer does, and checks the count and terminator.
std::string format(const std::string& text, bool lineNumbers, int lineNumber, int tabs) {
    char out[260];
    // Pre-filling with 'Z' makes a missing terminator or a wrong count show up as a mismatch with
    // strlen.
    std::memset(out, 'Z', sizeof out);
    int n = formatLine(text.c_str(), out, 260, lineNumber, settingsWith(lineNumbers, tabs));
    EXPECT_EQ(n, int(std::strlen(out))) << text;
    return std::string(out, size_t(n));
}

TEST(FormatLine, formats_the_cases_of_the_line_rules) {
    const std::string eightSpaces(8, ' ');
    // The cases show several rules. A tab already on a stop moves a full interval. A Tabs value of
    // 0 or 1 gives one space per tab, and a negative value acts as its magnitude. Numbers wider
    // than four digits widen the prefix, with no 16-bit wrap. After "12345: ", which is 7 columns,
    // a Tabs 4 stop falls at 12, hence the five spaces.
    struct Case {
        const char* what;
        std::string text;
        bool lineNumbers;
        int lineNumber;
        int tabs;
        std::string expected;
    } cases[] = {
        {"empty line, numbered", "", true, 1, 8, "   1: "},
        {"empty line, plain", "", false, 1, 8, ""},
        {"tab to the next stop", "a\tb", false, 1, 8, "a       b"},
        {"leading tab", "\t", false, 1, 4, "    "},
        {"tab standing on a stop moves a full interval", "abcd\te", false, 1, 4, "abcd    e"},
        {"stops count from after the number", "\tX", true, 1, 8, "   1: " + eightSpaces + "X"},
        {"CR LF dropped", "abc\r\n", false, 1, 8, "abc"},
        {"inner CR joins both sides", "ab\rcd", false, 1, 8, "abcd"},
        {"upper half dropped", "abc\xE9", false, 1, 8, "abc"},
        {"other controls dropped",
         "a\x01\x0c\x1f\x7f"
         "b",
         false, 1, 8, "ab"},
        {"dropped bytes take no position", "\x01\x80\tX", false, 1, 4, "    X"},
        {"Tabs 1 gives one space a tab", "a\t\tb", false, 1, 1, "a  b"},
        {"Tabs 0 gives one space a tab", "a\t\tb", false, 1, 0, "a  b"},
        {"negative Tabs acts as its magnitude", "a\tb", false, 1, -8, "a       b"},
        {"line 0", "x", true, 0, 8, "   0: x"},
        {"negative line", "x", true, -5, 8, "  -5: x"},
        {"four digits fill the field", "x", true, 1234, 8, "1234: x"},
        {"five digits widen the prefix", "x", true, 12345, 8, "12345: x"},
        {"no wrap past 32,767", "x", true, 32768, 8, "32768: x"},
        {"six digits", "x", true, 100000, 8, "100000: x"},
        {"no wrap below -32,768", "x", true, -40000, 8, "-40000: x"},
        {"wide prefix shifts the stops", "\tX", true, 12345, 4, "12345:     X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.text, c.lineNumbers, c.lineNumber, c.tabs), c.expected) << c.what;
}

TEST(FormatLine, cuts_the_output_at_259_characters_tabs_and_prefix_included) {
    // 254 letters and a tab whose stop lies at 300: the spaces end at the 259th character.
    const std::string text = std::string(254, 'x') + "\tlost";
    char out[261];
    std::memset(out, 'Z', sizeof out);
    // Tabs 100 puts the next stop at 300, but a 260 buffer holds only 259 characters, so just 5 of
    // the 46 spaces fit.
    EXPECT_EQ(formatLine(text.c_str(), out, 260, 1, settingsWith(false, 100)), 259);
    EXPECT_EQ(std::string(out, 259), std::string(254, 'x') + std::string(5, ' '));
    EXPECT_EQ(out[259], '\0');
    // The extra 261st byte would catch a write one past the stated size.
    EXPECT_EQ(out[260], 'Z') << "wrote past the buffer";

    // With the number, a 258-character piece keeps 253 of its characters.
    const std::string piece(258, 'y');
    // The prefix "   7: " takes 6 of the 259 characters, leaving 253.
    EXPECT_EQ(format(piece, true, 7, 8), "   7: " + std::string(253, 'y'));
}

TEST(FormatLine, never_writes_past_a_small_buffer) {
    char out[6];
    std::memset(out, 'Z', sizeof out);
    // A size of 5 leaves room for 4 characters, so the prefix "-123456: " is cut to "-123" and the
    // tab and text never appear.
    EXPECT_EQ(formatLine("\tabc", out, 5, -123456, settingsWith(true, 8)), 4);
    EXPECT_EQ(std::string(out), "-123");
    EXPECT_EQ(out[5], 'Z');
}

}  // namespace
