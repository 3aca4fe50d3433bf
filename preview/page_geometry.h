// What a printer's page looks like to a listing, measured once so that the preview can lay
// pages out without the printer.
#pragma once

#include <optional>

#include "platform/printing/device_context.h"
#include "platform/printing/font_request.h"
#include "platform/printing/printer_records.h"
#include "settings/listing_settings.h"

/// A printer's page for a listing, in the printer's device units: the printable area and
/// resolution it reports, the listing font made for it and that font's metrics, and the sheet
/// of paper around the printable area.
struct PageGeometry {
    int width = 0;                  ///< printable width
    int height = 0;                 ///< printable height
    int dpi = 1;                    ///< device units per inch
    platform::FontRequest font;     ///< the listing font, its height in device units
    platform::TextMetrics metrics;  ///< the listing font's metrics on the printer
    int paperWidth = 0;             ///< the whole sheet
    int paperHeight = 0;
    int marginLeft = 0;  ///< where the printable area starts on the sheet
    int marginTop = 0;
};

/// The sheet around a printable area `width` × `height` at `dpi` (device units): the paper of
/// `mode` turned by its orientation, the printable area in its middle; half an inch around
/// the printable area when `mode` names no paper or a paper smaller than the area.
void placeOnPaper(PageGeometry& page, const std::optional<platform::DeviceMode>& mode);

/// Measures `printer` for a listing with `settings`: its printable area and resolution, and
/// the listing font scaled to it as a print run makes it, with its metrics. The font stays
/// created on `printer`.
PageGeometry measurePage(platform::DeviceContext& printer, const ListingSettings& settings,
                         const std::optional<platform::DeviceMode>& mode);
