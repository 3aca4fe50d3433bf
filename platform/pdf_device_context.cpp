/*
 * Prints text into a PDF through Qt's QPdfWriter and QPainter, into a temporary file that a
 * PrintSink opens and then either receives or discards. Fonts made from logical descriptions are
 * kept in a list and named by 1-based ids, and id 0 falls back to a device font made in the
 * constructor. Calls go startDoc, then startPage and endPage for each page, then endDoc, while
 * abandon drops a document left open. Printable ASCII is drawn as glyph runs from glyph and
 * advance tables cached per font, and other text goes through QPainter::drawText.
 */
#include "platform/pdf_device_context.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <cmath>

namespace platform {

namespace {

constexpr qreal kMmPerInch = 25.4;

// Rounds down, so the printable area never reaches past the margins.
int toDots(double mm) {
    return int(std::floor(mm / kMmPerInch * PdfDeviceContext::kResolution));
}

// Any control byte and every byte of a multibyte UTF-8 sequence fail the test, which sends the
// text to the QString path.
bool isPlainAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

}  // namespace

// The printable size is the paper less a margin on each side, and landscape swaps width and
// height; a mode without a paper size gets A4. The device font is built through createFont and
// then taken out of the list, so the caller's first font gets id 1.
PdfDeviceContext::PdfDeviceContext(std::unique_ptr<PrintSink> sink, const DevMode& mode)
    : m_sink(std::move(sink)), m_mode(mode) {
    double w, h;
    paperDimensions((mode.fields & kDmPaperSize) ? mode.paperSize : kPaperA4, w, h);
    if ((mode.fields & kDmOrientation) && mode.orientation == kOrientLandscape) std::swap(w, h);
    m_width = toDots(w - 2 * kMarginMm);
    m_height = toDots(h - 2 * kMarginMm);
    LogFont system;
    // Negative, so the height is the em: 10 points, in dots.
    system.height = -10 * kResolution / 72;
    system.setFaceName("Liberation Mono");
    createFont(system);
    m_deviceFont = m_fonts.front();
    m_fonts.clear();
    // The glyph run buffers start at 512 entries and grow in drawLine for longer lines; they never
    // shrink.
    m_glyphs.resize(512);
    m_positions.resize(512);
}

PdfDeviceContext::~PdfDeviceContext() {
    abandon();
}

DeviceContext::FontId PdfDeviceContext::createFont(const LogFont& lf) {
    Font f;
    f.font = QFont(QString::fromLatin1(lf.faceName));
    f.font.setStyleHint(QFont::TypeWriter, QFont::PreferOutline);
    f.font.setHintingPreference(QFont::PreferNoHinting);
    f.font.setKerning(false);
    f.font.setWeight(lf.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.font.setItalic(lf.italic != 0);
    f.font.setUnderline(lf.underline != 0);
    f.font.setStrikeOut(lf.strikeOut != 0);
    // A negative height is the character (em) height; a positive one the whole cell.
    int em = std::max(1, std::abs(lf.height == 0 ? 12 * kResolution / 72 : lf.height));
    f.font.setPixelSize(em);
    // For a cell height, the em is scaled by em / cell so that ascent plus descent comes near the
    // requested cell: a 20-pixel cell in a face whose ascent plus descent is 25 at 20 pixels gives
    // 400 / 25 = 16 pixels.
    if (lf.height > 0) {
        QRawFont probe = QRawFont::fromFont(f.font);
        qreal cell = probe.ascent() + probe.descent();
        if (cell > 0) f.font.setPixelSize(std::max(1, int(std::lround(em * em / cell))));
    }
    f.raw = QRawFont::fromFont(f.font);
    const int pixelSize = f.font.pixelSize();

    QString printable;
    for (int c = 0x20; c < 0x7F; ++c) printable += QChar(c);
    const QList<quint32> glyphs = f.raw.glyphIndexesForString(printable);
    const QList<QPointF> advances = f.raw.advancesForGlyphIndexes(glyphs);
    // The tables cover 0x20 to 0x7E only, and the loop stops early if fewer glyphs came back.
    for (int c = 0x20; c < 0x7F && c - 0x20 < glyphs.size(); ++c) {
        f.glyph[c] = glyphs[c - 0x20];
        f.advance[c] = advances[c - 0x20].x();
    }
    f.ascent = f.raw.ascent();
    f.metrics.height = int(std::lround(f.raw.ascent()) + std::lround(f.raw.descent()));
    // The part of the cell above the em, never negative.
    f.metrics.internalLeading = std::max(0, f.metrics.height - pixelSize);
    f.metrics.externalLeading = std::max(0, int(std::lround(f.raw.leading())));
    f.metrics.aveCharWidth = std::max(1, int(std::lround(f.raw.averageCharWidth())));
    m_fonts.push_back(std::move(f));
    // The 1-based position, which current() maps back with m_selected - 1.
    return FontId(m_fonts.size());
}

DeviceContext::FontId PdfDeviceContext::selectFont(FontId font) {
    FontId previous = m_selected;
    // An id out of range leaves the selection unchanged, yet the previous id is still returned.
    // The painter gets the font only while it is active; startPage sets it again.
    if (font >= 0 && size_t(font) <= m_fonts.size()) m_selected = font;
    if (m_painter.isActive()) m_painter.setFont(current().font);
    return previous;
}

const PdfDeviceContext::Font& PdfDeviceContext::current() const {
    return m_selected > 0 ? m_fonts[size_t(m_selected - 1)] : m_deviceFont;
}

TextMetrics PdfDeviceContext::textMetrics() const {
    return current().metrics;
}

// Any open document is discarded first. If the temporary file cannot be opened, it goes back to
// the sink and -1 is returned with the reason in m_error.
int PdfDeviceContext::startDoc(std::string_view title) {
    abandon();
    m_error.clear();
    m_destination.clear();
    m_title = std::string(title);
    if (!m_sink->open(title, m_tempPath, m_error)) return -1;
    m_file.setFileName(QString::fromStdString(m_tempPath));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_tempPath + ": " + m_file.errorString().toStdString();
        m_sink->discard(m_tempPath);
        return -1;
    }
    double w, h;
    paperDimensions((m_mode.fields & kDmPaperSize) ? m_mode.paperSize : kPaperA4, w, h);
    bool landscape = (m_mode.fields & kDmOrientation) && m_mode.orientation == kOrientLandscape;
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(kResolution);
    // The same paper, orientation and margins as the constructor used, so the painter's area
    // matches m_width and m_height.
    m_writer->setPageLayout(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                        QPageLayout::Millimeter));
    m_writer->setTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    m_writer->setCreator(QStringLiteral("reamwise"));
    m_docOpen = true;
    m_pages = 0;
    return 1;
}

int PdfDeviceContext::startPage() {
    if (!m_docOpen) return -1;
    // The first page opens when the painter begins on the writer; each later page needs newPage().
    // Font and pen are set again on every page.
    if (m_pages == 0) {
        if (!m_painter.begin(m_writer.get())) {
            m_error = m_title + ": cannot start the PDF document";
            return -1;
        }
    } else if (!m_writer->newPage()) {
        return -1;
    }
    ++m_pages;
    m_painter.setFont(current().font);
    m_painter.setPen(Qt::black);
    return 1;
}

int PdfDeviceContext::endPage() {
    if (!m_docOpen) return -1;
    // Earlier pages have been written to the file by now: a full disk shows here.
    if (m_file.error() != QFileDevice::NoError) {
        m_error = m_tempPath + ": " + m_file.errorString().toStdString();
        return -1;
    }
    return 1;
}

int PdfDeviceContext::endDoc() {
    if (!m_docOpen) return -1;
    // Ending the painter and destroying the writer completes the PDF in m_file before it is
    // flushed and its error checked.
    if (m_painter.isActive()) m_painter.end();
    m_writer.reset();
    bool written = m_file.flush() && m_file.error() == QFileDevice::NoError;
    if (!written) m_error = m_tempPath + ": " + m_file.errorString().toStdString();
    m_file.close();
    m_docOpen = false;
    if (!written) {
        m_sink->discard(m_tempPath);
        return -1;
    }
    if (m_pages == 0) {  // an empty document prints nothing
        m_sink->discard(m_tempPath);
        return 1;
    }
    if (!m_sink->deliver(m_tempPath, m_title, m_pages, m_destination, m_error)) return -1;
    return 1;
}

// Does nothing without an open document, so the destructor and startDoc can call it freely;
// otherwise it stops drawing and has the sink remove the temporary file.
void PdfDeviceContext::abandon() {
    if (!m_docOpen) return;
    if (m_painter.isActive()) m_painter.end();
    m_writer.reset();
    m_file.close();
    m_sink->discard(m_tempPath);
    m_docOpen = false;
}

qreal PdfDeviceContext::textWidth(std::string_view text) const {
    const Font& f = current();
    // The sum of the cached advances matches how drawLine spaces the glyphs, so measured widths
    // and drawn positions agree.
    if (isPlainAscii(text)) {
        qreal width = 0;
        for (char c : text) width += f.advance[static_cast<unsigned char>(c)];
        return width;
    }
    return QFontMetricsF(f.font).horizontalAdvance(
        QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// y is the top of the line, and the baseline goes ascent below it. A clipRight of 1e9 or more
// means no clip.
void PdfDeviceContext::drawLine(qreal x, qreal y, std::string_view text, qreal clipRight) {
    if (!m_painter.isActive() || text.empty()) return;
    const Font& f = current();
    if (!isPlainAscii(text)) {
        QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (clipRight < 1e9) m_painter.setClipRect(QRectF(x, y, clipRight - x, 1e6));
        m_painter.drawText(QPointF(x, y + f.ascent), s);
        m_painter.setClipping(false);
        return;
    }
    if (m_glyphs.size() < text.size()) {
        m_glyphs.resize(text.size());
        m_positions.resize(text.size());
    }
    // Spaces draw nothing, so they are left out of the run; their advance still counts.
    qsizetype n = 0;
    qreal pen = 0;
    bool straddles = false;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // Glyphs stop at the first whose pen position reaches clipRight. One that starts before it
        // but runs past sets straddles, and only then is a clip set, one cell height plus one
        // tall.
        if (x + pen >= clipRight) break;
        if (c != ' ') {
            m_glyphs[size_t(n)] = f.glyph[c];
            m_positions[size_t(n)] = QPointF(pen, 0);
            ++n;
            if (x + pen + f.advance[c] > clipRight) straddles = true;
        }
        pen += f.advance[c];
    }
    // Text of only spaces, or text wholly past the clip, draws nothing.
    if (n == 0) return;
    m_run.setRawFont(f.raw);
    m_run.setRawData(m_glyphs.data(), m_positions.data(), n);
    if (straddles) m_painter.setClipRect(QRectF(x, y, clipRight - x, f.metrics.height + 1));
    m_painter.drawGlyphRun(QPointF(x, y + f.ascent), m_run);
    if (straddles) m_painter.setClipping(false);
}

void PdfDeviceContext::textOut(int x, int y, std::string_view text) {
    drawLine(x, y, text, 1e12);
}

void PdfDeviceContext::drawTextRight(std::string_view text, const Rect& rect) {
    // Right aligned: starts at rect.right less the text's width from textWidth.
    drawLine(rect.right - textWidth(text), rect.top, text, 1e12);
}

void PdfDeviceContext::extTextOutClipped(int x, int y, const Rect& clip, std::string_view text) {
    // An empty or inverted clip draws nothing.
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    drawLine(x, y, text, clip.right);
}

}  // namespace platform
