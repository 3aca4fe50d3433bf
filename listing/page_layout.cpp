#include "listing/page_layout.h"

#include <algorithm>

platform::Rect ListingLayout::lineRect(int column, int row) const {
    platform::Rect r;
    r.left = (column - 1) * columnWidth;
    r.right = r.left + columnWidth - columnGap;
    r.top = firstLineTop + row * lineHeight;
    r.bottom = r.top + lineHeight;
    return r;
}

ListingLayout computeListingLayout(int width, int height, const platform::TextMetrics& metrics,
                                   const ListingSettings& settings) {
    ListingLayout l;
    l.width = width;
    l.height = height;
    // The cell height already holds the internal leading; it is added once more, which
    // spaces the lines a little wider than the font itself.
    l.lineHeight = std::max(1, metrics.height + metrics.internalLeading + metrics.externalLeading);
    l.columns = std::max(1, settings.columns);
    l.columnWidth = width / l.columns;
    l.columnGap = metrics.aveCharWidth;
    l.firstLineTop = settings.header ? 2 * l.lineHeight : 0;
    l.linesPerColumn = std::max(1, (height - l.firstLineTop) / l.lineHeight);
    return l;
}
