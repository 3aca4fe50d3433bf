#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_context.h"

namespace platform {

/// Field bits of the device-mode record: which settings the printer supports.
constexpr std::uint32_t kDmOrientation = 0x0001;
constexpr std::uint32_t kDmPaperSize = 0x0002;
constexpr std::uint32_t kDmCopies = 0x0100;

/// Orientation values of the device-mode record.
constexpr int kOrientPortrait = 1;
constexpr int kOrientLandscape = 2;

/// Paper-size codes of the device-mode record.
constexpr int kPaperLetter = 1;
constexpr int kPaperLegal = 5;
constexpr int kPaperA3 = 8;
constexpr int kPaperA4 = 9;
constexpr int kPaperA5 = 11;

/// One printer's settings for a document: orientation, paper and copies, each valid when
/// its bit is set in `fields`.
struct DevMode {
    std::string deviceName;
    std::uint32_t fields = 0;
    int orientation = kOrientPortrait;
    int paperSize = kPaperA4;
    int copies = 1;
    bool operator==(const DevMode&) const = default;
};

/// Which printer: the driver that serves it, its device name and its output (port).
struct DevNames {
    std::string driver;
    std::string device;
    std::string output;
    bool operator==(const DevNames&) const = default;
};

/// Modes of PrinterDriver::extDeviceMode, combinable as in mode 9 (in-buffer, out-default).
constexpr int kDmSize = 0;
constexpr int kDmOutDefault = 1;
constexpr int kDmOutBuffer = 2;
constexpr int kDmInBuffer = 8;

/// Result of extDeviceMode for the modes other than the size query.
constexpr int kDmOk = 1;

/// A printer driver built into the program. Drivers are found by name, never loaded from a
/// path read out of a settings file.
class PrinterDriver {
  public:
    virtual ~PrinterDriver() = default;

    /// The driver's name as device-names records and win.ini carry it ("PDF").
    virtual std::string name() const = 0;

    /// The printers this driver serves now.
    virtual std::vector<DevNames> printers() = 0;

    /// The printer the system names as its default, if this driver knows of one.
    virtual std::optional<DevNames> systemDefault() { return std::nullopt; }

    /// The settings interface of a driver. Mode 0 returns the size of the record; otherwise
    /// kDmInBuffer merges `in` into the current settings, kDmOutDefault stores them as the
    /// printer's defaults and kDmOutBuffer copies them to `out`. Returns kDmOk, or a negative
    /// value when the printer is unknown or the defaults cannot be stored.
    virtual int extDeviceMode(DevMode* out, const std::string& device, const std::string& port,
                              const DevMode* in, int mode) = 0;

    /// Makes a device context that prints on `device` at `port` with `mode` (the printer's
    /// defaults when null). Null when it cannot be made.
    virtual std::unique_ptr<DeviceContext> createDC(const std::string& device,
                                                    const std::string& port,
                                                    const DevMode* mode) = 0;
};

/// The driver called `fileName`, with or without its ".DRV" extension, in any case; null when
/// no built-in driver has that name.
std::unique_ptr<PrinterDriver> loadPrinterDriver(std::string_view fileName);

/// Every printer: the built-in PDF printer first, then every CUPS destination.
std::vector<DevNames> listPrinters();

/// The default printer: the "Device" entry of section "windows" of win.ini; when that key is
/// absent, the CUPS default destination if a server answers, else the built-in PDF printer.
/// An explicitly empty entry means there is no default printer.
std::optional<DevNames> defaultPrinter();

/// The printer's current settings, as its driver reports them.
std::optional<DevMode> printerSettings(const DevNames& printer);

/// A device context for `printer` with `mode`; null when the driver is unknown or the
/// context cannot be made.
std::unique_ptr<DeviceContext> createPrinterDC(const DevNames& printer, const DevMode* mode);

/// Parses a "device,driver,port" entry: blanks after a comma are skipped, the port keeps
/// any further commas. Nothing when the entry lacks a device or a driver.
std::optional<DevNames> parseDeviceEntry(std::string_view entry);

/// The system's default paper: /etc/papersize, else the locale's LC_PAPER, else A4.
int systemPaperSize();

/// The paper code for a paper name ("a4", "letter", ...), or 0 when unknown.
int paperSizeFromName(std::string_view name);

/// True for the paper codes the printers know.
bool isKnownPaperSize(int paperSize);

/// The width and height of a paper code, in millimetres (A4 for unknown codes).
void paperDimensions(int paperSize, double& widthMm, double& heightMm);

}  // namespace platform
