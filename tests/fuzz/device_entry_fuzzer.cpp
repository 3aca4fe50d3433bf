// The "Device" entry of win.ini: any text parses without harm, and what it gives (device,
// driver, port) written out again parses to the same thing.
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/printing/printer_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const auto names = platform::parseDeviceEntry(entry);
    if (!names) return 0;
    FUZZ_CHECK(!names->device.empty() && !names->driver.empty());
    FUZZ_CHECK(names->device.find(',') == std::string::npos);
    FUZZ_CHECK(names->driver.find(',') == std::string::npos && names->driver.front() != ' ');
    FUZZ_CHECK(names->output.empty() || names->output.front() != ' ');
    FUZZ_CHECK(entry.rfind(names->device + ",", 0) == 0);

    const auto again =
        platform::parseDeviceEntry(names->device + "," + names->driver + "," + names->output);
    FUZZ_CHECK(again && again->device == names->device && again->driver == names->driver &&
               again->output == names->output);
    return 0;
}
