#include "orientation/flip_printer.h"

namespace orientation {

namespace {

// Reports a failure under the switch's caption.
void Error(const SwitchServices& services, const std::string& text) {
    services.messageBox(text, kCaption);
}

}  // namespace

std::optional<platform::DeviceNames> printerOfEntry(std::string_view entry) {
    if (entry.empty()) return std::nullopt;
    platform::DeviceNames printer = platform::splitDeviceEntry(entry);
    // A driver named without an extension is the file NAME.DRV; one with a "." is used as
    // written.
    if (printer.driver.find('.') == std::string::npos) printer.driver += ".DRV";
    return printer;
}

std::string driverMessage(const platform::DeviceNames& printer) {
    return std::string(kDriverMessage) + " Printer \"" + printer.device + "\", driver \"" +
           printer.driver + "\".";
}

int orientThroughSettings(const SwitchServices& services, short newOrientation,
                          const platform::DeviceNames& printer, std::string* storeError) {
    std::unique_ptr<platform::PrinterDriver> driver = services.loadDriver(printer.driver);
    if (!driver) return -1;
    const std::string& device = printer.device;
    const std::string& port = printer.output;

    // A driver without a settings record cannot take an orientation this way; the caller
    // then tries the escape.
    if (driver->exchangeSettings(nullptr, device, port, nullptr, platform::kSettingsSize) < 1)
        return -1;
    // The record starts with no orientation, so a read that fails leaves 0, which is judged a
    // failure, rather than an orientation nobody read.
    platform::DeviceMode devMode;
    devMode.orientation = 0;
    driver->exchangeSettings(&devMode, device, port, nullptr, platform::kCopySettingsOut);
    if (devMode.orientation == newOrientation) return devMode.orientation;

    devMode.orientation = newOrientation;
    const bool stored =
        driver->exchangeSettings(nullptr, device, port, &devMode,
                                 platform::kMergeSettingsIn | platform::kStoreAsDefaults) >= 0;
    const std::string why = stored ? std::string() : driver->lastError();
    devMode.orientation = 0;
    driver->exchangeSettings(&devMode, device, port, &devMode, platform::kCopySettingsOut);
    // An orientation read back after a store that failed is the old one: the change did not
    // last. A read that failed as well is the driver's failure.
    if (!stored && isValidOrientation(devMode.orientation)) {
        if (storeError) *storeError = why;
        return kStoreFailed;
    }
    return devMode.orientation;
}

int orientThroughEscape(const SwitchServices& services, short newOrientation,
                        const platform::DeviceNames& printer) {
    std::unique_ptr<platform::PrinterDriver> driver = services.loadDriver(printer.driver);
    if (!driver) return -1;
    std::unique_ptr<platform::DeviceContext> dc =
        driver->createDeviceContext(printer.device, printer.output, nullptr);
    if (!dc) return -1;
    int orientation = dc->escape(platform::kEscapePaperOrientation, nullptr, 0);
    if (orientation != newOrientation) {
        OrientationRecord record;
        record.orientation = static_cast<std::uint32_t>(static_cast<std::int32_t>(newOrientation));
        dc->escape(platform::kEscapePaperOrientation, &record, sizeof record);
        orientation = dc->escape(platform::kEscapePaperOrientation, nullptr, 0);
    }
    return orientation;
}

int flipPrinter(const SwitchServices& services, short newOrientation) {
    std::optional<platform::DeviceNames> printer = printerOfEntry(services.deviceEntry);
    if (!printer) {
        Error(services, kNoPrinterMessage);
        return -1;
    }
    std::string storeError;
    int result = orientThroughSettings(services, newOrientation, *printer, &storeError);
    if (result == kStoreFailed) {
        const std::string text = std::string(kStoreMessage) +
                                 (storeError.empty() ? std::string(".") : ": " + storeError);
        services.messageBox(text, kCaption);
        return result;
    }
    if (result < 0) result = orientThroughEscape(services, newOrientation, *printer);
    if (isValidOrientation(result)) return result;
    Error(services, driverMessage(*printer));
    return result;
}

bool isValidOrientation(int result) {
    return result == DMORIENT_PORTRAIT || result == DMORIENT_LANDSCAPE;
}

}  // namespace orientation
