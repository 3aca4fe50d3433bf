/*
 * Checks the shell's command-line handling. parseCommandLine turns the arguments into RunOptions
 * plus an error text, which stays empty when the line is accepted. applyRunOptions then copies
 * onto a ListingSettings only what the line gave, leaving stored values in place. Print-only
 * choices such as paper, copies and job options stay on RunOptions. parseFontChoice, which reads a
 * --font value, and languageList are checked on their own, and every refused line is checked by
 * text its error must contain.
 */
#include "shell/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printing/printer_records.h"

namespace {

using Args = std::vector<std::string>;

// Parses a line that must be accepted. A non-empty error fails the test without stopping it, and
// the options are returned anyway so the caller's checks still run.
RunOptions parsed(const Args& arguments) {
    const ParsedCommandLine line = parseCommandLine(arguments);
    EXPECT_EQ(line.error, "") << "for " << ::testing::PrintToString(arguments);
    return line.options;
}

// A value may follow an equals sign, come as the next argument, or be glued onto a short option as
// in -oout.pdf. --col works as a unique prefix of --columns, - serves as a file or as the output,
// and after -- every word is a file. Options that are left out stay empty optionals.
TEST(RunOptions, values_come_with_an_equals_sign_or_as_the_next_argument_in_any_order) {
    struct Case {
        Args arguments;
        Args files;
        std::optional<int> columns;
        std::optional<std::string> output;
        std::optional<std::string> printer;
    } cases[] = {
        {{"--columns=1", "a.c"}, {"a.c"}, 1, {}, {}},
        {{"--columns", "3", "a.c"}, {"a.c"}, 3, {}, {}},
        {{"a.c", "--col=4", "b.c"}, {"a.c", "b.c"}, 4, {}, {}},
        {{"-o", "out.pdf", "a.c"}, {"a.c"}, {}, "out.pdf", {}},
        {{"-oout.pdf", "a.c"}, {"a.c"}, {}, "out.pdf", {}},
        {{"--output=-", "-"}, {"-"}, {}, "-", {}},
        {{"-o", "-", "a.c"}, {"a.c"}, {}, "-", {}},
        {{"-P", "lp/duplex", "a.c"}, {"a.c"}, {}, {}, "lp/duplex"},
        {{"--printer=Print to PDF", "a.c"}, {"a.c"}, {}, {}, "Print to PDF"},
        {{"--", "--columns=2", "-o"}, {"--columns=2", "-o"}, {}, {}, {}},
        {{"-"}, {"-"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const RunOptions o = parsed(c.arguments);
        EXPECT_EQ(o.files, c.files) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(o.columns, c.columns) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(o.output, c.output) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(o.printer, c.printer) << ::testing::PrintToString(c.arguments);
    }
}

// Layout options land in ListingSettings: the font size 9 is stored as height -9, the bold word as
// the bold weight, and UTF-8 in lower case. Paper, copies, the --option pairs (in the order given)
// and the settings file stay on RunOptions.
TEST(RunOptions, every_layout_option_reaches_the_settings_of_the_run) {
    const RunOptions o = parsed(
        {"--landscape", "--tabs=4", "--no-line-numbers", "--no-header", "--time-format=%d.%m.%Y",
         "--font=DejaVu Sans Mono 9 bold", "--encoding=UTF-8", "--wrap", "--form-feed", "--columns",
         "3", "--paper=Letter", "--copies=2", "--option", "sides=two-sided-long-edge",
         "--option=number-up=2", "--settings=landscape.ini", "f.c"});
    ListingSettings s;
    applyRunOptions(o, s);
    EXPECT_EQ(s.landscape, 1);
    EXPECT_EQ(s.tabs, 4);
    EXPECT_FALSE(s.lineNumbers);
    EXPECT_FALSE(s.header);
    EXPECT_EQ(s.timeFormat, "%d.%m.%Y");
    EXPECT_STREQ(s.font.faceName, "DejaVu Sans Mono");
    EXPECT_EQ(s.font.height, -9);
    EXPECT_EQ(s.font.weight, platform::kWeightBold);
    EXPECT_EQ(s.encoding, "utf-8");
    EXPECT_TRUE(s.wrap);
    EXPECT_TRUE(s.formFeed);
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(o.paperSize, platform::kPaperLetter);
    EXPECT_EQ(o.copies, 2);
    using Option = std::pair<std::string, std::string>;
    EXPECT_EQ(o.jobOptions,
              (std::vector<Option>{{"sides", "two-sided-long-edge"}, {"number-up", "2"}}));
    EXPECT_EQ(o.settingsFile, "landscape.ini");
    EXPECT_TRUE(o.printOptionGiven());
}

// --batch alone counts as no print option, and applying it changes nothing stored. When applied
// later, --portrait sets landscape to 0 and --encoding=ascii is stored as the empty string.
TEST(RunOptions, options_not_given_leave_the_stored_settings_alone) {
    const RunOptions o = parsed({"--batch", "f.c"});
    EXPECT_FALSE(o.printOptionGiven());
    ListingSettings stored;
    stored.columns = 5;
    stored.encoding = "latin1";
    stored.font.setFaceName("Stored Mono");
    stored.font.height = -12;
    ListingSettings s = stored;
    applyRunOptions(o, s);
    EXPECT_EQ(s.columns, 5);
    EXPECT_EQ(s.encoding, "latin1");
    EXPECT_STREQ(s.font.faceName, "Stored Mono");

    applyRunOptions(parsed({"--portrait", "--encoding=ascii", "--font=Other Mono"}), s);
    EXPECT_EQ(s.landscape, 0);
    EXPECT_EQ(s.encoding, "");
    EXPECT_STREQ(s.font.faceName, "Other Mono");
    EXPECT_EQ(s.font.height, -12) << "a font without a size keeps the stored size";
}

// The last --highlight wins, and its value is read without regard to case; a later --no-highlight
// turns highlighting off. Language names map to one name (C++ to cpp, bash to shell) without
// turning highlighting on. A job option that asks for monochrome or Gray turns on mono
// highlighting, while print-color-mode=color does not.
TEST(RunOptions, highlighting_is_asked_for_in_colour_or_mono_and_the_language_by_any_name) {
    struct Case {
        Args arguments;
        bool highlight;
        bool mono;
        std::string language;
    } cases[] = {
        {{}, false, false, ""},
        {{"--highlight"}, true, false, ""},
        {{"--highlight=mono"}, true, true, ""},
        {{"--highlight=MONO", "--highlight=color"}, true, false, ""},
        {{"--highlight=mono", "--no-highlight"}, false, false, ""},
        {{"--language=C++", "--highlight"}, true, false, "cpp"},
        {{"--language", "bash"}, false, false, "shell"},
        // A monochrome job: bold, italic and grey.
        {{"--highlight", "--option", "print-color-mode=monochrome"}, true, true, ""},
        {{"--highlight", "--option=ColorModel=Gray"}, true, true, ""},
        {{"--highlight", "--option=print-color-mode=color"}, true, false, ""},
    };
    for (const Case& c : cases) {
        ListingSettings s;
        // Cleared first, so the comparison is with the case's expected language and not with
        // whatever ListingSettings starts with.
        s.language = "";
        applyRunOptions(parsed(c.arguments), s);
        EXPECT_EQ(s.highlight, c.highlight) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(s.highlightMono, c.mono) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(s.language, c.language) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_TRUE(parsed({"--highlight"}).printOptionGiven());
    EXPECT_TRUE(parsed({"--list-languages"}).listLanguages);
    // One language a line, its name first, as the completion reads it.
    const std::string list = languageList();
    // A newline is put in front so that the first line of the list matches a pattern the same way
    // as the others.
    for (const char* line : {"\nc ", "\ndiff ", "\npython ", "\nshell ", "\nyaml "})
        EXPECT_NE(("\n" + list).find(line), std::string::npos) << line << " in\n" << list;
}

// Each refusal is found by part of its message. The ranges can be read off the cases: --columns
// takes 1 to 32767 and --copies 1 to 999. A --time-format may be at most 259 characters, may name
// only known conversions, must not end with a lone %, and must give a date that is not blank.
TEST(RunOptions, bad_values_and_unknown_options_are_usage_errors_naming_what_is_wrong) {
    struct Case {
        Args arguments;
        const char* said;
    } cases[] = {
        {{"--frobnicate"}, "unknown or ambiguous option --frobnicate"},
        {{"-x", "a.c"}, "unknown option -x"},
        {{"--co=2"}, "ambiguous option --co"},  // --columns or --copies
        {{"--columns"}, "option --columns needs a value"},
        {{"a.c", "-o"}, "option -o needs a value"},
        {{"--batch=yes"}, "option --batch takes no value"},
        {{"--columns=0"}, "--columns takes a whole number from 1 to 32767, not '0'"},
        {{"--columns=two"}, "not 'two'"},
        {{"--columns=2x"}, "not '2x'"},
        {{"--tabs=-1"}, "--tabs takes a whole number"},
        {{"--copies=1000"}, "--copies takes a whole number from 1 to 999"},
        {{"--paper=b5"}, "--paper takes a4, letter, legal, a3 or a5, not 'b5'"},
        {{"--font=12"}, "--font takes \"FACE SIZE\""},
        {{"--font=Mono 0"}, "--font takes"},
        {{"--font=Mono 9.5"}, "--font takes"},
        {{"--encoding=latin-2000"},
         "--encoding: iconv knows no encoding called 'latin-2000' (iconv --list lists those it "
         "knows; auto finds it file by file)"},
        {{"--encoding="},
         "--encoding: iconv knows no encoding called '' (iconv --list lists those it knows; auto "
         "finds it file by file)"},
        {{"--option=sides"}, "--option takes KEY=VALUE"},
        {{"--option==x"}, "--option takes KEY=VALUE"},
        {{"--output="}, "--output needs a file name"},
        {{"-o", "out.pdf", "-P", "lp"}, "--output and --printer cannot be used together"},
        {{"--time-format=" + std::string(300, 'x')}, "--time-format is longer than 259"},
        {{"--time-format=%F %T"}, "--time-format '%F %T': %F is not a conversion this program"},
        {{"--time-format=%Y %\xC3\xA9"}, "%\xC3\xA9 is not a conversion this program knows"},
        {{"--time-format=%Y%"}, "--time-format '%Y%': ends with a lone %"},
        {{"--time-format="}, "--time-format '': gives an empty date"},
        {{"--time-format= \t "}, "gives an empty date"},
        {{"--highlight=sepia"}, "--highlight takes mono or color, not 'sepia'"},
        {{"--language=cobol"}, "--language takes one of c, cpp, diff,"},
        {{"--language"}, "option --language needs a value"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine line = parseCommandLine(c.arguments);
        EXPECT_NE(line.error.find(c.said), std::string::npos)
            << ::testing::PrintToString(c.arguments) << " said: " << line.error;
    }
}

// -r0 is the two short flags -r and -0 written together. The --pages value keeps its text for the
// print job. Each refused combination must begin its error with the quoted words, which is
// stricter than the substring search in the test above.
TEST(RunOptions, the_options_of_one_document_of_many_files_are_read_and_checked_together) {
    const RunOptions o = parsed(
        {"-r0", "--files-from=list", "--toc", "-o", "x.pdf", "--pages=2-3,9", "--nup", "4", "src"});
    EXPECT_TRUE(o.recursive);
    EXPECT_TRUE(o.nullSeparated);
    EXPECT_EQ(o.filesFrom, "list");
    EXPECT_TRUE(o.contents);
    ASSERT_TRUE(o.pages);
    EXPECT_EQ(o.pages->jobValue(), "2-3,9");
    EXPECT_EQ(o.pagesPerSheet, 4);
    EXPECT_EQ(o.files, Args{"src"});
    EXPECT_TRUE(parsed({"-r", "src"}).printOptionGiven()) << "it implies --batch";

    const struct {
        Args arguments;
        const char* error;
    } refused[] = {
        {{"--nup=3", "a.c"}, "--nup takes 2 or 4 (pages on each sheet), not '3'"},
        {{"--pages=3-1", "a.c"}, "--pages: '3-1' runs backwards: write 1-3"},
        {{"--toc", "a.c"}, "--toc makes one document of every file: it needs --output"},
        {{"-0", "a.c"}, "-0 (--null) is for the list of --files-from"},
        {{"--files-from=-", "-"}, "standard input cannot be both the list of --files-from"},
    };
    for (const auto& c : refused) {
        const std::string error = parseCommandLine(c.arguments).error;
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
}

// A font value is face words, then an optional size from 1 to 1000 in plain digits, then style
// words in any order and case. Spaces around and between the face words are squeezed to one. In
// FontChoice the first flag is bold and the second italic, as "Courier bold" shows. A value with
// no face, an empty value, or a face longer than 31 bytes is refused.
TEST(RunOptions, a_font_is_a_face_with_an_optional_size_and_style_words) {
    struct Case {
        const char* value;
        std::optional<FontChoice> font;
    } cases[] = {
        {"Liberation Mono 10", FontChoice{"Liberation Mono", 10, false, false}},
        {"Liberation Mono", FontChoice{"Liberation Mono", {}, false, false}},
        {"  DejaVu   Sans Mono 8 italic Bold ", FontChoice{"DejaVu Sans Mono", 8, true, true}},
        {"Courier bold", FontChoice{"Courier", {}, true, false}},
        {"Source Code Pro 1000", FontChoice{"Source Code Pro", 1000, false, false}},
        {"Mono 1001", std::nullopt},
        {"Courier New -10", std::nullopt},
        {"Courier New +10", std::nullopt},
        {"Courier New .5", std::nullopt},
        {"Courier New 10", FontChoice{"Courier New", 10, false, false}},
        {"10 bold", std::nullopt},
        {"", std::nullopt},
        {"A face name that is longer than thirty-one bytes 10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFontChoice(c.value), c.font) << c.value;
}

}  // namespace
