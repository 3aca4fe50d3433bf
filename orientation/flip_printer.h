// The orientation switch as plain logic: reading the default-printer entry, setting the
// orientation through the printer's driver, judging the outcome and reporting a failure.
// The drivers, the entry and the message box come in through SwitchServices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printing/printer_driver.h"

namespace orientation {

/// Orientation values, as the device-mode record and the orientation escape carry them.
constexpr short DMORIENT_PORTRAIT = platform::kOrientPortrait;
constexpr short DMORIENT_LANDSCAPE = platform::kOrientLandscape;

/// Caption and texts of the failure messages; the landscape build uses the same caption.
inline constexpr const char* kCaption = "PORTRAIT";
inline constexpr const char* kNoPrinterMessage = "Can't find default printer.";
inline constexpr const char* kDriverMessage =
    "Printer driver does not support orientation, or can't interpret return.";
/// The start of the message when the driver took the orientation but could not store it as
/// the printer's default; the driver's reason follows after ": " when it gives one.
inline constexpr const char* kStoreMessage = "Can't store the printer's new orientation";

/// orientThroughSettings's result when the driver could not store the orientation.
constexpr int kStoreFailed = -2;

/// The input record of the orientation escape, 20 bytes.
struct OrientationRecord {
    std::uint32_t orientation = 0;  ///< the requested orientation, sign-extended
    std::uint32_t Reserved[4] = {};
};
static_assert(sizeof(OrientationRecord) == 20);

/// What the switch takes from outside: the default printer's entry, the printer drivers and
/// a message box.
struct SwitchServices {
    /// The default printer's "device,driver,port" entry; empty when there is none.
    std::string deviceEntry;
    /// The driver with the driver file name given; null when there is none
    /// (platform::loadPrinterDriver).
    std::function<std::unique_ptr<platform::PrinterDriver>(std::string_view fileName)> loadDriver;
    /// Shows a failure message with the stop icon and an OK button.
    std::function<void(const std::string& text, const std::string& caption)> messageBox;
};

/// The printer a default-printer entry names: its device, driver and port as
/// platform::splitDeviceEntry gives them, with the driver as a file name (a driver named
/// without "." gets ".DRV"). Nothing when the entry is empty.
std::optional<platform::DeviceNames> printerOfEntry(std::string_view entry);

/// kDriverMessage followed by the printer's name and its driver's file name, each quoted, so
/// that the user knows which printer and which driver failed.
std::string driverMessage(const platform::DeviceNames& printer);

/// Sets the orientation through the driver's settings interface (exchangeSettings), storing it
/// as the printer's default. Returns the orientation read back (0 when no read succeeds), -1
/// when the driver cannot be loaded or reports no settings record, or kStoreFailed, with the
/// driver's reason (possibly empty) in `storeError`, when the store failed.
int orientThroughSettings(const SwitchServices& services, short newOrientation,
                          const platform::DeviceNames& printer, std::string* storeError = nullptr);

/// Sets the orientation through the orientation escape on a device context of the printer.
/// Returns the orientation the escape reports last, or -1 when no device context can be made.
int orientThroughEscape(const SwitchServices& services, short newOrientation,
                        const platform::DeviceNames& printer);

/// Sets the default printer's orientation to `newOrientation`, reporting a failure through the
/// message box. Returns the orientation the driver reports (1 or 2 on success), -1 when there
/// is no default printer, kStoreFailed when the driver could not store it, or the failing
/// value.
int flipPrinter(const SwitchServices& services, short newOrientation);

/// True when flipPrinter's result is a valid orientation, which counts as success.
bool isValidOrientation(int result);

}  // namespace orientation
