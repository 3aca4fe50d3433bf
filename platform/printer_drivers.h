// The printer drivers built into the programs: the driver interface, finding a driver by
// name, the printers they serve, the default printer, and device contexts for printing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device_context.h"
#include "platform/printer_records.h"

namespace platform {

/// Modes of PrinterDriver::extDeviceMode, combinable (kDmInBuffer | kDmOutDefault merges
/// settings in and stores them as the defaults).
constexpr int kDmSize = 0;
constexpr int kDmOutDefault = 1;
constexpr int kDmOutBuffer = 2;
constexpr int kDmInBuffer = 8;

/// Result of extDeviceMode for the modes other than the size query.
constexpr int kDmOk = 1;

/// The printer escape that reads and sets the paper orientation on the device contexts the
/// built-in drivers make. Its input record starts with the new orientation as a 32-bit
/// unsigned value (1 portrait, 2 landscape); with no input it only reads.
constexpr int kEscGetSetPaperOrient = 30;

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
    /// kDmInBuffer merges `in` into the current settings, kDmOutDefault stores them as the
    /// printer's defaults and kDmOutBuffer copies them to `out`. Returns kDmOk, or a negative
    /// value when the printer is unknown or the defaults cannot be stored.
    virtual int extDeviceMode(DeviceMode* out, const std::string& device, const std::string& port,
                              const DeviceMode* in, int mode) = 0;

    /// Why the last extDeviceMode call failed, when the driver knows ("win.ini: Permission
    /// denied"); empty otherwise.
    virtual std::string lastError() const { return {}; }

    /// Makes a device context that prints on `device` at `port` with `mode` (the printer's
    /// defaults when null). Null when it cannot be made.
    virtual std::unique_ptr<DeviceContext> createDeviceContext(const std::string& device,
                                                               const std::string& port,
                                                               const DeviceMode* mode) = 0;
};

/// The driver called `fileName`, with or without its ".DRV" extension, in any case; null when
/// no built-in driver has that name.
std::unique_ptr<PrinterDriver> loadPrinterDriver(std::string_view fileName);

/// Every printer: the built-in PDF printer first, then every CUPS destination.
std::vector<DeviceNames> listPrinters();

/// The default printer: the "Device" entry of section "windows" of win.ini; when that key is
/// absent, the CUPS default destination if a server answers, else the built-in PDF printer.
/// An explicitly empty entry means there is no default printer.
std::optional<DeviceNames> defaultPrinter();

/// The default printer's entry as text: the "Device" entry of section "windows" of win.ini as
/// written; when that key is absent, the printer defaultPrinter() falls back to, written as
/// "device,driver,port". An explicitly empty entry stays empty.
std::string defaultPrinterEntry();

/// True when win.ini names the default printer (its "Device" entry is there, even empty).
bool defaultPrinterIsStored();

/// The printer the environment names, as libcups reads it: $LPDEST, else $PRINTER unless it
/// is "lp". Gives the variable's name and its value; nothing when neither names one.
std::optional<std::pair<std::string, std::string>> printerNamedByEnvironment();

/// The printer called `name` (its device name, in any case; "queue/instance" for a CUPS
/// instance) among listPrinters(); nothing when there is none of that name.
std::optional<DeviceNames> findPrinter(std::string_view name);

/// The printer's current settings, as its driver reports them.
std::optional<DeviceMode> printerSettings(const DeviceNames& printer);

/// A device context for `printer` with `mode`; null when the driver is unknown or the
/// context cannot be made.
std::unique_ptr<DeviceContext> createPrinterContext(const DeviceNames& printer,
                                                    const DeviceMode* mode);

}  // namespace platform
