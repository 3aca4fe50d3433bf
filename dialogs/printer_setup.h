#pragma once

#include <optional>

#include "platform/printing/printer_selection.h"
#include "platform/system/profile.h"
#include "settings/listing_settings.h"

/// Copies the selection's orientation into `settings.landscape` (0 portrait, 1 landscape)
/// and stores it in `profile` when it changed. Returns false only when a needed write failed.
bool readBackOrientation(const platform::PrinterSelection& selection, ListingSettings& settings,
                         platform::Profile& profile);
