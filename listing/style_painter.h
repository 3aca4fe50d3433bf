#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "highlight/style.h"
#include "listing/styled_rows.h"
#include "platform/printing/device_context.h"

/// How text of a style prints: the face of the listing family and the colour (0xRRGGBB).
struct StyleLook {
    bool bold = false;
    bool italic = false;
    std::uint32_t color = 0;
    bool operator==(const StyleLook&) const = default;
};

/// The look of `style`: a restrained palette that stays apart when printed in grey, or on a
/// monochrome device (`mono`) only bold, italic and grey.
StyleLook styleLook(highlight::Style style, bool mono);

/// Draws rows whose stretches have styles: each stretch at its own cell of the row, in the
/// listing family's bold or italic face (made on first use from `listingFont`, the listing
/// font in device units) and its colour. The row's plain text is drawn as the listing draws
/// it, and the device is left with the listing font and black text.
class StylePainter {
  public:
    StylePainter(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
                 const platform::FontRequest& listingFont, int charWidth, bool mono);

    /// Draws `text` at (x, y) cut off at `clip`; `runs` are the styled stretches of the text
    /// after its first `prefix` bytes (the line number).
    void drawRow(int x, int y, const platform::Rect& clip, std::string_view text,
                 std::size_t prefix, std::span<const StyleRun> runs);

  private:
    platform::DeviceContext::FontId face(bool bold, bool italic);
    void drawStretch(int x, int y, const platform::Rect& clip, std::string_view text,
                     StyleLook look);

    platform::DeviceContext& m_dc;
    platform::DeviceContext::FontId m_faces[4];  // regular, bold, italic, bold italic; 0: not made
    platform::FontRequest m_font;
    int m_charWidth;
    bool m_mono;
};
