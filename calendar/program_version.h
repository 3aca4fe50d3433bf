// The calendar's version: the line its About box shows, and the number --version prints,
// taken from that line.
#pragma once

#include <string_view>

namespace lunard {

/// The About box's version line.
inline constexpr char kVersionLine[] = "Version 2.00";
/// The version number alone, as --version prints it after the program's name.
inline constexpr std::string_view kVersion = std::string_view(kVersionLine).substr(8);

}  // namespace lunard
