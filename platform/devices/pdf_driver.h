#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/printing/printer_driver.h"

namespace platform {

/// The device context the built-in drivers hand out: documents are drawn by a device context
/// made for the current settings, and the orientation escape reads and changes the
/// orientation. A change applies to the documents started after it: between documents the
/// inner context is made again for the new settings, with the fonts made so far.
class PrinterDeviceContext : public DeviceContext {
  public:
    /// Makes the inner device context for a set of settings.
    using Maker = std::function<std::unique_ptr<DeviceContext>(const DeviceMode&)>;

    PrinterDeviceContext(const DeviceMode& mode, Maker make);

    /// The settings the documents are drawn with.
    const DeviceMode& settings() const { return m_mode; }

    int printableWidth() const override { return m_dc->printableWidth(); }
    int printableHeight() const override { return m_dc->printableHeight(); }
    int dotsPerInchY() const override { return m_dc->dotsPerInchY(); }

    FontId createFont(const FontRequest& font) override;
    FontId selectFont(FontId font) override;
    TextMetrics textMetrics() const override { return m_dc->textMetrics(); }

    int startDoc(std::string_view title) override;
    int startPage() override { return m_dc->startPage(); }
    int endPage() override { return m_dc->endPage(); }
    int endDoc() override;

    void drawTextAt(int x, int y, std::string_view text) override { m_dc->drawTextAt(x, y, text); }
    void drawTextRight(std::string_view text, const Rect& rect) override {
        m_dc->drawTextRight(text, rect);
    }
    void drawTextClipped(int x, int y, const Rect& clip, std::string_view text) override {
        m_dc->drawTextClipped(x, y, clip, text);
    }
    void setTextColor(std::uint32_t rgb) override { m_dc->setTextColor(rgb); }

    /// kEscapePaperOrientation: returns the orientation (after the change, when the input asks
    /// for one), or -1 when the input holds no valid orientation or a document is open.
    /// Other escapes are not supported (0).
    int escape(int code, const void* input, std::size_t inputSize) override;

    std::string destination() const override { return m_dc->destination(); }
    std::string lastError() const override { return m_dc->lastError(); }
    int lastDocumentPages() const override { return m_dc->lastDocumentPages(); }
    std::uint64_t missingGlyphs() const override { return m_dc->missingGlyphs(); }

  private:
    /// Makes the inner context for m_mode and replays the fonts and the font selection.
    bool remake();

    DeviceMode m_mode;
    Maker m_make;
    std::unique_ptr<DeviceContext> m_dc;
    std::vector<FontRequest> m_fonts;
    FontId m_selected = 0;
    bool m_docOpen = false;
};

/// The built-in PDF printer "Print to PDF": each document becomes "<title>.pdf" in the folder
/// its port names (the current folder when the port is empty). Its defaults (orientation,
/// paper, copies) are kept in win.ini, section "Print to PDF".
class PdfDriver : public PrinterDriver {
  public:
    static constexpr const char* kDriverName = "PDF";
    static constexpr const char* kDeviceName = "Print to PDF";

    std::string name() const override { return kDriverName; }
    std::vector<DeviceNames> printers() override;
    /// Storing defaults writes only the keys whose value changes, so a paper size that follows
    /// the system's stays unwritten when only the orientation is set.
    int exchangeSettings(DeviceMode* out, const std::string& device, const std::string& port,
                         const DeviceMode* in, int mode) override;
    std::string lastError() const override { return m_lastError; }
    std::unique_ptr<DeviceContext> createDeviceContext(const std::string& device,
                                                       const std::string& port,
                                                       const DeviceMode* mode) override;

    /// The printer's stored defaults.
    static DeviceMode storedDefaults();

  private:
    std::string m_lastError;
};

/// `current` with the fields of `in` that are set and valid merged in: the orientation as
/// portrait or landscape, a known paper size, 1 to 999 copies.
DeviceMode mergeDevMode(DeviceMode current, const DeviceMode& in);

}  // namespace platform
