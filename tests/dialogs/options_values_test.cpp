/*
 * Checks the value side of the options dialog. validateOptions reads the two number fields and
 * three flags into OptionsValues. readDialogNumber and dialogNumberText move numbers between text
 * and the unsigned 16-bit form a dialog field shows, and the encoding helpers map typed names to
 * stored ones. storeOptions writes every option to a profile, while storeTextHandling writes only
 * what changed.
 */
#include "dialogs/options_values.h"

#include <gtest/gtest.h>

#include "dialogs/memory_profile.h"

TEST(OptionsValues, number_fields_accept_whole_numbers_from_1_to_32767_only) {
    struct Case {
        const char* text;
        std::optional<int> columns;  // nothing: refused
    };
    // Spaces around the digits and leading zeros are allowed. Signs, inner spaces, other
    // characters, zero and anything past 32767 are refused, including 65535, which a field can
    // show, and a number too long for any integer.
    const Case cases[] = {
        {"3", 3},      {" 12 ", 12}, {"32767", 32767}, {"007", 7},
        {"", {}},      {"   ", {}},  {"abc", {}},      {"-2", {}},
        {"+2", {}},    {"2x", {}},   {"70000", {}},    {"65535", {}},
        {"32768", {}}, {"0", {}},    {"1 2", {}},      {"99999999999999999999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Tabs are fixed at a valid 8, so only the columns text decides the result.
        const auto values = validateOptions(c.text, "8", true, false, true);
        ASSERT_EQ(values.has_value(), c.columns.has_value());
        if (values) {
            EXPECT_EQ(values->columns, *c.columns);
        }
        // The tab field follows the same rule.
        EXPECT_EQ(validateOptions("2", c.text, true, false, true).has_value(),
                  c.columns.has_value());
    }
    // The arguments map in order to columns, tabs and the three flags.
    EXPECT_EQ(validateOptions("3", "4", false, true, false),
              (OptionsValues{3, 4, false, true, false}));
}

TEST(OptionsValues, a_field_reads_like_an_unsigned_dialog_number) {
    // Field text reads as 0 to 65535, so 65536 is out of range.
    EXPECT_EQ(readDialogNumber("65535"), 65535u);
    EXPECT_EQ(readDialogNumber("0"), 0u);
    EXPECT_EQ(readDialogNumber("65536"), std::nullopt);
    // Negative values show as their unsigned 16-bit form: -1 is 65535 and -32768 is 32768.
    EXPECT_EQ(dialogNumberText(-1), "65535");
    EXPECT_EQ(dialogNumberText(2), "2");
    EXPECT_EQ(dialogNumberText(-32768), "32768");
}

TEST(OptionsValues, ok_stores_the_five_keys_in_order_changed_or_not) {
    MemoryProfile profile;
    ListingSettings settings;
    // Columns 3, tabs 4, and header, line numbers and auto start all off.
    applyOptions(settings, {3, 4, false, false, false});
    EXPECT_TRUE(storeOptions(profile, settings));
    // The key order differs from the order of the values: LineNumbers comes second.
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"Columns=3", "LineNumbers=0", "Tabs=4",
                                                        "Header=0", "AutoStart=0"}));
    EXPECT_EQ(optionsOf(settings), (OptionsValues{3, 4, false, false, false}));

    profile.writes.clear();
    // Default settings are still written in full: columns 2, tabs 8 and the three flags on.
    EXPECT_TRUE(storeOptions(profile, ListingSettings{}));
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"Columns=2", "LineNumbers=1", "Tabs=8",
                                                        "Header=1", "AutoStart=1"}));

    profile.failWrites = true;
    // A refused write makes the whole store report failure.
    EXPECT_FALSE(storeOptions(profile, settings));
}

TEST(OptionsValues, the_text_handling_keys_are_written_only_when_they_change) {
    struct Case {
        TextHandling before, after;
        std::vector<std::string> writes;
    };
    // An empty encoding is written as ascii. Each changed key is written, and the keys come in the
    // order Encoding, Wrap, FormFeed.
    const Case cases[] = {
        {{"", false, false}, {"", false, false}, {}},
        {{"utf-8", true, true}, {"utf-8", true, true}, {}},
        {{"", false, false}, {"utf-8", false, false}, {"Encoding=utf-8"}},
        {{"utf-8", false, false}, {"auto", false, false}, {"Encoding=auto"}},
        {{"utf-8", false, false}, {"", false, false}, {"Encoding=ascii"}},
        {{"", false, false}, {"", true, true}, {"Wrap=1", "FormFeed=1"}},
        {{"cp1252", true, true}, {"", false, false}, {"Encoding=ascii", "Wrap=0", "FormFeed=0"}},
        {{"", false, false, false}, {"", false, false, true}, {"Highlight=1"}},
        {{"utf-8", true, true, true}, {"utf-8", true, true, false}, {"Highlight=0"}},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        EXPECT_TRUE(storeTextHandling(profile, c.before, c.after));
        EXPECT_EQ(profile.writes, c.writes);
    }
    MemoryProfile failing;
    failing.failWrites = true;
    // Nothing changed means nothing is written, so even a failing profile reports success.
    EXPECT_TRUE(storeTextHandling(failing, {}, {}));
    EXPECT_FALSE(storeTextHandling(failing, {}, {"", false, true}));
}

TEST(OptionsValues, the_encoding_field_takes_what_iconv_knows_and_the_own_words) {
    // ascii, an empty text, and ascii with spaces or capitals all mean the empty encoding. Auto
    // and UTF8 become auto and utf-8, other names that iconv knows are kept as typed, and unknown
    // names or suffixes such as //TRANSLIT are refused.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ascii", ""},
        {"", ""},
        {" ASCII ", ""},
        {"Auto", "auto"},
        {"UTF8", "utf-8"},
        {"latin1", "latin1"},
        {"KOI8-R", "KOI8-R"},
        {"no-such", std::nullopt},
        {"latin1//TRANSLIT", std::nullopt},
    };
    for (const auto& [text, encoding] : cases)
        EXPECT_EQ(readDialogEncoding(text), encoding) << text;
    // The empty encoding is shown back as ascii, and other names are shown unchanged.
    EXPECT_EQ(dialogEncodingText(""), "ascii");
    EXPECT_EQ(dialogEncodingText("koi8-r"), "koi8-r");
}

TEST(OptionsValues, text_handling_goes_between_the_settings_and_the_dialog_unchanged) {
    ListingSettings settings;
    // Default settings have no encoding, with wrap and form feed off.
    EXPECT_EQ(textHandlingOf(settings), (TextHandling{"", false, false}));
    applyTextHandling(settings, {"koi8-r", false, true, true});
    EXPECT_EQ(settings.encoding, "koi8-r");
    EXPECT_FALSE(settings.wrap);
    EXPECT_TRUE(settings.formFeed);
    EXPECT_TRUE(settings.highlight);
    EXPECT_EQ(textHandlingOf(settings), (TextHandling{"koi8-r", false, true, true}));
}
