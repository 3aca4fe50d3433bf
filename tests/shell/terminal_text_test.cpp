/*
 * Checks how names and messages are made fit for a terminal. quotedName keeps printable UTF-8 as
 * it is and otherwise quotes as ls does, putting printable runs in single quotes and other bytes
 * in $'...' escapes. printableText puts a ? in place of each control byte or byte that is not
 * UTF-8.
 */
#include "shell/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedName, printable_names_stay_and_others_are_quoted_as_ls_quotes_them) {
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"/home/me/notes.txt", "/home/me/notes.txt"},
        {"with space's.c", "with space's.c"},
        {"caf\xC3\xA9.c", "caf\xC3\xA9.c"},
        {"", "''"},
        {"x\ny.c", "'x'$'\\n''y.c'"},
        {"a\x1b[2Jb.c", "'a'$'\\033''[2Jb.c'"},
        {"tab\there", "'tab'$'\\t''here'"},
        {"\r\nstart", "$'\\r\\n''start'"},
        {"end\x7f", "'end'$'\\177'"},
        {"it's\n", "'it'\\''s'$'\\n'"},
        {"c1\xC2\x9B"
         "2J",
         "'c1'$'\\302\\233''2J'"},                             // U+009B, the one-byte CSI
        {"latin1 \xE9t\xE9", "'latin1 '$'\\351''t'$'\\351'"},  // bytes that are no UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(quotedName(c.name), c.shown) << c.shown;
}

TEST(PrintableText, control_characters_and_bytes_that_are_no_utf8_become_question_marks) {
    EXPECT_EQ(printableText("Printing a\x1b[2Jb.c.  Press Ctrl+C"),
              "Printing a?[2Jb.c.  Press Ctrl+C");
    // Each of the four bytes after é becomes one ?, including both bytes of the C1 control.
    EXPECT_EQ(printableText("caf\xC3\xA9\n\xC2\x9B\xFF"), "caf\xC3\xA9????");
    EXPECT_EQ(printableText("plain"), "plain");
}

}  // namespace
