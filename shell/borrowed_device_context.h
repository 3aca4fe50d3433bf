/*
 * Forwards every DeviceContext call, one to one, to a context it refers to but does not own.
 * Several print runs that each expect a context of their own can then all draw on the same
 * underlying one. Its only state is that reference, so results, errors, page counts and
 * missing-glyph counts are all those of the borrowed context.
 */
#pragma once

#include "platform/printing/device_context.h"

/// A device context that draws on another one, which it does not own: for print runs that
/// each take a context of their own, when every run is to draw on one and the same.
class BorrowedDeviceContext : public platform::DeviceContext {
  public:
    // Keeps only a reference, so `dc` must outlive this wrapper, and destroying the wrapper leaves
    // `dc` and its document as they are.
    explicit BorrowedDeviceContext(platform::DeviceContext& dc) : m_dc(dc) {}

    int printableWidth() const override { return m_dc.printableWidth(); }
    int printableHeight() const override { return m_dc.printableHeight(); }
    int dotsPerInchY() const override { return m_dc.dotsPerInchY(); }
    FontId createFont(const platform::FontRequest& font) override { return m_dc.createFont(font); }
    FontId selectFont(FontId font) override { return m_dc.selectFont(font); }
    platform::TextMetrics textMetrics() const override { return m_dc.textMetrics(); }
    // Starting and ending the document are forwarded like everything else, so each run's startDoc
    // and endDoc reach the shared context.
    int startDoc(std::string_view title) override { return m_dc.startDoc(title); }
    int startPage() override { return m_dc.startPage(); }
    int endPage() override { return m_dc.endPage(); }
    int endDoc() override { return m_dc.endDoc(); }
    void drawTextAt(int x, int y, std::string_view text) override { m_dc.drawTextAt(x, y, text); }
    void drawTextRight(std::string_view text, const platform::Rect& rect) override {
        m_dc.drawTextRight(text, rect);
    }
    void drawTextClipped(int x, int y, const platform::Rect& clip, std::string_view text) override {
        m_dc.drawTextClipped(x, y, clip, text);
    }
    void setTextColor(std::uint32_t rgb) override { m_dc.setTextColor(rgb); }
    void linkTo(const platform::Rect& area, int page) override { m_dc.linkTo(area, page); }
    int escape(int code, const void* input, std::size_t inputSize) override {
        return m_dc.escape(code, input, inputSize);
    }
    std::string destination() const override { return m_dc.destination(); }
    std::string lastError() const override { return m_dc.lastError(); }
    int lastDocumentPages() const override { return m_dc.lastDocumentPages(); }
    std::uint64_t missingGlyphs() const override { return m_dc.missingGlyphs(); }

  private:
    platform::DeviceContext& m_dc;
};
