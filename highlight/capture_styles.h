#pragma once

#include <optional>
#include <string_view>

#include "highlight/style.h"

namespace highlight {

/// The style of a highlight query's capture name: the longest dotted prefix of `name` that
/// has one ("function.method.builtin" prints as "function"). Nothing for names that print
/// plain (variables, operators, punctuation) and for names no prefix of which is known, so
/// that a later pattern of the query may still style the text.
std::optional<Style> styleForCapture(std::string_view name);

}  // namespace highlight
