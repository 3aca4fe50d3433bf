/*
 * Builds the build line from the program file's title in capitals and its modification time
 * written by formatStamp as "%c".
 */
#include "dialogs/about_text.h"

#include "listing/time_stamp.h"
#include "platform/system/paths.h"

std::string formatBuildLine(std::string_view programPath, const std::optional<std::tm>& modified) {
    std::string title(platform::fileTitle(programPath));
    // Only ASCII a to z change; any other byte stays as it is.
    for (char& c : title)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    std::string when = "unknown date";
    if (modified) {
        char stamp[kMaxStampLength + 1] = "";
        formatStamp(stamp, sizeof stamp, "%c", *modified);
        when = stamp;
    }
    return title + " Build of " + when;
}
