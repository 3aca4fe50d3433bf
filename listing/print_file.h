#pragma once

#include <string>

#include "listing/listing_context.h"
#include "platform/device_context.h"

/// The abort check between lines: false (cancel) for codes other than 0 and -4, when the
/// pump reports a cancel, or when a message handler throws; true otherwise.
bool AbortProc(ListingContext& context, int code);

/// Geometry of a listing page, all in device units, as PrintFile lays it out.
struct ListingLayout {
    int width = 0;        ///< W, printable width
    int height = 0;       ///< H, printable height
    int lineHeight = 0;   ///< LH: tmHeight + tmInternalLeading + tmExternalLeading
    int columnWidth = 0;  ///< CW: W / columns
    int columnGap = 0;    ///< tmAveCharWidth, left blank before the next column
    int firstRow = 0;     ///< Y0: 2 * LH with the heading, 0 without
    int columns = 1;      ///< columns per page, at least 1
    int linesPerColumn = 1;

    /// The clip rectangle of line `row` (0-based) of column `column` (1-based).
    platform::Rect lineRect(int column, int row) const;
};

/// The layout of a page `width` × `height` for a font with `metrics`. A Columns setting below
/// 1 counts as 1.
ListingLayout ComputeListingLayout(int width, int height, const platform::TextMetrics& metrics,
                                   const ListingSettings& settings);

/// Prints the file at `path` as one document titled with the file's name, in the selected
/// `font`, showing `shownPath` (the lower-cased path) in the headings. True when the whole
/// file was printed and its document ended; false when the document could not start, a page
/// or the document could not end, or the user cancelled. Throws platform::FileError when the file
/// cannot be opened or read.
bool PrintFile(platform::DeviceContext& dc, platform::DeviceContext::FontId font,
               const std::string& path, const std::string& shownPath, ListingContext& context);
