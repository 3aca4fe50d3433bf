#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

/// The About box's build line, "%s Build of %s": the program file's name in capitals and its
/// modification time as "%c" gives it ("12/31/93 23:59:59"). Without a time, "... Build of
/// unknown date".
std::string formatBuildLine(std::string_view programPath, const std::optional<std::tm>& modified);
