/*
 * Splits a "device,driver,port" entry into its names: splitDeviceEntry keeps whatever parts are
 * present, and parseDeviceEntry refuses an entry that lacks a device or a driver.
 */
#include "platform/printing/printer_records.h"

namespace platform {

DeviceNames splitDeviceEntry(std::string_view entry) {
    auto skipBlanks = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        return s;
    };
    DeviceNames names;
    const size_t first = entry.find(',');
    names.device = std::string(entry.substr(0, first));
    if (first == std::string_view::npos) return names;
    const std::string_view rest = skipBlanks(entry.substr(first + 1));
    // Only the first two commas split, and only leading spaces are skipped: "PDF, PDF, a,b" gives
    // device "PDF", driver "PDF", output "a,b"; "PDF" alone leaves the driver empty.
    const size_t second = rest.find(',');
    names.driver = std::string(rest.substr(0, second));
    if (second != std::string_view::npos)
        names.output = std::string(skipBlanks(rest.substr(second + 1)));
    return names;
}

std::optional<DeviceNames> parseDeviceEntry(std::string_view entry) {
    DeviceNames names = splitDeviceEntry(entry);
    if (names.device.empty() || names.driver.empty()) return std::nullopt;
    return names;
}

}  // namespace platform
