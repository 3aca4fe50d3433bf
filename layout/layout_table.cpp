/*
 * Computes the rectangles of a frame's children from edge attachments kept in a table whose entry
 * 0 is the client area. An entry copies edges from other entries and then sizes itself by fixed
 * distances in dialog units, all in 16-bit arithmetic. layoutPass recomputes entries in index
 * order, so an entry attached to a lower-indexed one sees that entry's fresh edges.
 */
#include "layout/layout_table.h"

#include <algorithm>

namespace layout {

namespace {

// The pixel size of `dist` dialog units along an axis: (dist * unit) / divisor, with the
// product cut to 16 bits and the quotient truncated toward zero.
std::int16_t fixedSize(std::int16_t dist, std::int16_t unit, int divisor) {
    // Example: dist 50 with unit 20 is 1000, and 1000 / 8 gives 125 pixels for a vertical size.
    const auto product = static_cast<std::int16_t>(dist * unit);
    return static_cast<std::int16_t>(product / divisor);
}

}  // namespace

void computeEntry(std::vector<LayoutEntry>& entries, int k, BaseUnits units) {
    LayoutEntry& e = entries[size_t(k)];
    for (int i = 0; i < 4; ++i) {
        const int n = e.attachments.attach[size_t(i)];
        // Negative fixed-size codes and indexes past the table both fall outside 0..size-1 and are
        // skipped by the copy loop.
        if (n < 0 || n >= int(entries.size())) continue;
        const int which = e.attachments.dist[size_t(i)];
        // Here dist chooses which edge of entry n is copied; a value outside 0..3 leaves this edge
        // as it was.
        if (which < 0 || which > 3) continue;
        e.edge[size_t(i)] = entries[size_t(n)].edge[size_t(which)];
    }
    auto& edge = e.edge;
    // Fixed sizes are applied only after all copies, so each one measures from an opposite edge
    // that has already been copied.
    for (int i = 0; i < 4; ++i) {
        const int code = e.attachments.attach[size_t(i)];
        const std::int16_t dist = e.attachments.dist[size_t(i)];
        switch (code) {
            case kFixedTop:
                edge[kTop] = std::int16_t(edge[kBottom] - fixedSize(dist, units.cy, 8));
                break;
            case kFixedLeft:
                edge[kLeft] = std::int16_t(edge[kRight] - fixedSize(dist, units.cx, 4));
                break;
            case kFixedBottom:
                edge[kBottom] = std::int16_t(edge[kTop] + fixedSize(dist, units.cy, 8));
                break;
            case kFixedRight:
                edge[kRight] = std::int16_t(edge[kLeft] + fixedSize(dist, units.cx, 4));
                break;
            default:
                break;
        }
    }
}

LayoutTable::LayoutTable(int expectedChildren, BaseUnits units)
    : m_capacity(std::max(0, expectedChildren) + 1), m_units(units) {
    m_entries.reserve(size_t(m_capacity));
    // Entry 0 stays all zero until setClientRect gives it the client rectangle.
    m_entries.emplace_back();
}

int LayoutTable::addEntry(const LayoutSpec& attachments) {
    const int index = size();
    if (m_capacity < index + 1) {
        // Beyond the expected children, capacity grows by just the one entry being added.
        m_capacity = index + 1;
        m_entries.reserve(size_t(m_capacity));
    }
    m_entries.push_back(LayoutEntry{attachments, {}});
    computeEntry(m_entries, index, m_units);
    return index;
}

void LayoutTable::setClientRect(int left, int top, int right, int bottom) {
    m_entries[0].edge = {std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                         std::int16_t(right)};
}

std::vector<Placement> LayoutTable::layoutPass(bool minimised) {
    std::vector<Placement> placements;
    if (minimised || size() <= 1) return placements;
    placements.reserve(size_t(size() - 1));
    for (int i = 1; i < size(); ++i) {
        computeEntry(m_entries, i, m_units);
        placements.push_back(placementOf(i));
    }
    return placements;
}

Placement LayoutTable::placementOf(int index) const {
    const auto& edge = m_entries[size_t(index)].edge;
    return {index, edge[kLeft], edge[kTop], edge[kRight] - edge[kLeft], edge[kBottom] - edge[kTop]};
}

BaseUnits dialogBaseUnits(int alphabetWidth, int lineHeight) {
    // Example: an alphabet 364 pixels wide gives 364 / 26 = 14, then (14 + 1) / 2 = 7 pixels for
    // cx.
    return {std::int16_t((alphabetWidth / 26 + 1) / 2), std::int16_t(lineHeight)};
}

}  // namespace layout
