/*
 * Resolves printer questions through the two built-in drivers, PDF and CUPS, each made fresh from
 * its factory on every call. Lookup by name, listing, settings, paper size and device contexts all
 * start by loading a driver object that lives only for that call. The default printer comes from
 * win.ini's windows/Device key when it exists, even empty. Otherwise it is the first driver's
 * system default, else the PDF driver's first printer. The driver table is the only state kept
 * between calls.
 */
#include "platform/drivers/printer_drivers.h"

#include <cstdlib>
#include <functional>

#include "platform/cups/cups_driver.h"
#include "platform/devices/pdf_driver.h"
#include "platform/system/profile.h"

namespace platform {

namespace {

using DriverFactory = std::function<std::unique_ptr<PrinterDriver>()>;

struct BuiltInDriver {
    const char* name;
    DriverFactory make;
};

// Every driver the programs know, in the order their printers are listed.
const std::vector<BuiltInDriver>& builtInDrivers() {
    // Built once, on first call. Its order sets both the listing order and which driver is asked
    // first for a system default.
    static const std::vector<BuiltInDriver> drivers = {
        {PdfDriver::kDriverName, [] { return std::make_unique<PdfDriver>(); }},
        {CupsDriver::kDriverName, [] { return std::make_unique<CupsDriver>(); }},
    };
    return drivers;
}

// ASCII-only case folding. Other bytes must match exactly.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The "Device" entry of section "windows" of win.ini as written; nothing when the key is
// absent.
std::optional<std::string> winIniDeviceEntry() {
    // A value no profile line can hold tells an absent key from an empty one.
    static constexpr std::string_view kAbsent = "\n";
    // The profile is read on every call, so an edit to win.ini shows at the next query.
    IniFile ini(profilePath("win.ini"));
    std::string entry = ini.readString("windows", "Device", kAbsent);
    if (entry == kAbsent) return std::nullopt;
    return entry;
}

// The printer the system names as its default: the first driver's that knows one, else the
// built-in PDF printer.
DeviceNames systemDefaultPrinter() {
    for (const BuiltInDriver& d : builtInDrivers())
        if (std::optional<DeviceNames> chosen = d.make()->systemDefault()) return *chosen;
    // No driver named a default, so the first printer the PDF driver lists is used.
    return PdfDriver().printers().front();
}

}  // namespace

std::unique_ptr<PrinterDriver> loadPrinterDriver(std::string_view fileName) {
    std::string_view name = fileName;
    // "pdf.DRV" and "PDF.drv" both lose the extension. A name that is exactly ".DRV" keeps it,
    // since more than four characters are required.
    if (name.size() > 4 && sameNameIgnoringCase(name.substr(name.size() - 4), ".DRV"))
        name.remove_suffix(4);
    for (const BuiltInDriver& d : builtInDrivers())
        if (sameNameIgnoringCase(name, d.name)) return d.make();
    return nullptr;
}

std::vector<DeviceNames> listPrinters() {
    std::vector<DeviceNames> all;
    for (const BuiltInDriver& d : builtInDrivers()) {
        // Drivers append in table order, so PDF printers come before CUPS destinations.
        std::vector<DeviceNames> some = d.make()->printers();
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

std::optional<DeviceNames> defaultPrinter() {
    // A present but empty entry still goes to parseDeviceEntry and never falls back to the system
    // default.
    if (std::optional<std::string> entry = winIniDeviceEntry()) return parseDeviceEntry(*entry);
    return systemDefaultPrinter();
}

std::string defaultPrinterEntry() {
    if (std::optional<std::string> entry = winIniDeviceEntry()) return *entry;
    const DeviceNames printer = systemDefaultPrinter();
    // Built in the same "device,driver,port" form as the win.ini entry, so callers can treat both
    // alike.
    return printer.device + "," + printer.driver + "," + printer.output;
}

bool defaultPrinterIsStored() {
    return winIniDeviceEntry().has_value();
}

std::optional<std::pair<std::string, std::string>> printerNamedByEnvironment() {
    // $LPDEST is checked before $PRINTER, and the first that names a printer wins.
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        // An unset variable and an empty one are both skipped.
        if (!value || !*value) continue;
        // "lp" in $PRINTER is the placeholder many systems set, not a choice of the user's.
        if (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp") continue;
        return std::make_pair(std::string(variable), std::string(value));
    }
    return std::nullopt;
}

std::optional<DeviceNames> findPrinter(std::string_view name) {
    // Device names are compared ASCII case-insensitively. The first match in listing order wins,
    // so a PDF printer shadows a CUPS destination of the same name.
    for (const DeviceNames& printer : listPrinters())
        if (sameNameIgnoringCase(printer.device, name)) return printer;
    return std::nullopt;
}

std::optional<DeviceMode> printerSettings(const DeviceNames& printer) {
    auto driver = loadPrinterDriver(printer.driver);
    DeviceMode mode;
    // A negative result from the driver means failure, and no settings are returned.
    if (!driver || driver->exchangeSettings(&mode, printer.device, printer.output, nullptr,
                                            kCopySettingsOut) < 0)
        return std::nullopt;
    return mode;
}

bool storePaperSize(const DeviceNames& printer, int paperSize, std::string& error) {
    auto driver = loadPrinterDriver(printer.driver);
    if (!driver) {
        // An unknown driver has no reason to give, so `error` is left empty.
        error.clear();
        return false;
    }
    DeviceMode paper;
    // Only the paper-size field is flagged as set in the mode that is merged in.
    paper.fields = kHasPaperSize;
    paper.paperSize = paperSize;
    if (driver->exchangeSettings(nullptr, printer.device, printer.output, &paper,
                              kMergeSettingsIn | kStoreAsDefaults) < 0) {
        // Read before `driver` is destroyed at return.
        error = driver->lastError();
        return false;
    }
    return true;
}

std::unique_ptr<DeviceContext> createPrinterContext(const DeviceNames& printer,
                                                    const DeviceMode* mode) {
    auto driver = loadPrinterDriver(printer.driver);
    // The driver object is released when this returns, and only the context is handed back.
    return driver ? driver->createDeviceContext(printer.device, printer.output, mode) : nullptr;
}

}  // namespace platform
