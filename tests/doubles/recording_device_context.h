#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printing/device_context.h"

namespace platform {

/// The calls a RecordingDeviceContext records, one for each drawing or document call.
enum class DeviceOp {
    CreateFont,
    SelectFont,
    StartDoc,
    StartPage,
    EndPage,
    EndDoc,
    DrawTextAt,
    DrawTextRight,
    DrawTextClipped,
    LinkTo,
};

/// Returns the name of the call `op` records, such as "drawTextClipped".
std::string_view deviceOpName(DeviceOp op);

/// Writes the name of `op`, so that failure messages show it.
std::ostream& operator<<(std::ostream& out, DeviceOp op);

/// A device context for tests: records every call with its geometry and text, answers with
/// fixed capabilities and metrics, and can be told to fail a call.
class RecordingDeviceContext : public DeviceContext {
  public:
    struct Call {
        DeviceOp op;
        std::string text;
        int x = 0;
        int y = 0;
        Rect rect;
        int value = 0;  ///< font handle or height, or the page linked to, as the call has it
    };

    int width = 800;
    int height = 600;
    int dpi = 300;
    TextMetrics metrics{10, 0, 0, 8};

    /// Results the document calls give; set negative to make them fail.
    int startDocResult = 1;
    /// endPage fails (returns -1) for the page with this 1-based number; 0 never.
    int failEndPageNumber = 0;

    std::vector<Call> calls;
    std::vector<FontRequest> fonts;

    RecordingDeviceContext();

    int printableWidth() const override { return width; }
    int printableHeight() const override { return height; }
    int dotsPerInchY() const override { return dpi; }

    FontId createFont(const FontRequest& font) override;
    FontId selectFont(FontId font) override;
    TextMetrics textMetrics() const override { return metrics; }

    int startDoc(std::string_view title) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;

    void drawTextAt(int x, int y, std::string_view text) override;
    void drawTextRight(std::string_view text, const Rect& rect) override;
    void drawTextClipped(int x, int y, const Rect& clip, std::string_view text) override;
    void linkTo(const Rect& area, int page) override;

    std::string destination() const override { return "recording"; }
    std::string lastError() const override { return "recorded failure"; }
    int lastDocumentPages() const override { return m_pages; }

    /// The recorded calls named `op`.
    std::vector<Call> callsOf(DeviceOp op) const;
    /// The number of recorded calls named `op`.
    int count(DeviceOp op) const;
    /// The text of each listing line drawn (drawTextClipped), in order.
    std::vector<std::string> lineTexts() const;
    /// The 1-based page each listing line was drawn on, in order.
    std::vector<int> pageOfEachLine() const;

  private:
    FontId m_selected = 0;
    int m_pages = 0;
};

}  // namespace platform
