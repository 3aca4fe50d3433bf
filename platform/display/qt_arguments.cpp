/*
 * Splits a program's arguments into the options Qt's application object takes and the program's
 * own, using three fixed tables of Qt option names. qtOptionLength is the one classifier.
 * sortQtArguments and qtOptionValue both walk the list with it and step over a value option's next
 * argument, so a value such as "xcb" is never classified on its own. ignoredArgumentsWarning turns
 * the arguments a program does not use into a line for stderr.
 */
#include "platform/display/qt_arguments.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Qt's options that take the next argument as their value: those of the application
// classes, of the platform integration and of the X11 platform.
constexpr std::array<std::string_view, 16> kValueOptions = {"platform",
                                                            "platformpluginpath",
                                                            "platformtheme",
                                                            "plugin",
                                                            "qwindowgeometry",
                                                            "qwindowtitle",
                                                            "qwindowicon",
                                                            "geometry",
                                                            "title",
                                                            "icon",
                                                            "session",
                                                            "style",
                                                            "stylesheet",
                                                            "display",
                                                            "name",
                                                            "visual"};

// Qt's options that stand alone.
constexpr std::array<std::string_view, 6> kFlagOptions = {"reverse", "widgetcount", "nograb",
                                                          "dograb",  "sync",        "testability"};

// Qt's options written as -name=value.
constexpr std::array<std::string_view, 3> kJoinedOptions = {
    "style=", "stylesheet=", "qmljsdebugger="};

// The option's name without its one or two leading dashes; empty for anything else.
std::string_view OptionName(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') return {};
    // Both "-platform" and "--platform" give "platform". A lone "-" is rejected by the size check,
    // and "--" leaves an empty name, which callers treat as not Qt's.
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

// A linear search is enough: the tables hold at most 16 names.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

int qtOptionLength(const std::vector<std::string>& arguments, std::size_t at) {
    if (at >= arguments.size()) return 0;
    const std::string_view name = OptionName(arguments[at]);
    if (name.empty()) return 0;
    // A value option given last, with nothing after it, still counts as Qt's, with length 1.
    // qtOptionValue then finds no value for it.
    if (Contains(kValueOptions, name)) return at + 1 < arguments.size() ? 2 : 1;
    if (Contains(kFlagOptions, name)) return 1;
    // Prefix match on the name: "-style=fusion" gives "style=fusion", which starts with "style=".
    // A bare "-style" was already taken above as a value option.
    for (std::string_view joined : kJoinedOptions) {
        if (name.substr(0, joined.size()) == joined) return 1;
    }
    return 0;
}

SortedArguments sortQtArguments(const std::vector<std::string>& arguments) {
    SortedArguments sorted;
    // The index advances inside the body, by one for the program's argument or by the option's
    // length for Qt's, so a value stays with its option.
    for (std::size_t at = 0; at < arguments.size();) {
        const int length = qtOptionLength(arguments, at);
        if (length == 0) {
            sorted.own.push_back(arguments[at++]);
            continue;
        }
        for (int i = 0; i < length; ++i) sorted.qt.push_back(arguments[at++]);
    }
    return sorted;
}

std::optional<std::string> qtOptionValue(const std::vector<std::string>& arguments,
                                         std::string_view name) {
    std::optional<std::string> value;
    for (std::size_t at = 0; at < arguments.size();) {
        const int length = qtOptionLength(arguments, at);
        // A later occurrence overwrites an earlier one: "-platform xcb -platform offscreen" gives
        // "offscreen". The joined form "-style=x" has length 1, so it is never found under the
        // name "style".
        if (length == 2 && OptionName(arguments[at]) == name) value = arguments[at + 1];
        // Non-Qt arguments have length 0 and still advance by one.
        at += std::max(length, 1);
    }
    return value;
}

std::string ignoredArgumentsWarning(std::string_view program,
                                    const std::vector<std::string>& ignored) {
    if (ignored.empty()) return {};
    std::string line(program);
    // "argument" for one ignored item, "arguments" for several.
    line += ignored.size() == 1 ? ": ignoring argument" : ": ignoring arguments";
    for (const std::string& argument : ignored) {
        line += " '";
        for (const char c : argument) {
            const auto byte = static_cast<unsigned char>(c);
            // Only control bytes and DEL become '?'. Bytes from 0x80 up are kept, so UTF-8 text
            // passes through whole.
            line += byte < 0x20 || byte == 0x7f ? '?' : c;
        }
        line += '\'';
    }
    return line + '\n';
}

}  // namespace platform
