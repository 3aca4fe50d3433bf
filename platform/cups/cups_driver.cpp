#include "platform/cups/cups_driver.h"

#include <cups/cups.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cups/cups_connection.h"
#include "platform/cups/cups_library.h"
#include "platform/cups/cups_sink.h"
#include "platform/cups/lpoptions.h"
#include "platform/devices/pdf_device_context.h"
#include "platform/devices/pdf_driver.h"

namespace platform {

namespace {

using cups::api;
using cups::Connection;
using cups::Destinations;

constexpr const char* kOrientationOption = "orientation-requested";
constexpr const char* kMediaOption = "media";
constexpr const char* kCopiesOption = "copies";

// Values of orientation-requested.
constexpr int kIppPortrait = 3;
constexpr int kIppLandscape = 4;
constexpr int kIppReverseLandscape = 5;

constexpr int kKnownPapers[] = {kPaperA4, kPaperLetter, kPaperLegal, kPaperA3, kPaperA5};
constexpr int kMaxCopies = 999;

// The printer's own defaults (its "-default" attributes), asked of the server only when an
// option is not among the user's defaults.
class PrinterDefaults {
  public:
    PrinterDefaults(http_t* http, cups_dest_t* dest) : m_http(http), m_dest(dest) {}
    ~PrinterDefaults() {
        if (m_info) api().freeDestInfo(m_info);
    }
    PrinterDefaults(const PrinterDefaults&) = delete;
    PrinterDefaults& operator=(const PrinterDefaults&) = delete;

    /// The default of `option`, or null when the printer has none.
    ipp_attribute_t* find(const char* option) {
        if (!m_asked) m_info = api().copyDestInfo(m_http, m_dest);
        m_asked = true;
        return m_info ? api().findDestDefault(m_http, m_dest, m_info, option) : nullptr;
    }

  private:
    http_t* m_http;
    cups_dest_t* m_dest;
    cups_dinfo_t* m_info = nullptr;
    bool m_asked = false;
};

int orientationFromIpp(int value) {
    return value == kIppLandscape || value == kIppReverseLandscape ? kOrientLandscape
                                                                   : kOrientPortrait;
}

// The settings a destination prints with: the user's default options, else the printer's
// defaults, else portrait, the system's paper and one copy.
DeviceMode readSettings(http_t* http, cups_dest_t* dest) {
    DeviceMode mode;
    mode.deviceName = cups::deviceName(*dest);
    mode.fields = kHasOrientation | kHasPaperSize | kHasCopies;
    PrinterDefaults printer(http, dest);

    if (const char* value = api().getOption(kOrientationOption, dest->num_options, dest->options)) {
        mode.orientation = orientationFromIpp(std::atoi(value));
    } else if (ipp_attribute_t* attr = printer.find(kOrientationOption);
               attr && api().getValueTag(attr) == IPP_TAG_ENUM) {
        mode.orientation = orientationFromIpp(api().getInteger(attr, 0));
    } else {
        mode.orientation = kOrientPortrait;
    }

    int paper = paperSizeFromMedia(api().getOption(kMediaOption, dest->num_options, dest->options));
    if (paper == 0) {
        if (ipp_attribute_t* attr = printer.find(kMediaOption))
            paper = paperSizeFromMedia(api().getString(attr, 0, nullptr));
    }
    mode.paperSize = paper ? paper : systemPaperSize();

    const char* copies = api().getOption(kCopiesOption, dest->num_options, dest->options);
    const int count = copies ? std::atoi(copies) : 1;
    mode.copies = count >= 1 && count <= kMaxCopies ? count : 1;
    return mode;
}

// Sets, in the user's lpoptions, the options whose value differs between `before` and
// `after`, and only those: every other destination, instance, option and line of the file
// stays as it is, and the user's default destination is left to what the file said.
bool storeDefaults(cups_dest_t* dest, const DeviceMode& before, const DeviceMode& after,
                   std::string& error) {
    std::vector<cups::Option> changed;
    if (after.orientation != before.orientation)
        changed.emplace_back(
            kOrientationOption,
            std::to_string(after.orientation == kOrientLandscape ? kIppLandscape : kIppPortrait));
    if (after.paperSize != before.paperSize)
        changed.emplace_back(kMediaOption, mediaFromPaperSize(after.paperSize));
    if (after.copies != before.copies)
        changed.emplace_back(kCopiesOption, std::to_string(after.copies));
    if (changed.empty()) return true;
    return cups::storeLpoptions(dest->name, dest->instance ? dest->instance : "", changed, error);
}

}  // namespace

int paperSizeFromMedia(const char* media) {
    if (!media || !*media) return 0;
    if (int code = paperSizeFromName(media)) return code;
    const cups::Library* cups = cups::library();
    if (!cups) return 0;
    const pwg_media_t* pwg = cups->mediaForPwg(media);
    if (!pwg) pwg = cups->mediaForLegacy(media);
    if (!pwg) pwg = cups->mediaForPpd(media);
    if (!pwg) return 0;
    // PWG sizes are in hundredths of millimetres; within a millimetre is the same paper.
    for (int code : kKnownPapers) {
        double width, height;
        paperDimensions(code, width, height);
        if (std::abs(width * 100 - pwg->width) <= 100 &&
            std::abs(height * 100 - pwg->length) <= 100)
            return code;
    }
    return 0;
}

std::string mediaFromPaperSize(int paperSize) {
    const cups::Library* cups = cups::library();
    if (!isKnownPaperSize(paperSize) || !cups) return {};
    double width, height;
    paperDimensions(paperSize, width, height);
    const pwg_media_t* pwg =
        cups->mediaForSize(int(std::lround(width * 100)), int(std::lround(height * 100)));
    return pwg && pwg->pwg ? pwg->pwg : std::string();
}

std::vector<DeviceNames> CupsDriver::printers() {
    Connection connection;
    Destinations dests(connection.http());
    std::vector<DeviceNames> all;
    for (int i = 0; i < dests.count(); ++i)
        all.push_back(DeviceNames{kDriverName, cups::deviceName(dests.all()[i]), ""});
    return all;
}

std::optional<DeviceNames> CupsDriver::systemDefault() {
    Connection connection;
    Destinations dests(connection.http());
    for (int i = 0; i < dests.count(); ++i)
        if (dests.all()[i].is_default)
            return DeviceNames{kDriverName, cups::deviceName(dests.all()[i]), ""};
    // libcups marks no destination as the default when the user's lpoptions exists but names
    // none (it has no "Default" line); the server's default is the user's default then.
    if (!dests.answered()) return std::nullopt;
    if (const char* name = api().getDefault(connection.http()))
        if (cups_dest_t* dest = dests.find(name))
            return DeviceNames{kDriverName, cups::deviceName(*dest), ""};
    return std::nullopt;
}

int CupsDriver::exchangeSettings(DeviceMode* out, const std::string& device,
                                 const std::string& /*port*/, const DeviceMode* in, int mode) {
    m_lastError.clear();
    Connection connection;
    Destinations dests(connection.http());
    cups_dest_t* dest = dests.find(device);
    if (!dest) {
        m_lastError = dests.answered() ? "no such printer" : "the print server does not answer";
        return -1;
    }
    if (mode == kSettingsSize) return int(sizeof(DeviceMode));
    const DeviceMode stored = readSettings(connection.http(), dest);
    const DeviceMode current = (mode & kMergeSettingsIn) && in ? mergeDevMode(stored, *in) : stored;
    if ((mode & kStoreAsDefaults) && !storeDefaults(dest, stored, current, m_lastError)) return -1;
    if ((mode & kCopySettingsOut) && out) *out = current;
    return kSettingsOk;
}

std::unique_ptr<DeviceContext> CupsDriver::createDeviceContext(const std::string& device,
                                                               const std::string& port,
                                                               const DeviceMode* mode) {
    DeviceMode settings;
    if (exchangeSettings(&settings, device, port, nullptr, kCopySettingsOut) < 0) return nullptr;
    if (mode) settings = *mode;
    return std::make_unique<PrinterDeviceContext>(settings, [device](const DeviceMode& m) {
        return std::make_unique<PdfDeviceContext>(std::make_unique<CupsSink>(device, m), m);
    });
}

}  // namespace platform
