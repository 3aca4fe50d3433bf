#include "listing/page_layout.h"

#include <algorithm>
#include <climits>

#include "listing/format_line.h"

platform::Rect ListingLayout::lineRect(int column, int row) const {
    platform::Rect r;
    r.left = (column - 1) * columnWidth;
    r.right = r.left + columnWidth - columnGap;
    r.top = firstLineTop + row * lineHeight;
    r.bottom = r.top + lineHeight;
    return r;
}

int columnsThatFit(int width, int aveCharWidth, bool lineNumbers) {
    if (aveCharWidth <= 0) return INT_MAX;
    // The gap at the right of a column is one more character width.
    const long long perColumn =
        (long long)((lineNumbers ? kLineNumberField : 0) + kMinColumnText + 1) * aveCharWidth;
    return int(std::max(1LL, width / perColumn));
}

ListingLayout computeListingLayout(int width, int height, const platform::TextMetrics& metrics,
                                   const ListingSettings& settings) {
    ListingLayout l;
    l.width = width;
    l.height = height;
    // The cell height already holds the internal leading; it is added once more, which
    // spaces the lines a little wider than the font itself.
    l.lineHeight = std::max(1, metrics.height + metrics.internalLeading + metrics.externalLeading);
    const int fit = columnsThatFit(width, metrics.aveCharWidth, settings.lineNumbers);
    l.columns = std::max(1, settings.columns);
    if (l.columns > fit) {
        l.columns = fit;
        l.columnsReduced = true;
    }
    l.columnWidth = width / l.columns;
    l.columnGap = metrics.aveCharWidth;
    l.firstLineTop = settings.header ? 2 * l.lineHeight : 0;
    l.linesPerColumn = std::max(1, (height - l.firstLineTop) / l.lineHeight);
    return l;
}

std::string columnsReducedText(int stored, int used) {
    return "the Columns setting " + std::to_string(stored) + " leaves too little room for text; " +
           std::to_string(used) + (used == 1 ? " column is" : " columns are") +
           " printed a page instead";
}
