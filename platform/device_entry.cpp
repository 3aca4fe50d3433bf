/*
 * Splits a "device,driver[,output]" entry into its names, dropping spaces after each comma: "lp,
 * pdf, out" gives "lp", "pdf" and "out". An entry with no comma, or with an empty device or
 * driver, gives nothing.
 */
#include "platform/printers.h"

namespace platform {

std::optional<DevNames> parseDeviceEntry(std::string_view entry) {
    auto skipBlanks = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        return s;
    };
    size_t first = entry.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    DevNames names;
    names.device = std::string(entry.substr(0, first));
    std::string_view rest = skipBlanks(entry.substr(first + 1));
    size_t second = rest.find(',');
    // Without a second comma the driver runs to the end and the output stays empty.
    names.driver = std::string(rest.substr(0, second));
    if (second != std::string_view::npos)
        names.output = std::string(skipBlanks(rest.substr(second + 1)));
    if (names.device.empty() || names.driver.empty()) return std::nullopt;
    return names;
}

}  // namespace platform
