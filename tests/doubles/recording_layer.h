#pragma once

#include <vector>

#include "doubles/recording_device_context.h"

namespace platform {

/// A device context for tests that passes every call on to another one and records it, as
/// RecordingDeviceContext records, so that what two devices were asked to draw can be
/// compared. Answers (sizes, metrics, results) are the other device's.
class RecordingLayer : public DeviceContext {
  public:
    using Call = RecordingDeviceContext::Call;

    explicit RecordingLayer(DeviceContext& inner) : m_inner(inner) {}

    std::vector<Call> calls;

    int printableWidth() const override { return m_inner.printableWidth(); }
    int printableHeight() const override { return m_inner.printableHeight(); }
    int dotsPerInchY() const override { return m_inner.dotsPerInchY(); }

    FontId createFont(const FontRequest& font) override;
    FontId selectFont(FontId font) override;
    TextMetrics textMetrics() const override { return m_inner.textMetrics(); }

    int startDoc(std::string_view title) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;

    void drawTextAt(int x, int y, std::string_view text) override;
    void drawTextRight(std::string_view text, const Rect& rect) override;
    void drawTextClipped(int x, int y, const Rect& clip, std::string_view text) override;
    void setTextColor(std::uint32_t rgb) override { m_inner.setTextColor(rgb); }

    std::string destination() const override { return m_inner.destination(); }
    std::string lastError() const override { return m_inner.lastError(); }
    int lastDocumentPages() const override { return m_inner.lastDocumentPages(); }
    std::uint64_t missingGlyphs() const override { return m_inner.missingGlyphs(); }

  private:
    DeviceContext& m_inner;
};

}  // namespace platform
