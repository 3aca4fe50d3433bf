// The listing printer's version: the line its About box shows, and the number --version
// prints, taken from that line.
#pragma once

#include <string_view>

/// The About box's version line.
inline constexpr char kVersionLine[] = "Version 1.1";
/// The version number alone, as --version prints it after the program's name.
inline constexpr std::string_view kVersion = std::string_view(kVersionLine).substr(8);
