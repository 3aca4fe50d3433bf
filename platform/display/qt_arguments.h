// The command-line options a Qt application takes for itself (platform, display, style,
// window geometry ...), told apart from a program's own before any Qt object exists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A program's arguments sorted in two: Qt's own options with their values, and the rest,
/// each in the order given.
struct SortedArguments {
    std::vector<std::string> qt;
    std::vector<std::string> own;
};

/// The number of arguments from `arguments[at]` on that make one of Qt's own options: 2 for
/// an option and its value, 1 for an option alone, 0 when `arguments[at]` is not Qt's.
int qtOptionLength(const std::vector<std::string>& arguments, std::size_t at);

/// Sorts `arguments` (those after the program name) into Qt's options and the program's own.
SortedArguments sortQtArguments(const std::vector<std::string>& arguments);

/// The value Qt takes for its option `name` (without dashes, e.g. "platform") from
/// `arguments`, the last one given; nothing when the option is absent or has no value.
std::optional<std::string> qtOptionValue(const std::vector<std::string>& arguments,
                                         std::string_view name);

/// One line for stderr saying that `program` ignores `ignored` (each quoted, control
/// characters shown as '?'); empty when nothing is ignored.
std::string ignoredArgumentsWarning(std::string_view program,
                                    const std::vector<std::string>& ignored);

}  // namespace platform
