#pragma once

#include "platform/printers.h"

namespace platform {

/// The built-in PDF printer "Print to PDF": each document becomes "<title>.pdf" in the folder
/// its port names (the current folder when the port is empty). Its defaults (orientation,
/// paper, copies) are kept in win.ini, section "Print to PDF".
class PdfDriver : public PrinterDriver {
public:
    static constexpr const char* kDriverName = "PDF";
    static constexpr const char* kDeviceName = "Print to PDF";

    std::string name() const override { return kDriverName; }
    std::vector<DevNames> printers() override;
    int extDeviceMode(DevMode* out, const std::string& device, const std::string& port,
                      const DevMode* in, int mode) override;
    std::unique_ptr<DeviceContext> createDC(const std::string& device, const std::string& port,
                                            const DevMode* mode) override;

    /// The printer's stored defaults.
    static DevMode storedDefaults();
};

}  // namespace platform
