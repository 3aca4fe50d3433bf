#pragma once

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/print_sink.h"
#include "platform/printers.h"

namespace platform {

/// A device context that renders each document as PDF with Qt and hands the finished file to
/// a PrintSink. Text of the printable ASCII range is drawn as pre-looked-up glyphs, so a line
/// costs no shaping and no allocation. An unfinished document is discarded with the context.
class PdfDeviceContext : public DeviceContext {
public:
    /// Dots per inch of the device units.
    static constexpr int kResolution = 600;
    /// The margin around the printable area, in millimetres.
    static constexpr double kMarginMm = 12.7;

    PdfDeviceContext(std::unique_ptr<PrintSink> sink, const DevMode& mode);
    ~PdfDeviceContext() override;

    int horzRes() const override { return m_width; }
    int vertRes() const override { return m_height; }
    int logPixelsY() const override { return kResolution; }

    FontId createFont(const LogFont& font) override;
    FontId selectFont(FontId font) override;
    TextMetrics textMetrics() const override;

    int startDoc(std::string_view title) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;

    void textOut(int x, int y, std::string_view text) override;
    void drawTextRight(std::string_view text, const Rect& rect) override;
    void extTextOutClipped(int x, int y, const Rect& clip, std::string_view text) override;

    std::string destination() const override { return m_destination; }
    std::string lastError() const override { return m_error; }

    int lastDocumentPages() const override { return m_pages; }

private:
    struct Font {
        QFont font;
        QRawFont raw;
        TextMetrics metrics;
        qreal ascent = 0;
        quint32 glyph[128] = {};
        qreal advance[128] = {};
    };

    const Font& current() const;
    /// Width of `text` in the current font, in device units.
    qreal textWidth(std::string_view text) const;
    /// Draws `text` with its top left at (x, y); glyphs wholly right of `clipRight` are left
    /// out and one that straddles it is clipped.
    void drawLine(qreal x, qreal y, std::string_view text, qreal clipRight);
    void abandon();

    std::unique_ptr<PrintSink> m_sink;
    DevMode m_mode;
    int m_width = 0;
    int m_height = 0;
    std::vector<Font> m_fonts;
    Font m_deviceFont;
    FontId m_selected = 0;

    std::string m_title;
    std::string m_tempPath;
    QFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_docOpen = false;
    int m_pages = 0;
    std::string m_destination;
    std::string m_error;

    std::vector<quint32> m_glyphs;
    std::vector<QPointF> m_positions;
    QGlyphRun m_run;
};

}  // namespace platform
