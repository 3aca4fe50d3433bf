#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/deflate.h"
#include "platform/pdf/font_subset.h"

namespace platform {

/// Writes a PDF file page by page: text only, in embedded fonts, one compressed content stream
/// per page written as soon as the page ends, so memory stays flat however long the document.
/// Lines of text are kept as whole strings, so the text of the document reads back exactly
/// (copy, search, pdftotext). A page is compressed and written out on a second thread while
/// the next ones are drawn.
///
/// Each font goes in as a subset of the glyphs the document uses, cut when the document is
/// finished. Since the pages are written before that, every character drawn gets a one-byte
/// code of its font at its first use: printable ASCII keeps its own code where it can, the
/// others take the free ones. A font whose characters outgrow the 256 codes goes on in a
/// second subset of the same face, and so on.
///
/// A document can be navigated: bookmarks (the outline), page labels and links between its
/// pages are recorded while the pages are written and written after them, when every page's
/// object is known. With several pages a sheet, each page is written as a form that the sheets
/// draw scaled, so its text stays text.
class PdfWriter {
  public:
    /// An embedded font: its program (a TrueType or OpenType file) and its facts.
    struct Font {
        std::string program;
        FontFacts facts;
        std::string name;       ///< PostScript-style name, no blanks
        std::string shownName;  ///< the face as the user knows it, for messages
    };

    /// A rectangle in the page's drawing units (see beginPage).
    struct Box {
        double left, top, right, bottom;
    };

    /// A bookmark: `title` opens page `page` (0-based, in the document's final order).
    struct OutlineItem {
        std::string title;
        int page = 0;
    };
    /// Pages `page` (0-based) and after, up to the next label range, are labelled `prefix`
    /// followed by a decimal number counting up from `start`.
    struct LabelRange {
        int page = 0;
        std::string prefix;
        int start = 1;
    };

    /// Writes to `path`; errors name the document `shownName` (the path when empty).
    explicit PdfWriter(std::string path, std::string shownName = {});
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    /// Creates the file and writes the header. False, with the reason, when it cannot.
    bool begin(std::string& error);

    /// Prints `pages` (1, 2 or 4) pages on each sheet (see sheetLayout); before the first page.
    void setPagesPerSheet(int pages) { m_pagesPerSheet = pages; }

    /// Adds a font to the document; returns its number for addCharacter() and text().
    int addFont(std::shared_ptr<const Font> font);
    /// Declares `character` of `font`, drawn with glyph `glyph` and advancing `width`
    /// thousandths of an em; returns its number for text(). In a CFF font a glyph has one
    /// advance in each subset: a character whose glyph the subset already has advances as
    /// the first one declared with it did (see characterWidth).
    int addCharacter(int font, char32_t character, std::uint16_t glyph, int width);
    /// The advance of character `number` of `font`, in thousandths of an em, as drawn.
    int characterWidth(int font, int number) const {
        return m_fonts[size_t(font)].characters[size_t(number)].width;
    }

    /// Starts a page `width` × `height` points. Drawing units are 1/`unitsPerInch` inch with
    /// the origin `originX`, `originY` points from the top left, y growing downwards.
    void beginPage(double width, double height, double unitsPerInch, double originX,
                   double originY);
    /// Draws `characters` (numbers from addCharacter) of `font` at `size` units with the
    /// baseline starting at (`x`, `baseline`), each advancing by its declared width. With
    /// `clip`, cut off outside it; lines below one another with clips of the same left and
    /// right edges share one clip, from the top of the first down, so a glyph that reaches
    /// below its own box is cut only at the page's edge.
    /// `invisible` text is laid out and read back (copy, search, pdftotext) but not painted.
    void text(int font, double size, double x, double baseline, const int* characters,
              std::size_t count, const Box* clip = nullptr, bool invisible = false);
    /// Strokes the outline of `box` with lines `lineWidth` units wide, within the clip of the
    /// last line of text.
    void box(const Box& box, double lineWidth);
    /// Declares the glyphs of `font` for the ASCII characters (by code, 128 of each) and their
    /// advances in thousandths of an em, for text() with ASCII.
    void setAsciiGlyphs(int font, const std::uint16_t* glyphs, const int* widths);
    /// The number of ASCII character `c` of `font` for text(), declared on its first use with
    /// the glyph given by setAsciiGlyphs().
    int asciiCharacter(int font, char32_t c);
    /// Draws printable ASCII `ascii` of `font` as text() does, each character declared on its
    /// first use with the glyph given by setAsciiGlyphs().
    void text(int font, double size, double x, double baseline, std::string_view ascii,
              const Box* clip = nullptr);
    /// The colour (0xRRGGBB) of the text drawn from now on; black until it is set. It is
    /// written into the page only when text of another colour than the last is drawn.
    void setTextColor(std::uint32_t rgb) { m_wantedColor = rgb; }
    /// How the text drawn from now on stands in for a style its face lacks: its outlines are
    /// stroked `stroke` units wide in the text's colour as well as filled (a bold; 0 for
    /// none), and its glyphs lean right by `slant` of their height above the baseline, each
    /// from its own origin (0 for upright). Either stays text that reads back. The page gets
    /// the operators only when text drawn needs another state than the last.
    void setSynthesis(double stroke, double slant) {
        m_wantedStroke = stroke;
        m_wantedSlant = slant;
    }
    /// Ends the page, which the second thread compresses and writes out. False, with the
    /// reason, when the file cannot be written: found at the first page, and after it at the
    /// end of a page drawn after the write that failed.
    bool endPage(std::string& error);

    /// Makes `area` (drawing units) of the page being drawn a link to page `target` (0-based,
    /// in the document's final order).
    void addLink(const Box& area, int target);
    /// Moves pages `first` (0-based) and after before every other page.
    void movePagesToFront(int first);
    /// Adds `items` as bookmarks, after those added before.
    void addOutlineItems(std::vector<OutlineItem> items) { appendAll(m_outline, std::move(items)); }
    /// Adds `ranges` of page labels, after those added before; ranges go in the order of their
    /// pages.
    void addLabelRanges(std::vector<LabelRange> ranges) { appendAll(m_labels, std::move(ranges)); }

    /// Cuts and writes the fonts, then the page tree, the document information (`title`, the
    /// creator, `created` as the creation date) and the cross-reference table, and closes the
    /// file. False, with the reason, when a font cannot be cut (naming the font) or the file
    /// cannot be written.
    bool finish(std::string_view title, std::string& error,
                std::time_t created = std::time(nullptr));

    /// Pages written (before they are put on sheets).
    int pages() const { return int(m_pages.size()); }
    /// Leaves pages `first` (0-based) and after out of the document: what they wrote stays in
    /// the file, unreferenced.
    void dropPagesFrom(int first) {
        if (first >= 0 && first < pages()) m_pages.resize(size_t(first));
    }

  private:
    /// A link, its area in the points of its page (y up).
    struct Link {
        double left, bottom, right, top;
        int target;
    };
    /// A page written: its page object (a form with several pages a sheet), its size in
    /// points, its links and the object reserved for their array.
    struct Page {
        int object = 0;
        int annotations = 0;
        double width = 0;
        double height = 0;
        std::unique_ptr<std::vector<Link>> links;  // null when it has none, as most pages
    };
    struct Character {
        std::uint16_t glyph;
        int width;
        char32_t character;
        int subset;  // index into FontState::subsets
        std::uint8_t code;
    };
    struct Subset {
        int object = 0;                    // the Type 0 font
        int resource = 0;                  // n of its resource name /Fn
        std::array<int, 256> characterOf;  // by code: a Character index, -1 when free
        int used = 0;
        int nextCode = 0;  // the index in the code order where the search for a free code starts
        std::map<std::uint16_t, int> widthOf;  // CFF, by glyph: the advance it is drawn with
    };
    struct FontState {
        std::shared_ptr<const Font> font;
        std::vector<Character> characters;
        std::vector<Subset> subsets;
        std::array<int, 128> asciiNumber;  // by character: its number, -1 before its use
        std::array<int, 128> asciiCode;    // by character: its subset << 8 | its code
        std::array<std::uint16_t, 128> asciiGlyph{};
        std::array<int, 128> asciiWidth{};
    };

    /// Puts `items` after those of `list`; an empty list takes them over whole.
    template <typename T>
    static void appendAll(std::vector<T>& list, std::vector<T> items) {
        if (list.empty()) {
            list = std::move(items);
            return;
        }
        list.insert(list.end(), std::make_move_iterator(items.begin()),
                    std::make_move_iterator(items.end()));
    }
    /// Waits for the oldest page handed to the compressing thread to be written, and records
    /// where its objects are; nothing when there is none.
    void takeWrittenPage();
    /// On the compressing thread: writes the oldest page handed to it, its content stream
    /// `packed`, and records where its objects start.
    void writePage(std::string_view packed);
    /// On the compressing thread: has the kernel start writing to disk what the file holds so
    /// far, a few megabytes at a time, so that the sync at the end has little left to wait for.
    void startWriteBack();
    /// Writes the sheets the pages are drawn on, several a sheet; the objects of the page tree
    /// in `kids`, and of the sheet each page is on in `placed`.
    void writeSheets(std::string& kids, std::vector<int>& placed);
    /// Writes the links of every page, each an annotation that goes to its target's place.
    void writeLinks(const std::vector<int>& placed);
    /// Writes the outline; its object, 0 when there is none.
    int writeOutline(const std::vector<int>& placed);
    /// Writes the catalog's page labels, by sheet when several pages share one; nothing when
    /// there are none.
    void writePageLabels();
    /// Appends the destination of page `page`: its top left, on its sheet.
    void appendDestination(std::string& out, int page, const std::vector<int>& placed) const;
    /// Where page `page` is on its sheet: its lower left corner and its scale.
    void placement(int page, double& x, double& y, double& scale) const;
    int newObject();
    void startObject(int object);
    /// Writes the line that starts `object`, without recording where.
    void writeObjectLine(int object);
    /// Starts `object` at the end of `gathered`, text still to be written after what is.
    void startGatheredObject(std::string& gathered, int object);
    /// Writes `gathered`, part of a long list, and empties it once it holds a piece's worth:
    /// a document of many pages has long lists, written a piece at a time.
    void writeWhenLong(std::string& gathered);
    void write(std::string_view text);
    /// Keeps errno as the write error, unless one was kept before; from either thread.
    void noteWriteError();
    void writeStream(int object, std::string_view data, std::string_view extraKeys);
    bool failed(std::string& error, const std::string& what);
    Subset& newSubset(FontState& state);
    bool writeSubset(const FontState& state, const Subset& subset, std::string& error);
    void endText();
    /// Starts a line of text at (`x`, `baseline`), within `clip`; true when it is the line
    /// below the last one, which the first string moves to with '.
    bool startLine(double x, double baseline, const Box* clip);
    /// Sets the text rendering mode for text that is `invisible`, else filled, and stroked
    /// too for a synthetic bold, with the stroke's width and colour.
    void setRendering(bool invisible);
    /// Ends the clip the lines are drawn in, if any.
    void closeClip();
    /// Shows `count` characters of `font`; `codeAt(i)` gives the subset and code of the i-th.
    template <typename CodeAt>
    void showText(int font, double size, std::size_t count, bool nextLine, CodeAt codeAt);
    void moveTo(long long x, long long baseline);
    void selectSubset(const Subset& subset, double size);

    std::string m_path;
    std::string m_shownName;
    // While pages are drawn, the compressing thread writes them: the file and the offset are
    // its own from the first page's end until the last page is taken back in finish().
    std::FILE* m_file = nullptr;
    std::unique_ptr<char[]> m_fileBuffer;  // m_file's, kept until it is closed
    std::atomic<int> m_writeError = 0;     // the error of the first write that failed
    std::uint64_t m_offset = 0;
    bool m_writesBack = false;        // a regular file: written back to disk as it grows
    std::uint64_t m_writtenBack = 0;  // the file's bytes written back so far
    // A document of many pages has long lists of objects and pages: they grow a block at a
    // time, never copied whole.
    std::deque<std::uint64_t> m_objectOffsets;  // index = object number - 1
    std::deque<Page> m_pages;
    int m_pagesPerSheet = 1;
    std::vector<Link> m_links;  // of the page being drawn
    std::vector<OutlineItem> m_outline;
    std::vector<LabelRange> m_labels;
    std::vector<FontState> m_fonts;
    int m_resources = 0;  // font resources named so far
    int m_pagesObject = 0;
    int m_resourcesObject = 0;
    Deflater m_deflater;  // fonts and maps
    // Page contents are compressed and written on a thread of their own while the next pages
    // are drawn, in their order. A page in hand has its objects, and once written, where they
    // start in the file.
    struct PendingPage {
        int contents = 0;
        int page = 0;
        int annotations = 0;
        double width = 0;
        double height = 0;
        std::uint64_t contentsOffset = 0;
        std::uint64_t pageOffset = 0;
    };
    // A ring of the pages in hand, the n-th page started at n % its size: the drawing thread
    // fills a page's place before handing the page over and reads it once it is taken back.
    std::vector<PendingPage> m_pendingPages;
    std::size_t m_pagesStarted = 0;
    std::size_t m_pagesTaken = 0;
    std::size_t m_pagesWritten = 0;  // the compressing thread's own
    BackgroundDeflater m_pageDeflater;  // after all it uses

    std::string m_content;  // the current page's content stream
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    double m_scale = 1;  // points a drawing unit
    double m_originX = 0;
    double m_originY = 0;
    // The text state of the page: inside BT, the font resource and size set with Tf, the
    // start of the last line and the leading set with TL (thousandths of drawing units).
    bool m_inText = false;
    int m_renderMode = 0;  // the text render mode set with Tr: 0 fill, 2 fill and stroke, 3 none
    int m_textResource = -1;
    double m_textSize = 0;
    bool m_haveLine = false;
    long long m_lineX = 0;
    long long m_lineY = 0;
    long long m_leading = -1;
    double m_lineSlant = 0;  // the shear of the text matrix set with Tm
    // The clip the lines are drawn in (its top, left and right edges; it reaches down to the
    // bottom of the page), and the text state from before it, which Q brings back.
    bool m_clipOpen = false;
    Box m_clip{};
    double m_pageDepth = 0;  // the page's bottom edge, in drawing units
    // The text colour, synthetic bold stroke and slant asked for; the colour, stroke colour
    // and line width the page's graphics state has.
    std::uint32_t m_wantedColor = 0;
    double m_wantedStroke = 0;
    double m_wantedSlant = 0;
    std::uint32_t m_color = 0;
    std::uint32_t m_strokeColor = 0;
    double m_lineWidth = 1;
    struct TextState {
        int resource;
        double size;
        long long leading;
        int renderMode;
        std::uint32_t color;
        std::uint32_t strokeColor;
        double lineWidth;
    };
    TextState m_beforeClip{};
};

}  // namespace platform
