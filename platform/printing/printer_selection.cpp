/*
 * Applies a stored orientation to a selection's settings, unless there are no settings, no
 * orientation support, or a negative value.
 */
#include "platform/printing/printer_selection.h"

namespace platform {

void applyOrientation(PrinterSelection& selection, int landscape) {
    if (!selection.mode || landscape < 0) return;
    if (!(selection.mode->fields & kHasOrientation)) return;
    selection.mode->orientation = landscape ? kOrientLandscape : kOrientPortrait;
}

}  // namespace platform
