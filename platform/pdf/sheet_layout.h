#pragma once

namespace platform {

/// Where pages go when several are printed on one sheet, in PDF points (y up, origin at the
/// bottom left of the sheet).
struct SheetLayout {
    double width = 0;  ///< the sheet
    double height = 0;
    int columns = 1;
    int rows = 1;
    double scale = 1;  ///< each page's size on the sheet over its own

    /// Pages on one sheet.
    int pages() const { return columns * rows; }
    /// The bottom left corner, on the sheet, of the `slot`-th page (0-based, in reading order:
    /// left to right, then top to bottom), each page centred in its cell.
    void origin(int slot, double pageWidth, double pageHeight, double& x, double& y) const;
};

/// The sheet for `pagesPerSheet` (1, 2 or 4) pages of `pageWidth` × `pageHeight` points: two
/// pages side by side on the paper turned a quarter (one above the other when the pages are
/// wider than high), four in two rows and two columns on the paper as it is; each scaled by
/// the same factor to fill its cell.
SheetLayout sheetLayout(int pagesPerSheet, double pageWidth, double pageHeight);

}  // namespace platform
