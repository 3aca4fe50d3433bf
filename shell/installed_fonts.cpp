/*
 * Compares `face` with each installed family name, ignoring case, and stops at the first match.
 */
#include "shell/installed_fonts.h"

#include <strings.h>

#include "platform/fonts/font_database.h"

bool fontFamilyInstalled(const std::string& face) {
    for (const std::string& family : platform::installedFamilies())
        if (::strcasecmp(family.c_str(), face.c_str()) == 0) return true;
    return false;
}
