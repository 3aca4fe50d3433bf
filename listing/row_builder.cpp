#include "listing/row_builder.h"

#include <algorithm>
#include <cstdlib>

#include "listing/utf8_decoder.h"
#include "platform/text/display_width.h"

namespace {

// The longest UTF-8 sequence of a character.
constexpr std::size_t kMaxSequence = 4;
// Combining marks a cell may carry beyond its character before further ones are dropped.
constexpr std::size_t kMarksPerCell = 8;

}  // namespace

RowBuilder::RowBuilder(RowSink& sink, const Options& options)
    : m_sink(sink),
      m_cells(std::max(1, options.cells)),
      m_tabs(options.tabs == 0 ? 1 : int(std::min(std::llabs(options.tabs), 1LL << 20))),
      m_wrap(options.wrap),
      m_formFeed(options.formFeed),
      m_rowLimit(std::size_t(m_cells) * kMaxSequence * (1 + kMarksPerCell)) {
    m_row.reserve(std::size_t(m_cells) * kMaxSequence);
}

void RowBuilder::putOther(char32_t c) {
    if (c == '\n') {
        endLine();
        return;
    }
    m_inLine = true;
    if (c == '\t') {
        append(c, 1);
        return;
    }
    if (c == '\f') {
        if (!m_formFeed) return;
        // What the line holds so far stays on this page; the rest goes on on the next.
        if (m_used > 0 || !m_row.empty()) emitRow();
        m_sink.pageBreak();
        return;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return;  // other controls print nothing
    append(c, displayWidth(c));
}

void RowBuilder::append(char32_t c, int width) {
    if (m_cut) return;
    if (width > 0 && m_used + width > m_cells) {
        if (!m_wrap) {
            m_cut = true;
            ++m_cutLines;
            return;
        }
        // A character wider than a whole row still goes in a row of its own.
        if (m_used > 0) emitRow();
    }
    if (c == '\t') {
        const int stop = std::min(m_cells, (m_used / m_tabs + 1) * m_tabs);
        m_row.append(std::size_t(stop - m_used), ' ');
        m_used = stop;
        return;
    }
    if (width == 0 && m_row.size() + kMaxSequence > m_rowLimit) return;
    appendUtf8(m_row, c);
    m_used += width;
}

void RowBuilder::emitRow() {
    m_sink.row(m_row, !m_lineShown);
    m_lineShown = true;
    m_row.clear();
    m_used = 0;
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
