// The orientation switch's reading of the default-printer entry through the platform's entry
// parser: any text parses without harm, into fields that are pieces of the entry as the
// parser documents them, and a printer the platform accepts is the same printer to the
// switch but for the driver's file name.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "orientation/flip_printer.h"
#include "platform/printing/printer_records.h"

namespace {

// `text` without the blanks that start it.
std::string_view skipBlanks(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const auto printer = orientation::printerOfEntry(entry);
    FUZZ_CHECK(printer.has_value() == !entry.empty());
    if (!printer) return 0;

    // The device is everything before the first comma.
    const size_t comma = entry.find(',');
    FUZZ_CHECK(printer->device == entry.substr(0, comma));
    FUZZ_CHECK(printer->driver.find(',') == std::string::npos);
    FUZZ_CHECK(printer->driver.find('.') != std::string::npos);
    if (comma == std::string_view::npos) {
        FUZZ_CHECK(printer->driver == ".DRV" && printer->output.empty());
        return 0;
    }
    // The driver is the next field without the blanks that start it, ".DRV" added when it has
    // no "."; the port is the rest after the second comma and its blanks, commas included.
    const size_t second = entry.find(',', comma + 1);
    const std::string_view field = skipBlanks(
        entry.substr(comma + 1, second == std::string_view::npos ? second : second - comma - 1));
    const std::string expected =
        std::string(field) + (field.find('.') == std::string_view::npos ? ".DRV" : "");
    FUZZ_CHECK(printer->driver == expected);
    const std::string_view port = second == std::string_view::npos
                                      ? std::string_view()
                                      : skipBlanks(entry.substr(second + 1));
    FUZZ_CHECK(printer->output == port);

    // The platform's own reading of the entry gives the same printer when it accepts one.
    if (const auto accepted = platform::parseDeviceEntry(entry)) {
        FUZZ_CHECK(accepted->device == printer->device && accepted->output == printer->output);
        FUZZ_CHECK(accepted->driver == std::string(field));
    }
    return 0;
}
