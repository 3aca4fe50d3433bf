#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/devices/character_faces.h"
#include "platform/pdf/pdf_writer.h"
#include "platform/printing/device_context.h"
#include "platform/printing/print_sink.h"
#include "platform/printing/printer_records.h"

namespace platform {

/// A device context that writes each document as a PDF file with embedded fonts and hands
/// the finished file to a PrintSink; or, joined, writes every document of the context into
/// one PDF file, each from a new page, handed to the sink by endJoined(). Glyphs of the
/// printable ASCII range are looked up once per font, so a line costs no shaping and no
/// allocation. In a listing line (text drawn with a clip), each grapheme cluster stands on
/// its own cells of the fixed-pitch grid; a character the selected font has no glyph for is
/// drawn from a fallback face that fontconfig finds for it, embedded the same way; one that
/// no installed face has is outlined as a box over its cells, kept as invisible text so that
/// it reads back, and counted. A font asked for in bold or italic from a family that has no
/// such face prints in the face it has, stroked for bold and slanted for italic, on the same
/// advances, as text that reads back. Text in a face that cannot be embedded fails its
/// document with a message that names the face. An unfinished document is discarded with the
/// context. The device mode's pagesPerSheet puts two or four pages on each sheet of the files
/// written. A joined file can be navigated: its pages are numbered as the reader counts them,
/// only those chosen are written, front pages drawn last go first, and its bookmarks and page
/// labels go in when it ends.
class PdfDeviceContext : public DeviceContext {
  public:
    /// Dots per inch of the device units.
    static constexpr int kResolution = 600;
    /// The margin around the printable area, in millimetres.
    static constexpr double kMarginMm = 12.7;

    /// Whether each document is a file of its own or all are joined into one.
    enum class Documents { Separate, Joined };

    /// What makes a joined file navigable: its bookmarks and page labels.
    struct Navigation {
        std::vector<PdfWriter::OutlineItem> outline;
        std::vector<PdfWriter::LabelRange> labels;
    };

    PdfDeviceContext(std::unique_ptr<PrintSink> sink, const DeviceMode& mode,
                     Documents documents = Documents::Separate);
    ~PdfDeviceContext() override;

    int printableWidth() const override { return m_width; }
    int printableHeight() const override { return m_height; }
    int dotsPerInchY() const override { return kResolution; }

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
    void setTextColor(std::uint32_t rgb) override { m_textColor = rgb; }
    void linkTo(const Rect& area, int page) override;

    std::string destination() const override { return m_destination; }
    std::string lastError() const override { return m_error; }
    int lastDocumentPages() const override { return m_pages; }
    std::uint64_t missingGlyphs() const override { return m_missing; }

    /// Keeps (true) the characters of each listing line drawn on cells from now on, for
    /// lastLine().
    void recordLines(bool on) { m_recordLines = on; }
    /// The characters of the last listing line drawn on cells while recordLines is on.
    const std::vector<DrawnCharacter>& lastLine() const { return m_lastLine; }
    /// The family of fallback face `index` of lastLine().
    const char* fallbackFamily(int index) const { return m_faces.face(index).family.c_str(); }

    /// Joined: finishes the file of every document ended so far and hands it to the sink (a
    /// document still open is left out), with the bookmarks and page labels of `navigation`.
    /// Returns its pages: 0 when no document had any, in which case nothing is written; -1
    /// with lastError() when it could not be written or delivered.
    int endJoined(Navigation navigation = {});

    /// Joined: the next page started is page `next` of the file as the reader counts its
    /// pages, and the pages after it count on; only those `keep` answers true for are written
    /// (the others are laid out and counted, but leave nothing in the file). A document that
    /// fails gives its numbers back.
    void numberPages(int next, std::function<bool(int)> keep);
    /// Joined: the pages drawn from now on, outside any document, go before every other page
    /// of the file, and are numbered from 1.
    void beginFrontPages();

  private:
    using Placement = GlyphPlacement;
    /// A fallback face in the open document: its font's number, -1 before its first use, and
    /// the numbers of its characters by character << 32 | width.
    struct FallbackInDocument {
        int documentFont = -1;
        std::unordered_map<std::uint64_t, int> numbers;
    };
    struct Font {
        FontRequest request;  ///< what it was made for
        FontFace face;
        double size = 0;  ///< em size in device units
        TextMetrics metrics;
        double ascent = 0;
        std::uint16_t glyph[128] = {};
        double advance[128] = {};
        int width[128] = {};     ///< advance in thousandths of an em
        double monoAdvance = 0;  ///< the advance of every printable ASCII character, or 0
        std::shared_ptr<const PdfWriter::Font> program;  ///< null when it cannot be embedded
        std::string problem;  ///< why it cannot be embedded, naming the face
        /// The bold or italic asked for is made up: the face lacks it.
        bool syntheticBold = false;
        bool syntheticSlant = false;
        std::unordered_map<char32_t, Placement> others;      // outside listing lines
        std::unordered_map<char32_t, Placement> cellOthers;  // in listing lines
        // The font and its characters in the open document: -1 before their first use.
        int documentFont = -1;
        std::unordered_map<char32_t, int> otherNumbers;
        std::unordered_map<std::uint64_t, int> cellNumbers;  // by character << 32 | width
    };

    Font& current();
    /// The open document's number for the current font, adding the font on its first use.
    int documentFont(Font& f);
    /// The open document's number for character `c` of `f`, declared on its first use;
    /// `cells` for a listing line, where it advances `advance` device units.
    int characterNumber(Font& f, int font, char32_t c, bool cells, double advance = 0);
    /// The document font and number character `c` of `f` (document font `font`) is drawn
    /// with, advancing `advance` device units: its own, or a fallback face's.
    std::pair<int, int> placeCharacter(Font& f, int font, char32_t c, const Placement& place,
                                       double advance);
    /// Draws a listing line of `text` in `f` (document font `font`, fixed pitch) with its
    /// first cell at `x`, its baseline at `baseline`, within `clip`: each cluster on its cells.
    void drawCells(Font& f, int font, double x, double baseline, std::string_view text,
                   const PdfWriter::Box& clip);
    /// How a character outside the printable ASCII range is drawn in `f`; `cells` for a
    /// listing line.
    const Placement& otherGlyph(Font& f, char32_t c, bool cells);
    /// Width of `text` in the current font, in device units.
    double textWidth(std::string_view text);
    /// Draws `text` with its top left at (x, y); glyphs that start right of `clip` are left
    /// out and one that straddles its right edge is cut off there. Text with a clip is a
    /// listing line, drawn on cells.
    void drawLine(double x, double y, std::string_view text, const Rect* clip);
    void abandon();
    /// Creates the file through the sink and starts writing it. False with m_error.
    bool openWriter();
    /// Joined: ends the open document, if any, and leaves its pages out of the file.
    void abandonPart();
    /// Joined: the title of the file, made of the titles of the documents in it.
    std::string joinedTitle() const;

    std::unique_ptr<PrintSink> m_sink;
    DeviceMode m_mode;
    double m_pageWidthPt = 0;
    double m_pageHeightPt = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<Font> m_fonts;  // [0] is the device's own font
    FontId m_selected = 0;
    std::uint32_t m_textColor = 0;  // handed to the writer with each text drawn

    std::string m_title;
    std::string m_shownName;  // the document in messages
    std::string m_tempPath;
    std::unique_ptr<PdfWriter> m_writer;
    bool m_pageOpen = false;
    bool m_fontFailed = false;  // text was drawn in a face that cannot be embedded
    int m_pages = 0;
    std::string m_destination;
    std::string m_error;
    std::vector<int> m_characters;
    std::vector<PdfWriter::Box> m_boxes;             // boxes of the line being drawn
    CharacterFaces m_faces;                          // shared with the screen's rule
    std::vector<FallbackInDocument> m_fallbackDocs;  // by fallback face
    bool m_recordLines = false;
    std::vector<DrawnCharacter> m_lastLine;
    std::uint64_t m_missing = 0;  // characters drawn as a box in the open or last document

    // Joined documents: the open one starts at page m_partFirstPage of the file, and at the
    // reader's page m_partFirstNumber; the next page started is the reader's m_nextNumber,
    // written when m_keep says so (or there is no m_keep). Pages from m_frontFrom on go first.
    bool m_joined = false;
    bool m_partOpen = false;
    int m_partFirstPage = 0;
    int m_partFirstNumber = 1;
    int m_nextNumber = 1;
    std::function<bool(int)> m_keep;
    bool m_pageSkipped = false;  // the open page is laid out but not written
    int m_frontFrom = -1;
    int m_pagesPerSheet = 1;
    std::string m_firstJoinedTitle;  // of the first document in the file
    int m_joinedDocuments = 0;       // documents in the file
};

}  // namespace platform
