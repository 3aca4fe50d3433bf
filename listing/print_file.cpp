#include "listing/print_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "listing/file_characters.h"
#include "listing/format_line.h"
#include "listing/heading_path.h"
#include "listing/highlighted_rows.h"
#include "listing/print_run.h"
#include "listing/row_builder.h"
#include "listing/style_painter.h"
#include "listing/time_stamp.h"
#include "listing/utf8_decoder.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/text_file.h"
#include "platform/text/binary_check.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kLineBuffer = 260;
constexpr int kLineLimit = 259;  // admits at most 258 characters
// The part of the file read at a time when lines are laid out in rows: a line longer than it
// is read in several parts, so memory stays flat however long the line.
constexpr std::size_t kPieceSize = 64 * 1024;
// The first line number that is wider than the line-number field's usual width.
constexpr int kWiderNumbers = 10000;

// The right-hand heading without its page number: "Version dated <stamp>     Page ".
// The stamp is copied as it is, so a percent sign in it prints as a percent sign.
std::string headingPrefix(const platform::TextFile& file, const ListingSettings& settings) {
    char stamp[kMaxStampLength + 1] = "";
    if (auto local = platform::toLocalTime(file.modificationTime()))
        formatStamp(stamp, sizeof stamp, settings.timeFormat.c_str(), *local);
    return std::string("Version dated ") + stamp + "     Page ";
}

// Lays one document's lines out on pages: column after column, page after page, each page
// under its heading when there is one. The document itself is started and ended by the
// caller; this draws between its start and its end.
class PageWriter {
  public:
    // `heading` is the right-hand heading without its page number; empty prints no heading.
    // `charWidth` is the width of each character of the fixed-pitch listing font.
    PageWriter(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
               const ListingLayout& layout, int charWidth, const std::string& shownPath,
               std::string heading)
        : m_dc(dc),
          m_font(font),
          m_layout(layout),
          m_charWidth(charWidth),
          m_shownPath(shownPath),
          m_heading(std::move(heading)),
          m_pageFieldAt(m_heading.size()) {}

    // Draws `text` as the next line, first moving to the next column, or ending the page
    // and starting another, when the current column is full. False when a page could not
    // be ended.
    // Rows with styled stretches are drawn by `painter`, null for none.
    void setPainter(StylePainter* painter) { m_painter = painter; }

    // `runs` style the text after its first `prefix` bytes.
    bool drawLine(std::string_view text, std::size_t prefix = 0,
                  std::span<const StyleRun> runs = {}) {
        if (m_pageOpen && m_row == m_layout.linesPerColumn) {
            if (m_column < m_layout.columns)
                ejectColumn();
            else if (!ejectPage())
                return false;
        }
        if (!m_pageOpen) startPage();
        const platform::Rect line = m_layout.lineRect(m_column, m_row++);
        if (m_painter && !runs.empty())
            m_painter->drawRow(line.left, line.top, line, text, prefix, runs);
        else
            m_dc.drawTextClipped(line.left, line.top, line, text);
        return true;
    }

    // Ends the page still open, if any, so that the next line starts a new page. False when
    // it could not be ended.
    bool finish() { return !m_pageOpen || ejectPage(); }

  private:
    // A new page, in the listing font, under its heading, filled from its first column.
    void startPage() {
        m_dc.startPage();
        m_dc.selectFont(m_font);
        m_pageOpen = true;
        m_column = 1;
        m_row = 0;
        if (!m_heading.empty()) drawHeading();
    }

    // The shown path at the top left and "Version dated ... Page n" at the top right; a path
    // that would run into the right-hand text loses its start.
    void drawHeading() {
        if (m_pageNumber < INT_MAX) ++m_pageNumber;
        char number[24];
        std::snprintf(number, sizeof number, "%2d", m_pageNumber);
        m_heading.resize(m_pageFieldAt);
        m_heading += number;
        m_dc.drawTextAt(0, 0, fitHeadingPath(m_shownPath, m_heading, m_layout.width, m_charWidth));
        m_dc.drawTextRight(m_heading, platform::Rect{0, 0, m_layout.width, m_layout.height});
    }

    // The next line goes to the top of the next column of the same page.
    void ejectColumn() {
        ++m_column;
        m_row = 0;
    }

    // Ends the page; false when it could not be ended.
    bool ejectPage() {
        m_pageOpen = false;
        return m_dc.endPage() >= 0;
    }

    platform::DeviceContext& m_dc;
    const platform::DeviceContext::FontId m_font;
    const ListingLayout& m_layout;
    const int m_charWidth;
    const std::string& m_shownPath;
    std::string m_heading;
    const size_t m_pageFieldAt;  // where the page number starts in m_heading
    StylePainter* m_painter = nullptr;
    bool m_pageOpen = false;
    int m_column = 1;      // 1-based column of the open page
    int m_row = 0;         // 0-based row of the next line in the column
    int m_pageNumber = 0;  // counts on to INT_MAX and stays there
};

// Whether every byte of `text` is ASCII, looked at eight bytes at a time.
bool allAscii(const char* text, std::size_t size) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        high |= word;
    }
    for (; i < size; ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080u) == 0;
}

// Counts the characters outside ASCII in text read without decoding it, which leaves them out.
class LeftOutCounter {
  public:
    void count(const char* text, std::size_t size) {
        // Most lines are ASCII: nothing to decode and nothing to count.
        if (m_decoder.betweenCharacters() && allAscii(text, size)) return;
        m_decoder.decode(text, size, [this](char32_t c) { m_count += c >= 0x80; });
    }
    std::uint64_t total() {
        m_decoder.finish([this](char32_t) { ++m_count; });
        return m_count;
    }

  private:
    Utf8Decoder m_decoder;
    std::uint64_t m_count = 0;
};

// Puts the rows of the listing on the pages: the line number in front of a line's first
// row, a continuation mark in front of the others, and the cancel check after each row.
class ListingRows : public StyledRowSink {
  public:
    ListingRows(PageWriter& pages, ListingContext& context, const platform::TextFile& file)
        : m_pages(pages),
          m_context(context),
          m_file(file),
          m_numbers(context.settings().lineNumbers) {}

    void row(std::string_view text, bool firstOfLine) override { styledRow(text, firstOfLine, {}); }

    void styledRow(std::string_view text, bool firstOfLine,
                   std::span<const StyleRun> runs) override {
        if (m_stopped) return;
        m_text.clear();
        if (firstOfLine && m_lineNumber < INT_MAX) ++m_lineNumber;
        if (m_numbers) {
            if (firstOfLine) {
                m_fieldLength = lineNumberField(m_field, m_lineNumber);
                m_text.append(m_field, m_fieldLength);
            } else {  // as wide as the line's number, so the text lines up under it
                m_text.append(m_fieldLength - 3, ' ').append("+  ");
            }
        }
        const std::size_t prefix = m_text.size();
        m_text += text;
        if (!m_pages.drawLine(m_text, prefix, runs)) {
            m_stopped = true;
            return;
        }
        m_context.setProgress(m_file.position(), m_file.size());
        if (cancelRequested(m_context)) m_stopped = true;
    }

    void pageBreak() override {
        if (!m_stopped && !m_pages.finish()) m_stopped = true;
    }

    // A number wider than the field's usual width takes its extra cells from the text, so
    // the rows of its line end inside the column like every other.
    int lineCells(int cells) override {
        const int next = m_lineNumber < INT_MAX ? m_lineNumber + 1 : INT_MAX;
        if (!m_numbers || next < kWiderNumbers) return cells;
        char field[16];
        return cells - (int(lineNumberField(field, next)) - kLineNumberField);
    }

    // A page could not be ended or the user cancelled.
    bool stopped() const { return m_stopped; }

  private:
    PageWriter& m_pages;
    ListingContext& m_context;
    const platform::TextFile& m_file;
    const bool m_numbers;
    char m_field[16] = {};
    std::size_t m_fieldLength = 0;
    std::string m_text;
    int m_lineNumber = 0;  // counts on to INT_MAX and stays there
    bool m_stopped = false;
};

// The cells of text a column's row holds: the column less its gap, in characters of the
// fixed-pitch font, less the line-number field.
int rowCells(const ListingLayout& layout, int charWidth, bool lineNumbers) {
    const int cells = (layout.columnWidth - layout.columnGap) / std::max(1, charWidth) -
                      (lineNumbers ? kLineNumberField : 0);
    return std::max(1, cells);
}

// Prints the lines of `file` in rows, as the Encoding, Wrap and FormFeed settings ask; a file
// is decoded in `encoding` unless it is empty. With highlighting, the rows are styled on their
// way to the pages, the language told from `path`. False when it stopped early (a page could
// not be ended, or the user cancelled).
bool printRows(platform::TextFile& file, const std::string& encoding, const std::string& path,
               PageWriter& pages, const ListingLayout& layout, int charWidth,
               ListingContext& context, TextNotes& notes, std::string& highlightNote) {
    const ListingSettings& settings = context.settings();
    ListingRows rows(pages, context, file);
    std::optional<HighlightedRows> highlighted;
    if (settings.highlight) {
        HighlightedRows::Options options{settings.language, path};
        options.budget = settings.highlightBudget;
        highlighted.emplace(rows, std::move(options));
    }
    // A highlighted line that is cut keeps the character the column's edge cuts through, as
    // the default listing does.
    const int cutCell = highlighted && !settings.wrap ? 1 : 0;
    RowBuilder builder(highlighted ? static_cast<RowSink&>(*highlighted) : rows,
                       {rowCells(layout, charWidth, settings.lineNumbers) + cutCell, settings.tabs,
                        settings.wrap, settings.formFeed});
    auto put = [&builder, &highlighted](char32_t c) {
        builder.put(c);
        if (highlighted) highlighted->source(c);
    };
    std::optional<FileCharacters> characters;
    if (!encoding.empty()) characters.emplace(encoding, settings.formFeed);
    LeftOutCounter leftOut;
    const std::unique_ptr<char[]> piece(new char[kPieceSize]);
    while (!rows.stopped()) {
        const std::size_t n = file.readText(piece.get(), kPieceSize);
        if (n == 0) break;
        if (characters) {
            characters->decode(piece.get(), n, put);
        } else {
            leftOut.count(piece.get(), n);
            for (std::size_t i = 0; i < n; ++i)
                if (static_cast<unsigned char>(piece[i]) < 0x80) put(char32_t(piece[i]));
        }
    }
    if (rows.stopped()) return false;
    if (characters) characters->finish(put);
    builder.finish();
    if (highlighted) {
        highlighted->finish();
        highlightNote = highlighted->note();
    }
    if (rows.stopped()) return false;
    if (characters) {
        notes.replaced = characters->replacements();
        notes.controls = characters->controls();
    } else {
        notes.leftOut = leftOut.total();
    }
    notes.cut = builder.cutLines();
    return true;
}

// Prints the lines of `file` as the default listing does: printable ASCII, tabs expanded,
// pieces of at most 258 characters each a numbered line. False when it stopped early (a page
// could not be ended, or the user cancelled).
bool printLines(platform::TextFile& file, PageWriter& pages, const ListingLayout& layout,
                int charWidth, ListingContext& context, TextNotes& notes) {
    const ListingSettings& settings = context.settings();
    char text[kLineBuffer];
    char formatted[kLineBuffer];
    int lineNumber = 0;  // counts on to INT_MAX and stays there
    LeftOutCounter leftOut;
    // A line drawn wider than this is cut by its column's edge.
    const long long room = std::max(0, layout.columnWidth - layout.columnGap);
    while (std::size_t length = file.readLinePart(text, kLineLimit)) {
        if (lineNumber < INT_MAX) ++lineNumber;
        leftOut.count(text, length);
        const int n = formatLine(std::string_view(text, length), formatted, kLineBuffer, lineNumber,
                                 settings);
        notes.cut += static_cast<long long>(n) * charWidth > room;
        if (!pages.drawLine(std::string_view(formatted, size_t(n)))) return false;
        context.setProgress(file.position(), file.size());
        if (cancelRequested(context)) return false;
    }
    notes.leftOut = leftOut.total();
    return true;
}

// The encoding `file` is read in: no name for the default listing of printable ASCII. Throws
// RefusedFile, before anything is printed, when the file looks binary (unless the Force
// setting is on) or the encoding is one iconv does not know.
platform::DetectedEncoding checkedEncoding(platform::TextFile& file, const std::string& path,
                                           const ListingSettings& settings) {
    if (!encodingUsable(settings.encoding))
        throw RefusedFile(path, "iconv knows no encoding called '" + settings.encoding +
                                    "' (iconv --list lists those it knows)");
    const std::string_view start = file.firstBlock();
    if (!settings.force) {
        const bool wide = platform::isWideEncoding(settings.encoding);
        switch (platform::classifyContent(start, wide)) {
            case platform::ContentKind::Binary:
                throw RefusedFile(path, "binary file, not printed; --force prints it");
            case platform::ContentKind::WideWithoutMark:
                throw RefusedFile(path,
                                  "UTF-16 text without a byte-order mark, not printed; "
                                  "--encoding=utf-16le or --encoding=utf-16be prints it");
            case platform::ContentKind::Text:
                break;
        }
    }
    if (!settings.decodes()) return {};
    return encodingToRead(settings.encoding, start, file.firstBlockIsWhole());
}

}  // namespace

bool cancelRequested(ListingContext& context) {
    try {
        return context.pumpMessages() == PumpResult::Cancel;
    } catch (...) {
        return true;
    }
}

bool printFile(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
               const std::string& path, const std::string& shownPath, ListingContext& context) {
    const ListingSettings& settings = context.settings();
    const int width = dc.printableWidth();
    const int height = dc.printableHeight();
    platform::TextFile file(path);  // throws before anything else has happened
    const platform::DetectedEncoding encoding = checkedEncoding(file, path, settings);
    std::string heading = settings.header ? headingPrefix(file, settings) : std::string();

    dc.selectFont(font);
    const ListingLayout layout = computeListingLayout(width, height, dc.textMetrics(), settings);
    if (layout.columnsReduced) context.columnsReduced(settings.columns, layout.columns);
    const std::string title(platform::fileTitle(shownPath));
    context.setStatusText("Printing " + title + ".  Hit <ESC> to abort and stop printing.");
    if (dc.startDoc(title) < 0) return false;

    PageWriter pages(dc, font, layout, dc.textMetrics().aveCharWidth, shownPath,
                     std::move(heading));
    // Highlighted rows are drawn in the listing family's own faces and the style's colours.
    std::optional<StylePainter> painter;
    if (settings.highlight) {
        platform::FontRequest listingFont = settings.font;
        listingFont.height = scaleFontHeight(listingFont.height, dc.dotsPerInchY());
        painter.emplace(dc, font, listingFont, dc.textMetrics().aveCharWidth,
                        settings.highlightMono);
        pages.setPainter(&*painter);
    }
    TextNotes notes;
    if (encoding.guessed) notes.guessedEncoding = encoding.name;
    const int charWidth = dc.textMetrics().aveCharWidth;
    std::string highlightNote;
    const bool printed =
        settings.decodes() || settings.wrap || settings.formFeed || settings.highlight
            ? printRows(file, encoding.name, path, pages, layout, charWidth, context, notes,
                        highlightNote)
            : printLines(file, pages, layout, charWidth, context, notes);
    if (!printed) return false;
    // A document that cannot be finished (written out, delivered) is a file not printed.
    if (!pages.finish() || dc.endDoc() < 0) return false;
    notes.noGlyph = dc.missingGlyphs();
    context.textNoted(path, notes);
    if (!highlightNote.empty()) context.highlightNoted(path, highlightNote);
    return true;
}
