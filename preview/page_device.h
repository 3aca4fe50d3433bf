// The device a preview lays a listing out on.
#pragma once

#include <vector>

#include "platform/printing/device_context.h"
#include "preview/page_geometry.h"

/// A device context with a measured printer page: it answers the listing's questions (size,
/// resolution, font metrics) as the printer would, counts the pages, and hands the drawing of
/// one wanted page to a target device. Every other page draws nothing, so the pages before
/// the wanted one cost only their reading and formatting.
class PageDevice : public platform::DeviceContext {
  public:
    /// Passes page `wantedPage` (1-based; 0 for none) to `target` (may be null).
    PageDevice(const PageGeometry& page, int wantedPage, platform::DeviceContext* target);

    /// Pages started so far.
    int pages() const { return m_pages; }
    /// True once the wanted page has ended: nothing more is wanted from this document.
    bool wantedPageDone() const { return m_wantedDone; }

    int printableWidth() const override { return m_page.width; }
    int printableHeight() const override { return m_page.height; }
    int dotsPerInchY() const override { return m_page.dpi; }

    /// Makes the font on the target too; every font has the measured listing font's metrics.
    FontId createFont(const platform::FontRequest& font) override;
    FontId selectFont(FontId font) override;
    platform::TextMetrics textMetrics() const override { return m_page.metrics; }

    int startDoc(std::string_view title) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override { return 1; }

    void drawTextAt(int x, int y, std::string_view text) override;
    void drawTextRight(std::string_view text, const platform::Rect& rect) override;
    void drawTextClipped(int x, int y, const platform::Rect& clip, std::string_view text) override;
    void setTextColor(std::uint32_t rgb) override {
        if (m_target) m_target->setTextColor(rgb);
    }

    std::string destination() const override { return {}; }
    std::string lastError() const override { return {}; }
    int lastDocumentPages() const override { return m_pages; }

  private:
    /// The target while the wanted page is open, else null.
    platform::DeviceContext* drawing() const { return m_drawing ? m_target : nullptr; }

    PageGeometry m_page;
    int m_wanted;
    platform::DeviceContext* m_target;
    std::vector<FontId> m_targetFonts;  // [i] is the target's handle of font i + 1
    FontId m_selected = 0;
    int m_pages = 0;
    bool m_drawing = false;
    bool m_wantedDone = false;
};
