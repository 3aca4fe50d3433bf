/*
 * Finds a capture name's style by exact lookup in a fixed table, dropping the last dotted part and
 * looking again until a name matches or no dot is left.
 */
#include "highlight/capture_styles.h"

#include <utility>

namespace highlight {

namespace {

struct Named {
    std::string_view name;
    Style style;
};

// The capture names of the grammars' highlight queries, and ours, with their styles. Names
// not here print plain.
constexpr Named kStyles[] = {
    {"keyword", Style::Keyword},
    {"conditional", Style::Keyword},
    {"repeat", Style::Keyword},
    {"exception", Style::Keyword},
    {"tag", Style::Keyword},
    {"keyword.directive", Style::Preprocessor},
    {"preprocessor", Style::Preprocessor},
    {"include", Style::Preprocessor},
    {"attribute", Style::Preprocessor},
    {"function.macro", Style::Preprocessor},
    {"function.special", Style::Preprocessor},
    {"type", Style::Type},
    {"constructor", Style::Type},
    {"function", Style::Function},
    {"method", Style::Function},
    {"string", Style::String},
    {"escape", Style::String},
    {"character", Style::String},
    {"number", Style::Number},
    {"float", Style::Number},
    {"boolean", Style::Constant},
    {"constant", Style::Constant},
    {"variable.builtin", Style::Constant},
    {"comment", Style::Comment},
};

}  // namespace

// "function.method.builtin" has no entry, so "function.method" is tried, then "function", which
// gives Function. "variable.parameter" falls to "variable", which is not listed, and with no dot
// left the result is nothing. Exact names are tried first, so "keyword.directive" gets
// Preprocessor and not Keyword.
std::optional<Style> styleForCapture(std::string_view name) {
    for (;;) {
        for (const Named& n : kStyles)
            if (n.name == name) return n.style;
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos) return std::nullopt;
        name = name.substr(0, dot);
    }
}

}  // namespace highlight
