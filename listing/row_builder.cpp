#include "listing/row_builder.h"

#include <algorithm>
#include <cstdlib>

#include "listing/utf8_decoder.h"

namespace {

// The longest UTF-8 sequence of a character.
constexpr std::size_t kMaxSequence = 4;
// Combining marks a cell may carry beyond its character before further ones are dropped.
constexpr std::size_t kMarksPerCell = 8;

}  // namespace

RowBuilder::RowBuilder(RowSink& sink, const Options& options)
    : m_sink(sink),
      m_rowCells(std::max(1, options.cells)),
      m_cells(m_rowCells),
      m_tabs(options.tabs == 0 ? 1 : int(std::min(std::llabs(options.tabs), 1LL << 20))),
      m_wrap(options.wrap),
      m_formFeed(options.formFeed),
      m_rowLimit(std::size_t(m_cells) * kMaxSequence * (1 + kMarksPerCell)) {
    m_row.reserve(std::size_t(m_cells) * kMaxSequence);
}

void RowBuilder::putOther(char32_t c) {
    if (!m_inLine) beginLine();
    catchUp();
    if (c == '\n') {
        endLine();
        return;
    }
    m_inLine = true;
    if (c == '\t') {
        m_clusters.reset();
        appendTab();
    } else if (c == '\f') {
        if (!m_formFeed) return;
        m_clusters.reset();
        // What the line holds so far stays on this page; the rest goes on on the next.
        if (m_used > 0 || !m_row.empty()) emitRow();
        m_sink.pageBreak();
    } else if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) {  // other controls print nothing
        const ClusterCells::Step step = m_clusters.next(c);
        append(c, step.cells, step.startsCluster);
    }
    m_seen = m_row.size();
}

void RowBuilder::beginLine() {
    m_cells = std::max(1, std::min(m_rowCells, m_sink.lineCells(m_rowCells)));
    m_clusters.reset();
    m_inLine = true;
}

void RowBuilder::catchUp() {
    if (m_row.size() == m_seen) return;
    m_clusters.tookAscii(char32_t(m_row.back()));
    m_clusterStart = m_row.size() - 1;
    m_clusterCells = 1;
    m_seen = m_row.size();
}

bool RowBuilder::makeRoom(int width, bool startsCluster) {
    if (width == 0 || m_used + width <= m_cells) return true;
    if (!m_wrap) {
        // A cluster that does not fit whole is left out whole.
        if (!startsCluster) {
            m_row.resize(m_clusterStart);
            m_used -= m_clusterCells;
        }
        m_cut = true;
        ++m_cutLines;
        return false;
    }
    if (startsCluster) {
        // A character wider than a whole row still goes in a row of its own.
        if (m_used > 0) emitRow();
        return true;
    }
    // The cluster outgrows the row: it goes on whole in the next one.
    const std::string cluster = m_row.substr(m_clusterStart);
    const int cells = m_clusterCells;
    m_row.resize(m_clusterStart);
    m_used -= cells;
    emitRow();
    m_row = cluster;
    m_used = cells;
    return true;
}

void RowBuilder::append(char32_t c, int width, bool startsCluster) {
    if (width == 0 && m_row.size() + kMaxSequence > m_rowLimit) return;
    // A cluster wider than a whole row (a letter with spacing marks without end) is split
    // where the row is full rather than reach past it.
    if (!startsCluster && m_clusterStart == 0 && width > 0 && m_used + width > m_cells)
        startsCluster = true;
    if (m_cut || !makeRoom(width, startsCluster)) return;
    if (startsCluster) {
        m_clusterStart = m_row.size();
        m_clusterCells = 0;
    }
    appendUtf8(m_row, c);
    m_used += width;
    m_clusterCells += width;
}

void RowBuilder::appendTab() {
    if (m_cut || !makeRoom(1, true)) return;
    const int stop = std::min(m_cells, (m_used / m_tabs + 1) * m_tabs);
    m_row.append(std::size_t(stop - m_used), ' ');
    m_used = stop;
    m_clusterStart = m_row.size();
    m_clusterCells = 0;
}

void RowBuilder::emitRow() {
    m_sink.row(m_row, !m_lineShown);
    m_lineShown = true;
    m_row.clear();
    m_used = 0;
    m_clusterStart = 0;
    m_clusterCells = 0;
    m_seen = 0;
}

void RowBuilder::endLine() {
    // Every line shows at least its number; a line whose last row is already out adds no
    // empty one.
    if (!m_lineShown || m_used > 0 || !m_row.empty()) emitRow();
    m_inLine = false;
    m_lineShown = false;
    m_cut = false;
}

void RowBuilder::finish() {
    if (m_inLine) endLine();
}
