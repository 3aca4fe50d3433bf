/*
 * Tests that split a command line into the options Qt consumes and the program's own arguments,
 * that read a Qt option's last value, and that format the warning for ignored arguments. Options
 * are accepted with one or two dashes, and relative order is kept within each half of the split.
 */
#include "platform/display/qt_arguments.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Arguments = std::vector<std::string>;

TEST(QtArguments, qt_options_and_their_values_are_told_from_the_programs_own) {
    struct Case {
        const char* name;
        Arguments arguments;
        Arguments qt;
        Arguments own;
    };
    // A value-taking option swallows the next argument even when it looks like an option, as in
    // "-title --help". A value-taking option at the end goes to Qt without a value. Names that
    // only resemble Qt's, such as "-displayx", stay the program's.
    const Case cases[] = {
        {"none", {}, {}, {}},
        {"display and platform",
         {"-display", ":1", "-platform", "xcb"},
         {"-display", ":1", "-platform", "xcb"},
         {}},
        {"double dash", {"--platform", "offscreen"}, {"--platform", "offscreen"}, {}},
        {"a value that looks like an option", {"-title", "--help"}, {"-title", "--help"}, {}},
        {"flags", {"-reverse", "-sync", "-nograb"}, {"-reverse", "-sync", "-nograb"}, {}},
        {"joined values", {"-style=fusion", "x"}, {"-style=fusion"}, {"x"}},
        {"an option missing its value", {"stray", "-display"}, {"-display"}, {"stray"}},
        {"the program's own, in order",
         {"--help", "-geometry", "80x60", "file", "-x", "--version"},
         {"-geometry", "80x60"},
         {"--help", "file", "-x", "--version"}},
        {"near misses are not Qt's",
         {"-displayx", "-", "--", "-stylefusion", "platform"},
         {},
         {"-displayx", "-", "--", "-stylefusion", "platform"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SortedArguments sorted = sortQtArguments(c.arguments);
        EXPECT_EQ(sorted.qt, c.qt);
        EXPECT_EQ(sorted.own, c.own);
    }
}

// The "-platform" and "--platform" spellings are the same option, so the later "offscreen" wins.
// Arguments are paired the same way as in `sortQtArguments`, which is why ":9" after "-title
// -display" is not a display.
TEST(QtArguments, the_value_of_an_option_is_the_last_one_given) {
    const Arguments arguments = {"-platform", "xcb", "-display", ":3", "--platform", "offscreen"};
    EXPECT_EQ(qtOptionValue(arguments, "platform"), "offscreen");
    EXPECT_EQ(qtOptionValue(arguments, "display"), ":3");
    EXPECT_EQ(qtOptionValue(arguments, "style"), std::nullopt);
    // An option's value is not read as an option of its own.
    EXPECT_EQ(qtOptionValue({"-title", "-display", ":9"}, "display"), std::nullopt);
    EXPECT_EQ(qtOptionValue({"-display"}, "display"), std::nullopt);
}

// An empty list gives no line at all. One argument takes the singular wording, and more take the
// plural. Each argument is quoted, even an empty one, and every control character, including
// newline and ESC, is shown as '?'.
TEST(QtArguments, ignored_arguments_make_one_quoted_line) {
    EXPECT_EQ(ignoredArgumentsWarning("lunard", {}), "");
    EXPECT_EQ(ignoredArgumentsWarning("lunard", {"stray"}), "lunard: ignoring argument 'stray'\n");
    EXPECT_EQ(ignoredArgumentsWarning("portrait", {"a", ""}),
              "portrait: ignoring arguments 'a' ''\n");
    EXPECT_EQ(ignoredArgumentsWarning("lunard", {"two\nlines\x1b[2J"}),
              "lunard: ignoring argument 'two?lines?[2J'\n");
}

}  // namespace
}  // namespace platform
