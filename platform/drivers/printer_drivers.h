// The printer drivers built into the programs: finding a driver by name, the printers they
// serve, the default printer, and device contexts for printing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printing/printer_driver.h"

namespace platform {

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

/// Stores `paperSize` as the printer's default paper through its driver, so that the next
/// printerSettings() reports it. False, with the driver's reason in `error` (possibly empty),
/// when the driver is unknown or cannot store it.
bool storePaperSize(const DeviceNames& printer, int paperSize, std::string& error);

/// A device context for `printer` with `mode`; null when the driver is unknown or the
/// context cannot be made.
std::unique_ptr<DeviceContext> createPrinterContext(const DeviceNames& printer,
                                                    const DeviceMode* mode);

}  // namespace platform
