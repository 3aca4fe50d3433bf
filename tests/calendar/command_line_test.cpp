/*
 * Tests parseCommandLine on argument lists without a program name. Help wins wherever it appears,
 * and version prints a one-line answer. Options meant for Qt pass through together with their
 * values, and any other argument is ignored with a single warning line that quotes every ignored
 * argument.
 */
#include "calendar/command_line.h"

#include <gtest/gtest.h>

namespace lunard {
namespace {

TEST(CalendarCommandLine, help_and_version_answer_and_anything_else_is_ignored) {
    using Action = CommandLine::Action;
    using Arguments = std::vector<std::string>;
    struct Case {
        Arguments arguments;
        Action action;
        const char* messageStart;
        Arguments qtArguments;
        const char* warning;
    };
    const Case cases[] = {
        {{}, Action::Run, "", {}, ""},
        {{"--help"}, Action::PrintHelp, "Usage: lunard", {}, ""},
        {{"-h"}, Action::PrintHelp, "Usage: lunard", {}, ""},
        {{"--help", "stray"}, Action::PrintHelp, "Usage: lunard", {}, ""},
        {{"--version"}, Action::PrintVersion, "lunard 2.00\n", {}, ""},
        {{"stray", "--help"}, Action::PrintHelp, "Usage: lunard", {}, ""},
        {{"--bogus"}, Action::Run, "", {}, "lunard: ignoring argument '--bogus'\n"},
        {{""}, Action::Run, "", {}, "lunard: ignoring argument ''\n"},
        {{"-display", ":1", "stray", "-platform", "xcb", "--bogus"},
         Action::Run,
         "",
         {"-display", ":1", "-platform", "xcb"},
         "lunard: ignoring arguments 'stray' '--bogus'\n"},
    };
    for (const Case& c : cases) {
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action) << c.messageStart;
        // rfind with start position 0 can only match at the beginning, so this is a prefix check.
        // An empty messageStart matches any message, which leaves the message unchecked in the Run
        // cases.
        EXPECT_EQ(command.message.rfind(c.messageStart, 0), 0u) << command.message;
        EXPECT_EQ(command.qtArguments, c.qtArguments);
        EXPECT_EQ(command.warning, c.warning);
    }
}

}  // namespace
}  // namespace lunard
