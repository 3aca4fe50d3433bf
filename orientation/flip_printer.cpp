#include "orientation/flip_printer.h"

namespace orientation {

namespace {

// Reports a failure under the switch's caption.
void Error(SwitchPlatform& platform, const char* text) {
    platform.messageBox(text, kCaption);
}

}  // namespace

std::optional<PrintDriver> ParseDeviceEntry(std::string_view entry) {
    if (entry.empty()) return std::nullopt;
    PrintDriver driver;
    std::optional<size_t> driverStart, portStart;
    size_t deviceEnd = entry.size(), driverEnd = entry.size();
    // At each comma the field before it ends and the blanks after it are skipped. The first
    // comma starts the driver field, whose first character is examined in turn (so ",," gives
    // an empty driver); the second starts the port, which runs to the end of the entry.
    for (size_t i = 0; i < entry.size();) {
        if (entry[i] != ',') {
            ++i;
            continue;
        }
        (driverStart ? driverEnd : deviceEnd) = i;
        ++i;
        while (i < entry.size() && entry[i] == ' ') ++i;
        if (driverStart) {
            portStart = i;
            break;
        }
        driverStart = i;
    }
    driver.pPrintType = std::string(entry.substr(0, deviceEnd));
    std::string_view field =
        driverStart ? entry.substr(*driverStart, driverEnd - *driverStart) : std::string_view();
    if (portStart) driver.pPrintPort = std::string(entry.substr(*portStart));
    // A driver named without an extension is the file NAME.DRV; one with a "." is used as
    // written.
    driver.pPrintDriver = std::string(field);
    if (field.find('.') == std::string_view::npos) driver.pPrintDriver += ".DRV";
    return driver;
}

std::optional<PrintDriver> GetPrinterDriver(SwitchPlatform& platform) {
    return ParseDeviceEntry(platform.deviceEntry());
}

int FlipPrinterExtDeviceMode(SwitchPlatform& platform, short sNewOrient,
                             const PrintDriver& driver) {
    std::unique_ptr<DriverLibrary> library = platform.loadLibrary(driver.pPrintDriver);
    if (!library) return -1;
    ExtDeviceModeProc* extDeviceMode = library->extDeviceMode();
    if (!extDeviceMode) return -1;
    const std::string& device = driver.pPrintType;
    const std::string& port = driver.pPrintPort;

    // A driver without a settings record cannot take an orientation this way; the caller
    // then tries the escape.
    if (extDeviceMode->call(nullptr, device, port, nullptr, DM_SIZE) < 1) return -1;
    platform::DevMode devMode;
    extDeviceMode->call(&devMode, device, port, nullptr, DM_OUT_BUFFER);
    if (devMode.orientation != sNewOrient) {
        devMode.orientation = sNewOrient;
        extDeviceMode->call(nullptr, device, port, &devMode, DM_IN_BUFFER | DM_OUT_DEFAULT);
        extDeviceMode->call(&devMode, device, port, &devMode, DM_OUT_BUFFER);
    }
    return devMode.orientation;
}

int FlipPrinterEscape(SwitchPlatform& platform, short sNewOrient, const PrintDriver& driver) {
    std::unique_ptr<PrinterDC> dc =
        platform.createDC(driver.pPrintDriver, driver.pPrintType, driver.pPrintPort);
    if (!dc) return -1;
    int orientation = dc->escape(GETSETPAPERORIENT, nullptr, 0);
    if (orientation != sNewOrient) {
        OrientRecord record;
        record.Orientation = static_cast<std::uint32_t>(static_cast<std::int32_t>(sNewOrient));
        dc->escape(GETSETPAPERORIENT, &record, sizeof record);
        orientation = dc->escape(GETSETPAPERORIENT, nullptr, 0);
    }
    return orientation;
}

int FlipPrinter(SwitchPlatform& platform, short sNewOrient) {
    std::optional<PrintDriver> driver = GetPrinterDriver(platform);
    if (!driver) {
        Error(platform, kNoPrinterMessage);
        return -1;
    }
    int result = FlipPrinterExtDeviceMode(platform, sNewOrient, *driver);
    if (result < 0) result = FlipPrinterEscape(platform, sNewOrient, *driver);
    if (IsValidOrientation(result)) return result;
    Error(platform, kDriverMessage);
    return result;
}

bool IsValidOrientation(int result) {
    return result == DMORIENT_PORTRAIT || result == DMORIENT_LANDSCAPE;
}

}  // namespace orientation
