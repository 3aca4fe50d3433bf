// The printer records with no Qt: which printer (device names), its settings for a document
// (device mode) with their constants, the "Device" entry that names a printer, and paper sizes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Field bits of the device-mode record: which settings the printer supports.
constexpr std::uint32_t kHasOrientation = 0x0001;
constexpr std::uint32_t kHasPaperSize = 0x0002;
constexpr std::uint32_t kHasCopies = 0x0100;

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
struct DeviceMode {
    std::string deviceName;
    std::uint32_t fields = 0;
    int orientation = kOrientPortrait;
    int paperSize = kPaperA4;
    int copies = 1;
    /// Further job attributes for this run only, by name and value, passed to printers that
    /// take them (CUPS) as they are; never stored.
    std::vector<std::pair<std::string, std::string>> jobOptions;
    /// Pages on each sheet (1, 2 or 4), for this run only, on printers that lay the sheets out
    /// themselves (the PDF printer); never stored.
    int pagesPerSheet = 1;
    bool operator==(const DeviceMode&) const = default;
};

/// Which printer: the driver that serves it, its device name and its output (port).
struct DeviceNames {
    std::string driver;
    std::string device;
    std::string output;
    bool operator==(const DeviceNames&) const = default;
};

/// Splits a "device,driver,port" entry into its fields: the device runs to the first comma,
/// blanks after a comma are skipped, the port keeps any further commas. A field the entry
/// lacks is empty.
DeviceNames splitDeviceEntry(std::string_view entry);

/// The printer a "device,driver,port" entry names, split as splitDeviceEntry does. Nothing
/// when the entry lacks a device or a driver.
std::optional<DeviceNames> parseDeviceEntry(std::string_view entry);

/// The system's default paper as libpaper names it ($PAPERSIZE, the file $PAPERCONF names,
/// /etc/papersize) when it is one the printers know, else the locale's LC_PAPER, else A4.
int systemPaperSize();

/// The paper code for a paper name ("a4", "letter", ...), or 0 when unknown.
int paperSizeFromName(std::string_view name);

/// True for the paper codes the printers know.
bool isKnownPaperSize(int paperSize);

/// The width and height of a paper code, in millimetres (A4 for unknown codes).
void paperDimensions(int paperSize, double& widthMm, double& heightMm);

}  // namespace platform
