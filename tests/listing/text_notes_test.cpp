#include <gtest/gtest.h>

#include "listing/listing_context.h"

namespace {

TEST(TextNotesText, says_each_kind_of_character_that_did_not_print_as_it_stands) {
    struct Case {
        TextNotes notes;
        std::vector<std::string> text;
    };
    const Case cases[] = {
        {{0, 0, 0}, {}},
        {{1, 0, 0}, {"1 character outside ASCII was left out; --encoding=utf-8 prints them"}},
        {{12, 0, 0}, {"12 characters outside ASCII were left out; --encoding=utf-8 prints them"}},
        {{0, 1, 0}, {"1 byte sequence that is not UTF-8 was printed as U+FFFD"}},
        {{0, 3, 2},
         {"3 byte sequences that are not UTF-8 were printed as U+FFFD",
          "2 characters had no glyph in any installed font and printed as a box"}},
        {{0, 0, 1}, {"1 character had no glyph in any installed font and printed as a box"}},
    };
    for (const Case& c : cases) EXPECT_EQ(textNotesText(c.notes), c.text);
}

}  // namespace
