#pragma once

#include <string>

#include "platform/printing/device_context.h"
#include "settings/listing_settings.h"

/// Where the lines of a listing go on a page. Every length is in device units, measured from
/// the top left of the printable area. A page holds `columns` columns side by side, each
/// `linesPerColumn` lines high, under an optional heading of two line heights.
struct ListingLayout {
    int width = 0;           ///< printable width of the page
    int height = 0;          ///< printable height of the page
    int lineHeight = 0;      ///< one printed line: the font's cell height, plus its internal
                             ///< leading once more and its external leading; at least 1
    int columnWidth = 0;     ///< the page width shared out equally among the columns
    int columnGap = 0;       ///< the font's average character width, left blank at the right
                             ///< of each column so that a long line stops before the next one
    int firstLineTop = 0;    ///< top of a column's first line: two line heights below the top
                             ///< of the page when the heading is printed, 0 without it
    int columns = 1;         ///< columns per page, at least 1, at most as many as hold the
                             ///< line-number field and kMinColumnText characters each
    int linesPerColumn = 1;  ///< lines between firstLineTop and the bottom of the page, at
                             ///< least 1 even when not one whole line fits
    /// The Columns setting asked for more columns than fit.
    bool columnsReduced = false;

    /// The clip rectangle of line `row` (0-based) of column `column` (1-based).
    platform::Rect lineRect(int column, int row) const;

    bool operator==(const ListingLayout&) const = default;
};

/// Characters of text that each column holds at least, after the line-number field.
inline constexpr int kMinColumnText = 10;

/// The most columns a page `width` device units wide holds when each column takes the
/// line-number field (when `lineNumbers`), kMinColumnText characters and the gap, all of
/// `aveCharWidth`; at least 1. Without a character width there is no limit (INT_MAX).
int columnsThatFit(int width, int aveCharWidth, bool lineNumbers);

/// The layout of a page `width` × `height` (device units) for a font with `metrics`, with the
/// columns and the heading that `settings` ask for. A Columns setting below 1 counts as 1; one
/// above columnsThatFit counts as that many, and the layout says it was reduced.
ListingLayout computeListingLayout(int width, int height, const platform::TextMetrics& metrics,
                                   const ListingSettings& settings);

/// The words that tell the user the stored Columns setting `stored` was cut to `used` columns.
std::string columnsReducedText(int stored, int used);
