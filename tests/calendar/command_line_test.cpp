#include "calendar/command_line.h"

#include <gtest/gtest.h>

namespace lunard {
namespace {

TEST(calendar_command_line, help_and_version_answer_and_anything_else_fails) {
    using Action = CommandLine::Action;
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        const char* messageStart;
    };
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"--help"}, Action::PrintHelp, "Usage: lunard"},
        {{"-h"}, Action::PrintHelp, "Usage: lunard"},
        {{"--help", "stray"}, Action::PrintHelp, "Usage: lunard"},
        {{"--version"}, Action::PrintVersion, "lunard " SUITE_VERSION "\n"},
        {{"--bogus"}, Action::Fail, "lunard: unknown argument '--bogus'"},
        {{"stray", "--help"}, Action::Fail, "lunard: unknown argument 'stray'"},
        {{""}, Action::Fail, "lunard: unknown argument ''"},
    };
    for (const Case& c : cases) {
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action) << c.messageStart;
        EXPECT_EQ(command.message.rfind(c.messageStart, 0), 0u) << command.message;
    }
}

}  // namespace
}  // namespace lunard
