#pragma once

#include <optional>

#include "platform/printer_records.h"
#include "platform/profile.h"
#include "settings/listing_settings.h"

/// The printer the listing printer prints on: its names and its settings for documents.
/// Empty when there is no default printer and none has been chosen.
struct PrinterSelection {
    std::optional<platform::DeviceNames> names;
    std::optional<platform::DeviceMode> mode;
};

/// Forces the stored orientation (`landscape` below 0: leave alone; 0 portrait; above 0
/// landscape) onto the selection's settings when the printer supports an orientation.
void applyOrientation(PrinterSelection& selection, int landscape);

/// Copies the selection's orientation into `settings.landscape` (0 portrait, 1 landscape)
/// and stores it in `profile` when it changed. Returns false only when a needed write failed.
bool readBackOrientation(const PrinterSelection& selection, ListingSettings& settings,
                         platform::Profile& profile);
