#pragma once

#include <functional>
#include <string>

#include "orientation/flip_printer.h"

namespace orientation {

/// The switch's platform operations on the printer drivers built into the platform: the
/// default printer of win.ini (with the platform's rules when the entry is absent), the
/// drivers found by file name, their device contexts, and a message box given by the caller.
class PlatformSwitch : public SwitchPlatform {
  public:
    using MessageBox = std::function<void(const std::string& text, const std::string& caption)>;

    explicit PlatformSwitch(MessageBox messageBox) : m_messageBox(std::move(messageBox)) {}

    /// The "Device" entry of section "windows" of win.ini. When the key is absent, the
    /// platform's default printer (the CUPS default destination when a server answers, else
    /// the built-in PDF printer) as "device,driver,port"; an explicitly empty entry stays empty.
    std::string deviceEntry() override;
    std::unique_ptr<DriverLibrary> loadLibrary(const std::string& fileName) override;
    std::unique_ptr<PrinterDC> createDC(const std::string& driver, const std::string& device,
                                        const std::string& port) override;
    void messageBox(const std::string& text, const std::string& caption) override {
        m_messageBox(text, caption);
    }

  private:
    MessageBox m_messageBox;
};

}  // namespace orientation
