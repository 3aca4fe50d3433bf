#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/cluster_cells.h"

/// Where the rows of a listing go.
class RowSink {
  public:
    virtual ~RowSink() = default;
    /// One row of text (UTF-8); `firstOfLine` for the first row of a line of the file, false
    /// for the rows a long line goes on in.
    virtual void row(std::string_view text, bool firstOfLine) = 0;
    /// A form feed: what follows starts a new page.
    virtual void pageBreak() = 0;
    /// The cells the rows of the next line hold, out of the `cells` a row holds at most:
    /// fewer when what goes in front of them grows with the line (its number).
    virtual int lineCells(int cells) { return cells; }
};

/// Lays the characters of a file out in rows of a fixed number of cells: a line feed ends
/// the line, a tab moves on to the next multiple of the tab width (counted in cells from the
/// start of the row), each grapheme cluster takes its cells (a wide character two, a
/// combining mark none), other controls are dropped. A line longer than a row goes on in
/// further rows when wrapping, and is cut at the end of its first row when not; a cluster is
/// never split between rows. Form feeds start a new page when asked for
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
        // The common case in short: a printing ASCII character with room for it in the row
        // of a line already begun. It starts a cluster of one cell, which putOther() learns
        // from the row having grown.
        if (c >= 0x20 && c < 0x7F && m_used < m_cells && !m_cut && m_inLine) {
            m_row += char(c);
            ++m_used;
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
    void beginLine();
    // Takes in the ASCII characters put() added since the last call.
    void catchUp();
    void append(char32_t c, int width, bool startsCluster);
    void appendTab();
    // Makes room for `width` more cells of the line: a new row, or the end of the line when
    // it is cut. False when the character is cut off.
    bool makeRoom(int width, bool startsCluster);
    void emitRow();
    void endLine();

    RowSink& m_sink;
    const int m_rowCells;  // cells a row holds when nothing in front of it grows
    int m_cells;           // cells the rows of the current line hold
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
    ClusterCells m_clusters;
    std::size_t m_clusterStart = 0;  // where the last cluster begins in m_row
    int m_clusterCells = 0;          // the cells it takes
    std::size_t m_seen = 0;          // m_row's size when putOther() last saw it
};
