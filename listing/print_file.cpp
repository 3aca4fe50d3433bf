#include "listing/print_file.h"

#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "listing/format_line.h"
#include "listing/heading_path.h"
#include "listing/time_stamp.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace {

constexpr int kLineBuffer = 260;
constexpr int kLineLimit = 259;  // admits at most 258 characters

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
    bool drawLine(std::string_view text) {
        if (m_pageOpen && m_row == m_layout.linesPerColumn) {
            if (m_column < m_layout.columns)
                ejectColumn();
            else if (!ejectPage())
                return false;
        }
        if (!m_pageOpen) startPage();
        const platform::Rect line = m_layout.lineRect(m_column, m_row++);
        m_dc.drawTextClipped(line.left, line.top, line, text);
        return true;
    }

    // Ends the page still open, if any. False when it could not be ended.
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
    bool m_pageOpen = false;
    int m_column = 1;      // 1-based column of the open page
    int m_row = 0;         // 0-based row of the next line in the column
    int m_pageNumber = 0;  // counts on to INT_MAX and stays there
};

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
    std::string heading = settings.header ? headingPrefix(file, settings) : std::string();

    dc.selectFont(font);
    const ListingLayout layout = computeListingLayout(width, height, dc.textMetrics(), settings);
    if (layout.columnsReduced) context.columnsReduced(settings.columns, layout.columns);
    const std::string title(platform::fileTitle(shownPath));
    context.setStatusText("Printing " + title + ".  Hit <ESC> to abort and stop printing.");
    if (dc.startDoc(title) < 0) return false;

    PageWriter pages(dc, font, layout, dc.textMetrics().aveCharWidth, shownPath,
                     std::move(heading));
    char text[kLineBuffer];
    char formatted[kLineBuffer];
    int lineNumber = 0;  // counts on to INT_MAX and stays there
    while (file.readLine(text, kLineLimit)) {
        if (lineNumber < INT_MAX) ++lineNumber;
        const int n = formatLine(text, formatted, kLineBuffer, lineNumber, settings);
        if (!pages.drawLine(std::string_view(formatted, size_t(n)))) return false;
        context.setProgress(file.position(), file.size());
        if (cancelRequested(context)) return false;
    }
    // A document that cannot be finished (written out, delivered) is a file not printed.
    return pages.finish() && dc.endDoc() >= 0;
}
