/*
 * Checks textNotesText, which turns a TextNotes record into one sentence for each nonzero count.
 * The wording is singular or plural by the count, and where there is one it names the option that
 * would print the characters.
 */
#include <gtest/gtest.h>

#include "listing/listing_context.h"

namespace {

TEST(TextNotesText, says_each_kind_of_character_that_did_not_print_as_it_stands) {
    struct Case {
        TextNotes notes;
        std::vector<std::string> text;
    };
    // Fills TextNotes in aggregate order: left out, replaced, no glyph, cut lines, control
    // characters, then the guessed encoding's name, with the last three left zero or empty unless
    // given.
    const auto notes = [](std::uint64_t leftOut, std::uint64_t replaced, std::uint64_t noGlyph,
                          std::uint64_t cut = 0, std::uint64_t controls = 0,
                          std::string guessed = {}) {
        return TextNotes{leftOut, replaced, noGlyph, cut, controls, std::move(guessed)};
    };
    // The 442-and-5 case shows that the cut-line sentence comes before the left-out one.
    const Case cases[] = {
        {notes(0, 0, 0), {}},
        {notes(1, 0, 0), {"1 character outside ASCII was left out; --encoding=auto prints it"}},
        {notes(12, 0, 0),
         {"12 characters outside ASCII were left out; --encoding=auto prints them"}},
        {notes(0, 1, 0),
         {"1 byte sequence that is not valid in the encoding was printed as U+FFFD"}},
        {notes(0, 3, 2),
         {"3 byte sequences that are not valid in the encoding were printed as U+FFFD",
          "2 characters had no glyph in any installed font and printed as a box"}},
        {notes(0, 0, 1), {"1 character had no glyph in any installed font and printed as a box"}},
        {notes(0, 0, 0, 1), {"1 line was cut at the column's edge; --wrap prints it whole"}},
        {notes(5, 0, 0, 442),
         {"442 lines were cut at the column's edge; --wrap prints them whole",
          "5 characters outside ASCII were left out; --encoding=auto prints them"}},
        {notes(0, 0, 0, 0, 2), {"2 control characters were printed as a control picture"}},
        {notes(0, 0, 0, 0, 0, "ISO-8859-1"),
         {"read as ISO-8859-1, a guess; --encoding=NAME reads it in another encoding"}},
    };
    // A record with every count at zero gives an empty list, not an empty sentence.
    for (const Case& c : cases) EXPECT_EQ(textNotesText(c.notes), c.text);
}

}  // namespace
