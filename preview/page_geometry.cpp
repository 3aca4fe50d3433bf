/*
 * Measures a printer once for the preview. measurePage reads the printable area, the resolution
 * and the scaled listing font's metrics. placeOnPaper then sizes the sheet and centres the
 * printable area on it.
 */
#include "preview/page_geometry.h"

#include <algorithm>
#include <cmath>

#include "listing/print_run.h"

namespace {

constexpr double kMmPerInch = 25.4;

int dotsOf(double mm, int dpi) {
    // Example: 210 mm at 300 dpi is 210 / 25.4 * 300 ≈ 2480.3, rounded to 2480.
    return int(std::lround(mm / kMmPerInch * dpi));
}

}  // namespace

void placeOnPaper(PageGeometry& page, const std::optional<platform::DeviceMode>& mode) {
    int paperWidth = 0;
    int paperHeight = 0;
    if (mode && (mode->fields & platform::kHasPaperSize)) {
        double w = 0, h = 0;
        platform::paperDimensions(mode->paperSize, w, h);
        // The sheet is turned only when the mode also flags an orientation.
        if ((mode->fields & platform::kHasOrientation) &&
            mode->orientation == platform::kOrientLandscape)
            std::swap(w, h);
        paperWidth = dotsOf(w, page.dpi);
        paperHeight = dotsOf(h, page.dpi);
    }
    // Example: a 2400 × 3300 area at 300 dpi with no paper gets a 2700 × 3600 sheet, and margins
    // of 150 by the lines below.
    if (paperWidth < page.width || paperHeight < page.height) {
        paperWidth = page.width + page.dpi;
        paperHeight = page.height + page.dpi;
    }
    page.paperWidth = paperWidth;
    page.paperHeight = paperHeight;
    page.marginLeft = (paperWidth - page.width) / 2;
    page.marginTop = (paperHeight - page.height) / 2;
}

PageGeometry measurePage(platform::DeviceContext& printer, const ListingSettings& settings,
                         const std::optional<platform::DeviceMode>& mode) {
    PageGeometry page;
    // Each value is at least 1, so a printer reporting 0 leaves neither a zero resolution for
    // dotsOf nor an empty page.
    page.width = std::max(1, printer.printableWidth());
    page.height = std::max(1, printer.printableHeight());
    page.dpi = std::max(1, printer.dotsPerInchY());
    page.font = settings.font;
    page.font.height = scaleFontHeight(page.font.height, page.dpi);
    const platform::DeviceContext::FontId font = printer.createFont(page.font);
    // The font is selected only to read its metrics, and the previous font is put back.
    const platform::DeviceContext::FontId previous = printer.selectFont(font);
    page.metrics = printer.textMetrics();
    printer.selectFont(previous);
    placeOnPaper(page, mode);
    return page;
}
