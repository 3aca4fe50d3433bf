// The orientation switch as plain logic: reading the default-printer entry, setting the
// orientation through the printer's driver, judging the outcome and reporting a failure.
// The platform operations it needs come in through SwitchPlatform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer_drivers.h"

namespace orientation {

/// Orientation values, as the device-mode record and the orientation escape carry them.
constexpr short DMORIENT_PORTRAIT = platform::kOrientPortrait;
constexpr short DMORIENT_LANDSCAPE = platform::kOrientLandscape;

/// The printer escape that reads and sets the paper orientation.
constexpr int GETSETPAPERORIENT = 30;

/// ExtDeviceMode modes: 0 asks for the size of the settings record; DM_OUT_BUFFER reads the
/// settings; DM_IN_BUFFER with DM_OUT_DEFAULT merges a record in and stores the defaults.
constexpr int DM_SIZE = platform::kDmSize;
constexpr int DM_OUT_DEFAULT = platform::kDmOutDefault;
constexpr int DM_OUT_BUFFER = platform::kDmOutBuffer;
constexpr int DM_IN_BUFFER = platform::kDmInBuffer;

/// Caption and texts of the failure messages; the landscape build uses the same caption.
inline constexpr const char* kCaption = "PORTRAIT";
inline constexpr const char* kNoPrinterMessage = "Can't find default printer.";
inline constexpr const char* kDriverMessage =
    "Printer driver does not support orientation, or can't interpret return.";

/// The input record of the orientation escape, 20 bytes.
struct OrientRecord {
    std::uint32_t Orientation = 0;  ///< the requested orientation, sign-extended
    std::uint32_t Reserved[4] = {};
};
static_assert(sizeof(OrientRecord) == 20);

/// The parsed default-printer entry: device, driver file and port names.
struct PrintDriver {
    std::string pPrintType;
    std::string pPrintDriver;
    std::string pPrintPort;
    bool operator==(const PrintDriver&) const = default;
};

/// A driver's settings entry point: mode DM_SIZE returns the size of its settings record,
/// DM_OUT_BUFFER copies the current settings to `out`, DM_IN_BUFFER | DM_OUT_DEFAULT merges
/// `in` into them and stores them as the printer's defaults.
class ExtDeviceModeProc {
  public:
    virtual ~ExtDeviceModeProc() = default;
    virtual int call(platform::DevMode* out, const std::string& device, const std::string& port,
                     const platform::DevMode* in, int mode) = 0;
};

/// A loaded driver library; destroying it releases the library.
class DriverLibrary {
  public:
    virtual ~DriverLibrary() = default;
    /// The library's "ExtDeviceMode" export; null when it has none.
    virtual ExtDeviceModeProc* extDeviceMode() = 0;
};

/// A printer device context; destroying it deletes the context.
class PrinterDC {
  public:
    virtual ~PrinterDC() = default;
    /// Sends escape `code` with an optional input record; returns the escape's result.
    virtual int escape(int code, const void* input, std::size_t inputSize) = 0;
};

/// The platform operations the switch relies on.
class SwitchPlatform {
  public:
    virtual ~SwitchPlatform() = default;
    /// The text of entry "Device" of section "windows" of the system profile; empty when
    /// there is no such entry or it is empty.
    virtual std::string deviceEntry() = 0;
    /// Loads the driver file `fileName`; null when it cannot be loaded.
    virtual std::unique_ptr<DriverLibrary> loadLibrary(const std::string& fileName) = 0;
    /// Makes a device context for the printer; null when none can be made.
    virtual std::unique_ptr<PrinterDC> createDC(const std::string& driver,
                                                const std::string& device,
                                                const std::string& port) = 0;
    /// Shows a failure message with the stop icon and an OK button.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
};

/// Parses a default-printer entry "device,driver,port": blanks after a comma are skipped, the
/// port keeps any further commas, a driver named without "." gets ".DRV". Nothing when the
/// entry is empty.
std::optional<PrintDriver> ParseDeviceEntry(std::string_view entry);

/// The default printer's parsed entry; nothing when the profile names none.
std::optional<PrintDriver> GetPrinterDriver(SwitchPlatform& platform);

/// Sets the orientation through the driver's ExtDeviceMode, storing it as the printer's
/// default. Returns the orientation read back, or -1 when the driver or its ExtDeviceMode
/// cannot be had or it reports no settings record.
int FlipPrinterExtDeviceMode(SwitchPlatform& platform, short sNewOrient, const PrintDriver& driver);

/// Sets the orientation through the orientation escape on a device context of the printer.
/// Returns the orientation the escape reports last, or -1 when no device context can be made.
int FlipPrinterEscape(SwitchPlatform& platform, short sNewOrient, const PrintDriver& driver);

/// Sets the default printer's orientation to `sNewOrient`, reporting a failure through the
/// platform's message box. Returns the orientation the driver reports (1 or 2 on success),
/// -1 when there is no default printer, or the failing value.
int FlipPrinter(SwitchPlatform& platform, short sNewOrient);

/// True when FlipPrinter's result is a valid orientation, which counts as success.
bool IsValidOrientation(int result);

}  // namespace orientation
