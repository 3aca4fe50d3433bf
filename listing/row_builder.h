#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Where the rows of a listing go.
class RowSink {
  public:
    virtual ~RowSink() = default;
    /// One row of text (UTF-8); `firstOfLine` for the first row of a line of the file, false
    /// for the rows a long line goes on in.
    virtual void row(std::string_view text, bool firstOfLine) = 0;
    /// A form feed: what follows starts a new page.
    virtual void pageBreak() = 0;
};

/// Lays the characters of a file out in rows of a fixed number of cells: a line feed ends
/// the line, a tab moves on to the next multiple of the tab width (counted in cells from the
/// start of the row), wide characters take two cells and combining marks none, other
/// controls are dropped. A line longer than a row goes on in further rows when wrapping, and
/// is cut at the end of its first row when not. Form feeds start a new page when asked for
/// and are dropped otherwise. Every line of the file gives at least one row; memory stays
/// within a row however long the line.
class RowBuilder {
  public:
    struct Options {
        int cells = 1;  ///< cells in a row; at least 1
        int tabs = 8;   ///< tab width; 0 counts as 1, a negative one as its magnitude
        bool wrap = false;
        bool formFeed = false;
    };

    RowBuilder(RowSink& sink, const Options& options);

    /// Adds the next character of the file.
    void put(char32_t c) {
        // The common case in short: a printing ASCII character with room for it in the row.
        if (c >= 0x20 && c < 0x7F && m_used < m_cells && !m_cut) {
            m_row += char(c);
            ++m_used;
            m_inLine = true;
            return;
        }
        putOther(c);
    }
    /// Ends the file: a last line without a line feed is given out.
    void finish();
    /// Lines cut at the end of their first row (when not wrapping).
    std::uint64_t cutLines() const { return m_cutLines; }

  private:
    void putOther(char32_t c);
    void append(char32_t c, int width);
    void emitRow();
    void endLine();

    RowSink& m_sink;
    int m_cells;
    int m_tabs;
    bool m_wrap;
    bool m_formFeed;
    std::string m_row;
    std::size_t m_rowLimit;    // bytes a row may hold, marks on marks included
    int m_used = 0;            // cells of the row taken
    bool m_inLine = false;     // characters of the current line were seen
    bool m_lineShown = false;  // the current line has given a row
    bool m_cut = false;        // the rest of the line is cut off
    std::uint64_t m_cutLines = 0;
};
