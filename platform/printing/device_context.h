#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printing/font_request.h"

namespace platform {

/// A rectangle in device units: left, top, right, bottom, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

/// Metrics of the selected font, in device units.
struct TextMetrics {
    int height = 0;  ///< cell height, internal leading included
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
};

/// The surface a print document is drawn on: one document of pages, text drawn in a font
/// selected by handle. Units are device dots, origin at the top left of the printable area.
class DeviceContext {
  public:
    using FontId = int;

    virtual ~DeviceContext() = default;

    /// Printable width and height, in device units.
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;
    /// Vertical resolution, dots per inch.
    virtual int dotsPerInchY() const = 0;

    /// Makes a font whose height is already in device units; returns its handle.
    virtual FontId createFont(const FontRequest& font) = 0;
    /// Selects a font for the following text and metrics; returns the one it replaces
    /// (0 for the device's own font).
    virtual FontId selectFont(FontId font) = 0;
    virtual TextMetrics textMetrics() const = 0;

    /// Starts a document named `title`; a negative result means it could not start.
    virtual int startDoc(std::string_view title) = 0;
    virtual int startPage() = 0;
    /// A negative result means the page could not be finished.
    virtual int endPage() = 0;
    virtual int endDoc() = 0;

    /// Draws `text` with its top left at (x, y), unclipped.
    virtual void drawTextAt(int x, int y, std::string_view text) = 0;
    /// Draws one line of `text` at the top of `rect`, ending at its right edge.
    virtual void drawTextRight(std::string_view text, const Rect& rect) = 0;
    /// Draws `text` with its top left at (x, y), cut off at `clip`.
    virtual void drawTextClipped(int x, int y, const Rect& clip, std::string_view text) = 0;
    /// Sets the colour (0xRRGGBB) of the text drawn from now on; black until it is set. A
    /// device that prints only black leaves it at that.
    virtual void setTextColor(std::uint32_t /*rgb*/) {}
    /// Makes `area` of the page being drawn a link to page `page` of the document (0-based,
    /// among the pages written). A device without links ignores it.
    virtual void linkTo(const Rect& /*area*/, int /*page*/) {}

    /// A printer escape: `code` with an optional input record. Returns the escape's result;
    /// 0 when the device does not support it.
    virtual int escape(int /*code*/, const void* /*input*/, std::size_t /*inputSize*/) { return 0; }

    /// Where the last finished document went (a file path, a print job), for the user.
    virtual std::string destination() const = 0;
    /// Why the last document could not start or a page could not end, for the user.
    virtual std::string lastError() const = 0;
    /// Pages of the last finished document.
    virtual int lastDocumentPages() const = 0;
    /// Characters drawn in the current or last document for which no installed font has a
    /// glyph (each drawn as a box).
    virtual std::uint64_t missingGlyphs() const { return 0; }
};

}  // namespace platform
