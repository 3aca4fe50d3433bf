// The printer a document prints on, and the orientation rule every print path applies to it.
#pragma once

#include <optional>

#include "platform/printing/printer_records.h"

namespace platform {

/// A printer and its settings for documents. Empty when there is no default printer and
/// none has been chosen.
struct PrinterSelection {
    std::optional<DeviceNames> names;
    std::optional<DeviceMode> mode;
};

/// Forces the stored orientation (`landscape` below 0: leave alone; 0 portrait; above 0
/// landscape) onto the selection's settings when the printer supports an orientation.
void applyOrientation(PrinterSelection& selection, int landscape);

}  // namespace platform
