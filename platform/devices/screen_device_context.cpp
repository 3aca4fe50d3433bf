/*
 * Draws a printer's pages through a QPainter so they match what the PDF printer produces. Fonts
 * are resolved with deviceFace in device units, and each one is loaded a second time as a QRawFont
 * for painting. Drawing happens in two steps: layOut, or layOutCells for fixed-pitch listing
 * lines, fills the glyph, position, box and fallback lists, then drawLaidOut paints them and
 * clears the boxes and fallbacks. The constructor's painter save is matched by the destructor's
 * restore, so the transform and pen last exactly as long as the context.
 */
#include "platform/devices/screen_device_context.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include "platform/devices/device_font.h"
#include "platform/pdf/font_subset.h"
#include "platform/text/cluster_cells.h"
#include "platform/text/display_width.h"

namespace platform {

namespace {

QString textOf(std::string_view text) {
    // The length is passed explicitly, so the view need not end in a NUL.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// `face` as the painter draws it: the same face read from its own program, at its size.
QRawFont drawnFace(const FontFace& face) {
    // An invalid face gives an empty QRawFont.
    if (!face.isValid()) return {};
    // The program of the face at `index` is cut out of its font data; when nothing comes out, the
    // whole data is loaded instead.
    std::string program = extractFace(face.data(), face.index());
    if (program.empty()) program = face.data();
    QRawFont raw;
    raw.loadFromData(QByteArray(program.data(), qsizetype(program.size())), face.pixelSize(),
                     QFont::PreferNoHinting);
    return raw;
}

}  // namespace

ScreenDeviceContext::ScreenDeviceContext(QPainter& painter, int width, int height, int dpi,
                                         double scale, QPointF origin)
    : m_painter(painter), m_width(width), m_height(height), m_dpi(std::max(1, dpi)) {
    m_painter.save();
    m_painter.translate(origin);
    m_painter.scale(scale, scale);
    m_painter.setPen(Qt::black);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    FontRequest system;
    // Ten points at m_dpi in integer arithmetic: at 300 dpi, -10 * 300 / 72 gives -41.
    system.height = -10 * m_dpi / 72;
    system.setFaceName("Liberation Mono");
    // Creating this font first makes it font 0, so current() has a valid entry before any
    // selectFont call.
    createFont(system);
}

ScreenDeviceContext::~ScreenDeviceContext() {
    m_painter.restore();
}

DeviceContext::FontId ScreenDeviceContext::createFont(const FontRequest& lf) {
    Font f;
    const EmbeddableFace face = deviceFace(lf, m_dpi);
    f.face = face.face;
    f.syntheticBold = face.syntheticBold;
    f.syntheticSlant = face.syntheticSlant;
    f.raw = drawnFace(f.face);
    f.metrics = deviceFontMetrics(f.face);
    m_fonts.push_back(std::move(f));
    // A font's id is its index in m_fonts.
    return FontId(m_fonts.size() - 1);
}

DeviceContext::FontId ScreenDeviceContext::selectFont(FontId font) {
    const FontId previous = m_selected;
    // An id out of range leaves the selection unchanged but still returns the previous id.
    if (font >= 0 && size_t(font) < m_fonts.size()) m_selected = font;
    return previous;
}

TextMetrics ScreenDeviceContext::textMetrics() const {
    return current().metrics;
}

int ScreenDeviceContext::startDoc(std::string_view /*title*/) {
    // The page count restarts with each document and grows in endPage, so lastDocumentPages()
    // counts the pages that were ended.
    m_pages = 0;
    return 1;
}

int ScreenDeviceContext::startPage() {
    return 1;
}

int ScreenDeviceContext::endPage() {
    ++m_pages;
    return 1;
}

int ScreenDeviceContext::endDoc() {
    return 1;
}

// Lays text out with the current face only, without fallback faces or boxes; those lists are
// cleared so drawLaidOut paints nothing left over from an earlier layout.
double ScreenDeviceContext::layOut(std::string_view text) {
    m_boxes.clear();
    m_fallbackGlyphs.clear();
    const FontFace& face = current().face;
    m_glyphs.clear();
    m_positions.clear();
    double pen = 0;
    // Each glyph stands where the previous one ends: with advances 6 and 7, "ab" sits at 0 and 6,
    // and the width returned is 13.
    for (char32_t c : textOf(text).toUcs4()) {
        const std::uint32_t glyph = face.glyphIndex(c);
        m_glyphs.push_back(glyph);
        m_positions.push_back(QPointF(pen, 0));
        pen += face.advance(glyph);
    }
    return pen;
}

const QRawFont& ScreenDeviceContext::fallbackFace(int index) {
    const double size = current().face.pixelSize();
    // Cached by fallback index and pixel size, so each face is loaded once per size.
    auto found = m_sizedFaces.find({index, size});
    if (found != m_sizedFaces.end()) return found->second;
    // std::map never moves its elements, so the returned reference stays valid after later
    // insertions.
    return m_sizedFaces
        .emplace(std::make_pair(index, size),
                 drawnFace(m_faces.face(index).face.withPixelSize(size)))
        .first->second;
}

bool ScreenDeviceContext::layOutCells(std::string_view text, double limit) {
    const FontFace& face = current().face;
    // The font counts as fixed pitch only if space, 'M' and 'i' share one advance, which then
    // becomes the cell width.
    const double cell = face.advance(face.glyphIndex(' '));
    if (face.advance(face.glyphIndex('M')) != cell || face.advance(face.glyphIndex('i')) != cell)
        return false;
    m_glyphs.clear();
    m_positions.clear();
    m_boxes.clear();
    m_fallbackGlyphs.clear();
    m_lastLine.clear();
    ClusterCells clusters;
    double cellPen = 0;  // where the next character goes on the grid
    double textPen = 0;  // where the glyphs drawn so far end
    for (char32_t c : textOf(text).toUcs4()) {
        const ClusterCells::Step step = clusters.next(c);
        // The limit is checked only where a cluster starts, so the combining characters of a
        // cluster already drawn are kept.
        if (step.startsCluster && cellPen >= limit) break;
        // The glyph pen snaps back to the grid at each cluster, so glyphs whose advances differ
        // from the cell width do not move later clusters.
        if (step.startsCluster) textPen = cellPen;
        const std::uint32_t index = face.glyphIndex(c);
        GlyphPlacement place;
        // Glyph index 0 means the font has no glyph; only characters that draw something are
        // looked up in the fallback faces.
        if (index == 0 && !drawsNothing(c))
            place = m_faces.place(face, face.pixelSize(), cell, c, true);
        m_lastLine.push_back(
            {cellPen, place.fallback, std::uint16_t(place.fallback >= 0 ? place.glyph : index)});
        // A fallback glyph moves the pen by its cluster's cells, not by its own advance, to keep
        // the grid.
        if (place.fallback >= 0) {
            m_fallbackGlyphs.push_back({place.fallback, place.glyph, QPointF(textPen, 0)});
            textPen += step.cells * cell;
        } else if (index == 0) {
            // The box is inset by an eighth of a cell on each side. With an 8-unit cell, a
            // two-cell character gets a box 14 wide starting at cellPen + 1, spanning from a
            // quarter to the full ascent.
            if (!drawsNothing(c) && step.cells > 0)
                m_boxes.emplace_back(cellPen + cell / 8, face.ascent() / 4,
                                     step.cells * cell - cell / 4, face.ascent() * 3 / 4);
        } else if (step.startsCluster || step.cells > 0 || displayWidth(c) == 0) {
            // What joins a cluster without a cell of its own though its glyph has width (the
            // second emoji of a sequence joined by ZWJ) is left out.
            m_glyphs.push_back(index);
            m_positions.push_back(QPointF(textPen, 0));
            textPen += face.advance(index);
        }
        // The grid position always moves by the cluster's cells, even when nothing was drawn.
        cellPen += step.cells * cell;
    }
    return true;
}

void ScreenDeviceContext::drawLaidOut(double x, double y) {
    // Every face stands on the listing font's baseline.
    const QPointF baseline(x, y + current().face.ascent());
    // Fallback glyphs are painted first, then the boxes, then the glyphs of the current font.
    for (const FallbackGlyph& g : m_fallbackGlyphs)
        drawGlyphs(fallbackFace(g.face), {g.glyph}, {g.position}, baseline);
    m_fallbackGlyphs.clear();
    if (!m_boxes.empty()) {
        m_painter.save();
        m_painter.setBrush(Qt::NoBrush);
        // The outline width is one twentieth of the font's pixel size.
        m_painter.setPen(QPen(Qt::black, current().face.pixelSize() / 20));
        // Boxes are stored relative to the line's top left, so they are moved to (x, y) here.
        for (const QRectF& box : m_boxes) m_painter.drawRect(box.translated(x, y));
        m_painter.restore();
        m_boxes.clear();
    }
    // m_glyphs is not cleared here; the next layout call clears it.
    if (m_glyphs.isEmpty()) return;
    drawGlyphs(current().raw, m_glyphs, m_positions, baseline);
}

void ScreenDeviceContext::drawGlyphs(const QRawFont& raw, const QList<quint32>& glyphs,
                                     const QList<QPointF>& positions, QPointF baseline) {
    const Font& f = current();
    if (f.syntheticSlant) {
        // The glyphs lean right about the baseline: y grows downwards, so x moves by -y.
        m_painter.save();
        m_painter.translate(baseline);
        // With combine set to true, the shear is applied on top of the translation, so the glyphs
        // lean about the baseline rather than about the page origin.
        m_painter.setTransform(QTransform(1, 0, -kSyntheticSlant, 1, 0, 0), true);
        baseline = QPointF();
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    m_painter.drawGlyphRun(baseline, run);
    // Synthetic bold strokes the glyph outlines in the current pen colour, with a width
    // proportional to the pixel size.
    if (f.syntheticBold) {
        QPainterPath outlines;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(baseline + positions[i]));
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.strokePath(
            outlines, QPen(m_painter.pen().color(), f.face.pixelSize() * kSyntheticBoldStroke));
        m_painter.restore();
    }
    // This restore matches the save made in the slant branch above.
    if (f.syntheticSlant) m_painter.restore();
}

void ScreenDeviceContext::drawTextAt(int x, int y, std::string_view text) {
    layOut(text);
    drawLaidOut(x, y);
}

void ScreenDeviceContext::drawTextRight(std::string_view text, const Rect& rect) {
    const double width = layOut(text);
    // Right-aligns the text inside rect: with rect.right = 500 and a width of 120, the text starts
    // at 380.
    drawLaidOut(rect.right - width, rect.top);
}

void ScreenDeviceContext::drawTextClipped(int x, int y, const Rect& clip, std::string_view text) {
    // A clip with no width or no height draws nothing.
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    // Clusters that start right of the clip are left out, as on paper.
    if (!layOutCells(text, clip.right - x)) layOut(text);
    // The save and restore keep the clip limited to this one call; IntersectClip combines it with
    // any clip the painter already has.
    m_painter.save();
    m_painter.setClipRect(
        QRectF(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top),
        Qt::IntersectClip);
    drawLaidOut(x, y);
    m_painter.restore();
}

void ScreenDeviceContext::setTextColor(std::uint32_t rgb) {
    m_painter.setPen(QColor::fromRgb(QRgb(rgb)));
}

}  // namespace platform
