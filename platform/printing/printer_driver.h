// The interface of a printer driver built into the programs, and the codes its settings
// call and its orientation escape use.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printing/device_context.h"
#include "platform/printing/printer_records.h"

namespace platform {

/// Modes of PrinterDriver::exchangeSettings, combinable (kMergeSettingsIn | kStoreAsDefaults merges
/// settings in and stores them as the defaults).
constexpr int kSettingsSize = 0;
constexpr int kStoreAsDefaults = 1;
constexpr int kCopySettingsOut = 2;
constexpr int kMergeSettingsIn = 8;

/// Result of exchangeSettings for the modes other than the size query.
constexpr int kSettingsOk = 1;

/// The printer escape that reads and sets the paper orientation on the device contexts the
/// built-in drivers make. Its input record starts with the new orientation as a 32-bit
/// unsigned value (1 portrait, 2 landscape); with no input it only reads.
constexpr int kEscapePaperOrientation = 30;

/// A printer driver built into the program. Drivers are found by name, never loaded from a
/// path read out of a settings file.
class PrinterDriver {
  public:
    virtual ~PrinterDriver() = default;

    /// The driver's name as device-names records and win.ini carry it ("PDF").
    virtual std::string name() const = 0;

    /// The printers this driver serves now.
    virtual std::vector<DeviceNames> printers() = 0;

    /// The printer the system names as its default, if this driver knows of one.
    virtual std::optional<DeviceNames> systemDefault() { return std::nullopt; }

    /// The settings interface of a driver. Mode 0 returns the size of the record; otherwise
    /// kMergeSettingsIn merges `in` into the current settings, kStoreAsDefaults stores them as the
    /// printer's defaults and kCopySettingsOut copies them to `out`. Returns kSettingsOk, or a
    /// negative value when the printer is unknown or the defaults cannot be stored.
    virtual int exchangeSettings(DeviceMode* out, const std::string& device,
                                 const std::string& port, const DeviceMode* in, int mode) = 0;

    /// Why the last exchangeSettings call failed, when the driver knows ("win.ini: Permission
    /// denied"); empty otherwise.
    virtual std::string lastError() const { return {}; }

    /// Makes a device context that prints on `device` at `port` with `mode` (the printer's
    /// defaults when null). Null when it cannot be made.
    virtual std::unique_ptr<DeviceContext> createDeviceContext(const std::string& device,
                                                               const std::string& port,
                                                               const DeviceMode* mode) = 0;
};

}  // namespace platform
