#pragma once

#include "platform/printing/printer_driver.h"

namespace platform {

/// The printers of a CUPS server: every destination and instance the server and the user's
/// lpoptions name, with the device name "queue" or "queue/instance" and an empty port. Their
/// defaults are the user's CUPS default options (what `lpoptions -p QUEUE` shows), falling
/// back to the printer's own defaults. Documents are rendered as PDF and submitted as one job
/// each. Without a reachable server the driver has no printers.
class CupsDriver : public PrinterDriver {
  public:
    static constexpr const char* kDriverName = "CUPS";

    std::string name() const override { return kDriverName; }
    std::vector<DeviceNames> printers() override;
    /// The user's default destination (lpoptions, LPDEST and PRINTER), else the server's.
    std::optional<DeviceNames> systemDefault() override;
    /// Storing defaults sets, in the user's lpoptions, only the options whose value changes,
    /// keeping every other line, destination, instance and option (and the user's default
    /// destination) as the file had them.
    int exchangeSettings(DeviceMode* out, const std::string& device, const std::string& port,
                         const DeviceMode* in, int mode) override;
    std::string lastError() const override { return m_lastError; }
    std::unique_ptr<DeviceContext> createDeviceContext(const std::string& device,
                                                       const std::string& port,
                                                       const DeviceMode* mode) override;

  private:
    std::string m_lastError;
};

/// The paper code of a CUPS media name ("iso_a4_210x297mm", "na_letter_8.5x11in", "A4",
/// "Letter", ...), or 0 when it is none of the known papers.
int paperSizeFromMedia(const char* media);

/// The PWG media name of a paper code ("iso_a4_210x297mm"); empty for an unknown code.
std::string mediaFromPaperSize(int paperSize);

}  // namespace platform
