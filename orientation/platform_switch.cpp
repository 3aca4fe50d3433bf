/*
 * Adapts the platform's printer drivers and device contexts to the switch's interfaces. A loaded
 * driver is wrapped in a library that owns it and hands out a settings entry point forwarding to
 * its extDeviceMode; a device context is wrapped so its escape calls pass straight through. The
 * default printer's entry comes from the Device key of win.ini, else from the platform's default
 * printer.
 */
#include "orientation/platform_switch.h"

#include "platform/profile.h"

namespace orientation {

namespace {

// The mode flags pass through DriverEntryPoint::call unchanged, so both sets of constants must
// have the same values.
static_assert(DM_SIZE == platform::kDmSize && DM_OUT_BUFFER == platform::kDmOutBuffer &&
              DM_IN_BUFFER == platform::kDmInBuffer && DM_OUT_DEFAULT == platform::kDmOutDefault);

class DriverEntryPoint : public ExtDeviceModeProc {
  public:
    explicit DriverEntryPoint(platform::PrinterDriver& driver) : m_driver(driver) {}
    int call(platform::DevMode* out, const std::string& device, const std::string& port,
             const platform::DevMode* in, int mode) override {
        return m_driver.extDeviceMode(out, device, port, in, mode);
    }

  private:
    platform::PrinterDriver& m_driver;
};

// Every built-in driver has a settings entry point.
class BuiltInLibrary : public DriverLibrary {
  public:
    // m_driver is declared before m_entry, so it is built first and destroyed last; m_entry holds
    // a reference to it and relies on that order.
    explicit BuiltInLibrary(std::unique_ptr<platform::PrinterDriver> driver)
        : m_driver(std::move(driver)), m_entry(*m_driver) {}
    // Never null, and valid only while this library lives.
    ExtDeviceModeProc* extDeviceMode() override { return &m_entry; }

  private:
    std::unique_ptr<platform::PrinterDriver> m_driver;
    DriverEntryPoint m_entry;
};

class PlatformDC : public PrinterDC {
  public:
    explicit PlatformDC(std::unique_ptr<platform::DeviceContext> dc) : m_dc(std::move(dc)) {}
    int escape(int code, const void* input, std::size_t inputSize) override {
        return m_dc->escape(code, input, inputSize);
    }

  private:
    std::unique_ptr<platform::DeviceContext> m_dc;
};

}  // namespace

std::string PlatformSwitch::deviceEntry() {
    // A value no profile line can hold tells an absent key from an empty one.
    static constexpr std::string_view kAbsent = "\n";
    platform::IniFile winIni(platform::profilePath("win.ini"));
    // An empty Device value is returned as an empty entry, not replaced by the default printer.
    std::string entry = winIni.readString("windows", "Device", kAbsent);
    if (entry != kAbsent) return entry;
    std::optional<platform::DevNames> printer = platform::defaultPrinter();
    // Joins the parts with commas into the same device,driver,port shape as the profile entry;
    // with no default printer the entry is empty.
    return printer ? printer->device + "," + printer->driver + "," + printer->output : "";
}

std::unique_ptr<DriverLibrary> PlatformSwitch::loadLibrary(const std::string& fileName) {
    std::unique_ptr<platform::PrinterDriver> driver = platform::loadPrinterDriver(fileName);
    if (!driver) return nullptr;
    return std::make_unique<BuiltInLibrary>(std::move(driver));
}

std::unique_ptr<PrinterDC> PlatformSwitch::createDC(const std::string& driverName,
                                                    const std::string& device,
                                                    const std::string& port) {
    // Loads a driver of its own, separate from any library that loadLibrary gave out.
    std::unique_ptr<platform::PrinterDriver> driver = platform::loadPrinterDriver(driverName);
    if (!driver) return nullptr;
    std::unique_ptr<platform::DeviceContext> dc = driver->createDC(device, port, nullptr);
    if (!dc) return nullptr;
    return std::make_unique<PlatformDC>(std::move(dc));
}

}  // namespace orientation
