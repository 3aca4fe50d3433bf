#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Writes a PDF file page by page: text only, in embedded fonts addressed by glyph index,
/// one compressed content stream per page written as soon as the page ends, so memory stays
/// flat however long the document. Lines of text are kept as whole strings, so the text of
/// the document reads back exactly (copy, search, pdftotext).
class PdfWriter {
  public:
    /// An embedded font: its program (a whole TrueType or OpenType file) and the figures the
    /// font descriptor needs, in font units.
    struct Font {
        std::string program;
        bool cff = false;  ///< outlines in a CFF table rather than glyf
        std::string name;  ///< PostScript-style name, no blanks
        int unitsPerEm = 1000;
        int ascent = 800;
        int descent = -200;
        int capHeight = 700;
        int bbox[4] = {0, -200, 1000, 800};
        bool fixedPitch = false;
        bool italic = false;
    };

    /// A rectangle in the page's drawing units (see beginPage).
    struct Box {
        double left, top, right, bottom;
    };

    /// Writes to `path`; errors name the document `shownName` (the path when empty).
    explicit PdfWriter(std::string path, std::string shownName = {});
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    /// Creates the file and writes the header. False, with the reason, when it cannot.
    bool begin(std::string& error);

    /// Adds a font to the document; returns its number for text().
    int addFont(Font font);
    /// Declares glyph `glyph` of `font`: its advance in 1/1000 em and the character it shows.
    void addGlyph(int font, std::uint16_t glyph, int width, char32_t character);

    /// Starts a page `width` × `height` points. Drawing units are 1/`unitsPerInch` inch with
    /// the origin `originX`, `originY` points from the top left, y growing downwards.
    void beginPage(double width, double height, double unitsPerInch, double originX,
                   double originY);
    /// Draws glyphs of `font` at `size` units with the baseline starting at (`x`, `baseline`),
    /// each glyph advancing by its declared width. With `clip`, cut off outside it.
    void text(int font, double size, double x, double baseline, const std::uint16_t* glyphs,
              std::size_t count, const Box* clip = nullptr);
    /// Writes the page out. False, with the reason, when the file cannot be written.
    bool endPage(std::string& error);

    /// Writes fonts, page tree and cross-reference table and closes the file. False, with the
    /// reason, when the file cannot be written.
    bool finish(std::string_view title, std::string& error);

    int pages() const { return int(m_pageObjects.size()); }

  private:
    struct FontState {
        Font font;
        int object = 0;
        std::map<std::uint16_t, std::pair<int, char32_t>> glyphs;  // width, character
    };

    int newObject();
    void startObject(int object);
    void write(std::string_view text);
    void writeStream(int object, std::string_view data, std::string_view extraKeys);
    bool failed(std::string& error, const std::string& what);
    void writeFont(FontState& state);
    void endText();

    std::string m_path;
    std::string m_shownName;
    std::FILE* m_file = nullptr;
    std::uint64_t m_offset = 0;
    std::vector<std::uint64_t> m_objectOffsets;  // index = object number - 1
    std::vector<int> m_pageObjects;
    std::vector<FontState> m_fonts;
    int m_pagesObject = 0;
    int m_resourcesObject = 0;

    std::string m_content;  // the current page's content stream
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    bool m_inText = false;
    int m_textFont = -1;
    double m_textSize = 0;
};

}  // namespace platform
