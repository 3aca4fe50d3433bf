/*
 * Places pages when several share a sheet: sheetLayout picks the sheet's size, its grid and one
 * scale for every page, and origin then centres each slot's scaled page in its cell.
 */
#include "platform/pdf/sheet_layout.h"

#include <algorithm>

namespace platform {

void SheetLayout::origin(int slot, double pageWidth, double pageHeight, double& x,
                         double& y) const {
    const double cellWidth = width / columns;
    const double cellHeight = height / rows;
    const int column = slot % columns;
    const int row = slot / columns;  // from the top
    x = column * cellWidth + (cellWidth - pageWidth * scale) / 2;
    // Rows count from the top while y grows up: on an 842-high sheet with 2 rows, row 0's cell
    // starts at y = 842 − 421 = 421.
    y = height - (row + 1) * cellHeight + (cellHeight - pageHeight * scale) / 2;
}

SheetLayout sheetLayout(int pagesPerSheet, double pageWidth, double pageHeight) {
    SheetLayout sheet{pageWidth, pageHeight, 1, 1, 1};
    if (pagesPerSheet == 2) {
        sheet.width = pageHeight;
        sheet.height = pageWidth;
        if (pageHeight >= pageWidth)
            sheet.columns = 2;
        else
            sheet.rows = 2;
    } else if (pagesPerSheet == 4) {
        sheet.columns = sheet.rows = 2;
    }
    // A zero or negative page size keeps the scale at 1 rather than dividing by it.
    if (pageWidth > 0 && pageHeight > 0)
        sheet.scale = std::min(sheet.width / sheet.columns / pageWidth,
                               sheet.height / sheet.rows / pageHeight);
    return sheet;
}

}  // namespace platform
