// Printer pages drawn on the screen.
#pragma once

#include <QPointF>
#include <QRawFont>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/character_faces.h"
#include "platform/fonts/font_face.h"
#include "platform/printing/device_context.h"

class QPainter;

namespace platform {

/// A device context that draws a printer's pages with a QPainter (on an image or a widget) at
/// a scale: device unit (x, y) lands on pixel origin + (x, y) × scale. Fonts are made as the
/// PDF printer makes them, at the same size in device units, and a character of a listing
/// line that the font lacks comes from the fallback face the PDF printer takes it from
/// (CharacterFaces), so text stands where and as it stands on paper; a bold or italic the
/// family has no face for is made up as on paper too, the regular face stroked or slanted.
/// Documents and pages cost nothing and always succeed; the painter is not cleared between
/// pages.
class ScreenDeviceContext : public DeviceContext {
  public:
    /// A printable area `width` × `height` device units at `dpi`, drawn on `painter`.
    ScreenDeviceContext(QPainter& painter, int width, int height, int dpi, double scale,
                        QPointF origin);
    ~ScreenDeviceContext() override;

    int printableWidth() const override { return m_width; }
    int printableHeight() const override { return m_height; }
    int dotsPerInchY() const override { return m_dpi; }

    FontId createFont(const FontRequest& font) override;
    FontId selectFont(FontId font) override;
    TextMetrics textMetrics() const override;

    int startDoc(std::string_view title) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;

    void drawTextAt(int x, int y, std::string_view text) override;
    void drawTextRight(std::string_view text, const Rect& rect) override;
    void drawTextClipped(int x, int y, const Rect& clip, std::string_view text) override;
    void setTextColor(std::uint32_t rgb) override;

    /// The characters of the last listing line laid out on cells, as drawn.
    const std::vector<DrawnCharacter>& lastLine() const { return m_lastLine; }
    /// The family of fallback face `index` of lastLine().
    QString fallbackFamily(int index) const {
        return QString::fromStdString(m_faces.face(index).family);
    }

    std::string destination() const override { return {}; }
    std::string lastError() const override { return {}; }
    int lastDocumentPages() const override { return m_pages; }

  private:
    /// A font: the face it is measured in (the printer's), and the same face as the painter
    /// draws it.
    struct Font {
        FontFace face;
        QRawFont raw;
        TextMetrics metrics;
        bool syntheticBold = false;
        bool syntheticSlant = false;
    };

    const Font& current() const { return m_fonts[size_t(m_selected)]; }
    /// Lays `text` out in the current font: its glyphs and their pen positions from 0, and
    /// the width of the whole, in device units.
    double layOut(std::string_view text);
    /// Lays a listing line of `text` out on the cells of the current font, when it has a
    /// fixed pitch: each grapheme cluster from its own cell, a character the font has no
    /// glyph for from a fallback face (in m_fallbackGlyphs), or as a box outlined over its
    /// cells (in m_boxes) when no face has it. Clusters that start at `limit` or beyond are
    /// left out. False for a font of varying pitch, which lays nothing out.
    bool layOutCells(std::string_view text, double limit);
    /// Fallback face `index` at the current font's size.
    const QRawFont& fallbackFace(int index);
    /// Draws the text laid out last with its top left at (x, y) device units.
    void drawLaidOut(double x, double y);
    /// Draws `glyphs` of `raw` at `positions` from `baseline`, stroked and slanted as the
    /// current font makes up its bold and italic.
    void drawGlyphs(const QRawFont& raw, const QList<quint32>& glyphs,
                    const QList<QPointF>& positions, QPointF baseline);

    QPainter& m_painter;
    int m_width;
    int m_height;
    int m_dpi;
    std::vector<Font> m_fonts;  // [0] is the device's own font
    FontId m_selected = 0;
    int m_pages = 0;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
    std::vector<QRectF> m_boxes;  // from the top left of the line, in device units
    /// A glyph of a fallback face, at its pen position from the start of the line.
    struct FallbackGlyph {
        int face = 0;
        quint32 glyph = 0;
        QPointF position;
    };
    std::vector<FallbackGlyph> m_fallbackGlyphs;
    CharacterFaces m_faces;
    std::map<std::pair<int, double>, QRawFont> m_sizedFaces;  // by fallback face and size
    std::vector<DrawnCharacter> m_lastLine;
};

}  // namespace platform
