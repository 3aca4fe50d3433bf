// One pass of the listing's own print steps over a preview's page device.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/printing/device_context.h"
#include "preview/page_geometry.h"
#include "settings/listing_settings.h"

/// What a pass over a listing found.
struct LayoutOutcome {
    int pages = 0;          ///< pages laid out, the wanted one included when the file has it
    bool complete = false;  ///< the whole file was laid out: `pages` is its page count
    /// Why the file could not be read (opened, read to the end, or it changed meanwhile).
    std::optional<std::string> error;
};

/// Lays the file at `path` out as the print run would print it on the page `page` describes,
/// showing `shownPath` in the headings, and passes page `wantedPage` (1-based; 0 for none) to
/// `target` (may be null). Stops once the wanted page is done, or as soon as `stop` (may be
/// null) turns true.
LayoutOutcome layOutListing(const PageGeometry& page, const ListingSettings& settings,
                            const std::string& path, const std::string& shownPath, int wantedPage,
                            platform::DeviceContext* target,
                            const std::atomic<bool>* stop = nullptr);
