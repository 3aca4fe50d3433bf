// The "Device" entry that names a printer: split into its fields, and accepted as a printer
// only with a device and a driver.
#include <gtest/gtest.h>

#include "platform/printing/printer_records.h"

namespace {

using platform::DeviceNames;

TEST(DeviceEntry, splits_into_device_driver_and_port_and_needs_a_device_and_a_driver) {
    struct Case {
        const char* entry;
        DeviceNames fields;  // driver, device, output
        bool printer;
    };
    const Case cases[] = {
        {"Print to PDF,PDF,/home/me/out", {"PDF", "Print to PDF", "/home/me/out"}, true},
        {"testq,  CUPS,  ", {"CUPS", "testq", ""}, true},
        {"Laser,LASER,FILE:,LPT1:", {"LASER", "Laser", "FILE:,LPT1:"}, true},
        {"Laser ,\tLASER ,LPT1: ", {"\tLASER ", "Laser ", "LPT1: "}, true},
        {"Plain,TEXT", {"TEXT", "Plain", ""}, true},
        {"Plain", {"", "Plain", ""}, false},
        {"Laser,  ,LPT1:", {"", "Laser", "LPT1:"}, false},
        {",PDF,/tmp", {"PDF", "", "/tmp"}, false},
        {"", {"", "", ""}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::splitDeviceEntry(c.entry), c.fields) << c.entry;
        const auto printer = platform::parseDeviceEntry(c.entry);
        EXPECT_EQ(printer.has_value(), c.printer) << c.entry;
        if (printer) {
            EXPECT_EQ(*printer, c.fields) << c.entry;
        }
    }
}

}  // namespace
