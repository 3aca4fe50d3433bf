#pragma once

#include <string>

/// True when a font family called `face` (in any case) is installed: one the font dialog
/// offers.
bool fontFamilyInstalled(const std::string& face);
