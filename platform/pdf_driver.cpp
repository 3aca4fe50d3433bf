/*
 * Implements the built-in PDF printer. Its defaults are read from and written to the printer's
 * section of win.ini. extDeviceMode merges a caller's settings over those defaults, and createDC
 * pairs a PdfDeviceContext with a FolderSink aimed at the port's folder.
 */
#include "platform/pdf_driver.h"

#include "platform/files.h"
#include "platform/pdf_device_context.h"
#include "platform/print_sink.h"
#include "platform/profile.h"

namespace platform {

namespace {

constexpr const char* kOrientationKey = "Orientation";
constexpr const char* kPaperKey = "PaperSize";
constexpr const char* kCopiesKey = "Copies";

IniFile winIni() {
    return IniFile(profilePath("win.ini"));
}

}  // namespace

// Each stored value is checked before use, so a damaged win.ini still gives a usable mode. Any
// orientation other than landscape reads as portrait, a paper size isKnownPaperSize rejects falls
// back to systemPaperSize(), and copies outside 1 to 999 (say 1000) become 1.
DevMode PdfDriver::storedDefaults() {
    IniFile ini = winIni();
    DevMode mode;
    mode.deviceName = kDeviceName;
    mode.fields = kDmOrientation | kDmPaperSize | kDmCopies;
    int orientation = ini.readInt(kDeviceName, kOrientationKey, kOrientPortrait);
    mode.orientation = orientation == kOrientLandscape ? kOrientLandscape : kOrientPortrait;
    int paper = ini.readInt(kDeviceName, kPaperKey, 0);
    mode.paperSize = isKnownPaperSize(paper) ? paper : systemPaperSize();
    int copies = ini.readInt(kDeviceName, kCopiesKey, 1);
    mode.copies = copies >= 1 && copies <= 999 ? copies : 1;
    return mode;
}

std::vector<DevNames> PdfDriver::printers() {
    return {DevNames{kDriverName, kDeviceName, currentDirectory()}};
}

// Starts from the stored defaults rather than an earlier call's result, so fields missing from
// `in` keep their stored values. The defaults are written before `out` is filled, so a failed
// write returns -1 with `out` untouched.
int PdfDriver::extDeviceMode(DevMode* out, const std::string& device, const std::string& /*port*/,
                             const DevMode* in, int mode) {
    if (device != kDeviceName) return -1;
    if (mode == kDmSize) return int(sizeof(DevMode));
    DevMode current = storedDefaults();
    if ((mode & kDmInBuffer) && in) {
        if (in->fields & kDmOrientation)
            current.orientation = in->orientation == kOrientLandscape ? kOrientLandscape
                                                                       : kOrientPortrait;
        if ((in->fields & kDmPaperSize) && isKnownPaperSize(in->paperSize))
            current.paperSize = in->paperSize;
        if ((in->fields & kDmCopies) && in->copies >= 1) current.copies = in->copies;
    }
    if (mode & kDmOutDefault) {
        IniFile ini = winIni();
        if (!ini.writeString(kDeviceName, kOrientationKey, std::to_string(current.orientation)) ||
            !ini.writeString(kDeviceName, kPaperKey, std::to_string(current.paperSize)) ||
            !ini.writeString(kDeviceName, kCopiesKey, std::to_string(current.copies)))
            return -1;
    }
    if ((mode & kDmOutBuffer) && out) *out = current;
    return kDmOk;
}

std::unique_ptr<DeviceContext> PdfDriver::createDC(const std::string& device,
                                                   const std::string& port, const DevMode* mode) {
    if (device != kDeviceName) return nullptr;
    // An empty port means the current directory; if that is empty too, no context is made.
    std::string folder = port.empty() ? currentDirectory() : port;
    if (folder.empty()) return nullptr;
    DevMode settings = mode ? *mode : storedDefaults();
    return std::make_unique<PdfDeviceContext>(std::make_unique<FolderSink>(folder), settings);
}

}  // namespace platform
