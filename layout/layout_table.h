#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace layout {

/// Edge indices, in the order every edge array of the layout uses.
constexpr int kTop = 0;
constexpr int kLeft = 1;
constexpr int kBottom = 2;
constexpr int kRight = 3;

/// Attachment codes that make an edge a fixed distance (in dialog units) from its opposite.
constexpr int kFixedTop = -1;     ///< top = bottom - distance * cy / 8
constexpr int kFixedLeft = -2;    ///< left = right - distance * cx / 4
constexpr int kFixedBottom = -3;  ///< bottom = top + distance * cy / 8
constexpr int kFixedRight = -4;   ///< right = left + distance * cx / 4

/// How one child's edges are found, each array in the order top, left, bottom, right. An
/// attachment n >= 0 copies edge dist[i] of entry n; a negative one is a fixed-size code.
struct LayoutSpec {
    std::array<std::int16_t, 4> attach{};
    std::array<std::int16_t, 4> dist{};
};

/// One record of the layout table: the child's attachments and its computed edges, in the frame's
/// client coordinates (pixels), top, left, bottom, right.
struct LayoutEntry {
    LayoutSpec attachments;
    std::array<std::int16_t, 4> edge{};
};

/// The dialog base units of the frame's font, in pixels.
struct BaseUnits {
    std::int16_t cx = 0;
    std::int16_t cy = 0;
};

/// Where one child goes: entry index and its rectangle in client pixels.
struct Placement {
    int index = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Computes the edges of entry `k` of `entries`: first every attachment to another entry is
/// copied, then every fixed-size code is applied from the opposite edge, in 16-bit arithmetic
/// (the product keeps its low 16 bits, the division truncates toward zero). Unknown negative
/// codes do nothing.
void computeEntry(std::vector<LayoutEntry>& entries, int k, BaseUnits units);

/// The layout table of a frame: entry 0 is the client area, entries 1 and up its children in
/// the order they were added.
class LayoutTable {
  public:
    /// A table with room for `expectedChildren` children besides entry 0.
    LayoutTable(int expectedChildren, BaseUnits units);

    /// Appends a child with `attachments`, computes its edges at once and returns its index. The
    /// storage grows to exactly the entries needed when a child beyond the expected ones comes.
    int addEntry(const LayoutSpec& attachments);

    /// Sets entry 0 to the client rectangle (pixels, right and bottom exclusive).
    void setClientRect(int left, int top, int right, int bottom);

    /// The layout pass of a size change: every child in index order, computed afresh, with its
    /// place. Empty when the frame is minimised or has no children.
    std::vector<Placement> layoutPass(bool minimised);

    /// The place of entry `index` as last computed.
    Placement placementOf(int index) const;

    int size() const { return int(m_entries.size()); }
    int capacity() const { return m_capacity; }
    const LayoutEntry& entry(int index) const { return m_entries[std::size_t(index)]; }
    BaseUnits units() const { return m_units; }

  private:
    std::vector<LayoutEntry> m_entries;
    int m_capacity;
    BaseUnits m_units;
};

/// The dialog base units of a font: the horizontal unit is the average width of the 52
/// letters A-Z and a-z (`alphabetWidth`, pixels) rounded to the nearest pixel; the vertical
/// unit is the font's line height in pixels.
BaseUnits dialogBaseUnits(int alphabetWidth, int lineHeight);

}  // namespace layout
