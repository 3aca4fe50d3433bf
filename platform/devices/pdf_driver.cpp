/*
 * Decides which printer settings apply and builds the device contexts that write printed documents
 * as PDF files into a folder. PdfDriver reads the printer's stored defaults from win.ini, merges
 * the caller's settings into them with mergeDevMode, and writes back only the values that change.
 * createDeviceContext wraps a PdfDeviceContext in a PrinterDeviceContext, which passes drawing
 * through to the inner context. It keeps the fonts made so far and the font selection, so the
 * orientation escape can rebuild the inner context between documents.
 */
#include "platform/devices/pdf_driver.h"

#include <cstdint>
#include <cstring>

#include "platform/devices/pdf_device_context.h"
#include "platform/printing/print_sink.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"

namespace platform {

namespace {

// Key names inside the win.ini section named by kDeviceName.
constexpr const char* kOrientationKey = "Orientation";
constexpr const char* kPaperKey = "PaperSize";
constexpr const char* kCopiesKey = "Copies";
// Upper bound shared by mergeDevMode and storedDefaults: copies outside 1 to kMaxCopies are never
// taken.
constexpr int kMaxCopies = 999;

IniFile winIni() {
    return IniFile(profilePath("win.ini"));
}

// True when `device` names this printer: printer names are matched without regard to case, as
// driver names and CUPS queues are.
bool isThisPrinter(std::string_view device) {
    // Only ASCII letters are folded, so any other byte must match exactly, and a name of a
    // different length never matches.
    const std::string_view name = PdfDriver::kDeviceName;
    if (device.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(device[i]) != lower(name[i])) return false;
    }
    return true;
}

// Reports landscape only when the orientation field is marked present and holds landscape; an
// absent field or any other value counts as portrait.
int orientationOf(const DeviceMode& mode) {
    return (mode.fields & kHasOrientation) && mode.orientation == kOrientLandscape
               ? kOrientLandscape
               : kOrientPortrait;
}

}  // namespace

// Each field is taken only when `in` marks it present and its value passes the check; otherwise
// the value in `current` stays. For example, in.copies = 0 with kHasCopies set keeps
// current.copies, while an orientation value that is not landscape becomes portrait.
DeviceMode mergeDevMode(DeviceMode current, const DeviceMode& in) {
    if (in.fields & kHasOrientation)
        current.orientation =
            in.orientation == kOrientLandscape ? kOrientLandscape : kOrientPortrait;
    if ((in.fields & kHasPaperSize) && isKnownPaperSize(in.paperSize))
        current.paperSize = in.paperSize;
    if ((in.fields & kHasCopies) && in.copies >= 1 && in.copies <= kMaxCopies)
        current.copies = in.copies;
    return current;
}

// m_dc is built from m_make and m_mode in the initializer list, which works only because the
// header declares m_mode and m_make before m_dc.
PrinterDeviceContext::PrinterDeviceContext(const DeviceMode& mode, Maker make)
    : m_mode(mode), m_make(std::move(make)), m_dc(m_make(m_mode)) {}

DeviceContext::FontId PrinterDeviceContext::createFont(const FontRequest& font) {
    // Requests are kept in the order they were made so remake() can replay them in that same
    // order.
    m_fonts.push_back(font);
    return m_dc->createFont(font);
}

DeviceContext::FontId PrinterDeviceContext::selectFont(FontId font) {
    FontId previous = m_dc->selectFont(font);
    // The id is remembered so remake() can select it again on the rebuilt context.
    m_selected = font;
    return previous;
}

int PrinterDeviceContext::startDoc(std::string_view title) {
    int result = m_dc->startDoc(title);
    // Only a non-negative result marks the document open, so a start that fails leaves orientation
    // changes allowed.
    m_docOpen = result >= 0;
    return result;
}

int PrinterDeviceContext::endDoc() {
    m_docOpen = false;
    return m_dc->endDoc();
}

int PrinterDeviceContext::escape(int code, const void* input, std::size_t inputSize) {
    // Escapes other than the orientation escape report 0.
    if (code != kEscapePaperOrientation) return 0;
    // A null input is a query: it returns the current orientation and changes nothing.
    if (input == nullptr) return orientationOf(m_mode);
    std::uint32_t requested = 0;
    // The input must hold at least four bytes; memcpy reads them without assuming the buffer is
    // aligned.
    if (inputSize < sizeof requested) return -1;
    std::memcpy(&requested, input, sizeof requested);
    if (requested != kOrientPortrait && requested != kOrientLandscape) return -1;
    // Asking for the orientation already in use succeeds without rebuilding, even while a document
    // is open.
    if (int(requested) == orientationOf(m_mode)) return int(requested);
    if (m_docOpen) return -1;
    // The settings are saved so a failed rebuild restores them; m_dc itself is only replaced
    // inside remake() once the new context exists.
    DeviceMode previous = m_mode;
    m_mode.fields |= kHasOrientation;
    m_mode.orientation = int(requested);
    if (!remake()) {
        m_mode = previous;
        return -1;
    }
    return int(requested);
}

bool PrinterDeviceContext::remake() {
    std::unique_ptr<DeviceContext> dc = m_make(m_mode);
    if (!dc) return false;
    for (const FontRequest& font : m_fonts) dc->createFont(font);
    // The selection is replayed after every font exists, so the remembered id can be resolved on
    // the new context.
    dc->selectFont(m_selected);
    m_dc = std::move(dc);
    return true;
}

DeviceMode PdfDriver::storedDefaults() {
    IniFile ini = winIni();
    DeviceMode mode;
    mode.deviceName = kDeviceName;
    // A document is written once whatever the copies say, so copies are not offered.
    mode.fields = kHasOrientation | kHasPaperSize;
    // Stored values are normalised: any orientation other than landscape reads as portrait, and an
    // unknown paper size falls back to the system's paper size.
    int orientation = ini.readInt(kDeviceName, kOrientationKey, kOrientPortrait);
    mode.orientation = orientation == kOrientLandscape ? kOrientLandscape : kOrientPortrait;
    int paper = ini.readInt(kDeviceName, kPaperKey, 0);
    mode.paperSize = isKnownPaperSize(paper) ? paper : systemPaperSize();
    int copies = ini.readInt(kDeviceName, kCopiesKey, 1);
    mode.copies = copies >= 1 && copies <= kMaxCopies ? copies : 1;
    return mode;
}

std::vector<DeviceNames> PdfDriver::printers() {
    // The one printer this driver offers, with the current directory as its port.
    return {DeviceNames{kDriverName, kDeviceName, currentDirectory()}};
}

int PdfDriver::exchangeSettings(DeviceMode* out, const std::string& device,
                                const std::string& /*port*/, const DeviceMode* in, int mode) {
    m_lastError.clear();
    // Any other device name fails with -1 before the stored settings are read.
    if (!isThisPrinter(device)) return -1;
    // This is an exact comparison, not a bit test, so the size is only returned when kSettingsSize
    // is the whole mode.
    if (mode == kSettingsSize) return int(sizeof(DeviceMode));
    const DeviceMode stored = storedDefaults();
    DeviceMode current = (mode & kMergeSettingsIn) && in ? mergeDevMode(stored, *in) : stored;
    if (mode & kStoreAsDefaults) {
        IniFile ini = winIni();
        // Unchanged values are not written. Writes stop at the first failure, so the keys written
        // before it stay written: if the paper size fails, a changed orientation is already
        // stored.
        auto store = [&](const char* key, int value, int old) {
            if (value == old || ini.writeString(kDeviceName, key, std::to_string(value)))
                return true;
            m_lastError = ini.lastError();
            return false;
        };
        if (!store(kOrientationKey, current.orientation, stored.orientation) ||
            !store(kPaperKey, current.paperSize, stored.paperSize) ||
            !store(kCopiesKey, current.copies, stored.copies))
            return -1;
    }
    if ((mode & kCopySettingsOut) && out) *out = current;
    return kSettingsOk;
}

std::unique_ptr<DeviceContext> PdfDriver::createDeviceContext(const std::string& device,
                                                              const std::string& port,
                                                              const DeviceMode* mode) {
    if (!isThisPrinter(device)) return nullptr;
    // An empty port means the current directory; if that is also empty, no context is made.
    std::string folder = port.empty() ? currentDirectory() : port;
    if (folder.empty()) return nullptr;
    return std::make_unique<PrinterDeviceContext>(
        mode ? *mode : storedDefaults(), [folder](const DeviceMode& settings) {
            return std::make_unique<PdfDeviceContext>(std::make_unique<FolderSink>(folder),
                                                      settings);
        });
}

}  // namespace platform
