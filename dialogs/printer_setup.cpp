/*
 * Carries the orientation chosen in the printer dialog back into the listing settings and the
 * profile.
 */
#include "dialogs/printer_setup.h"

#include "resources/reamwise/string_table.h"

bool readBackOrientation(const platform::PrinterSelection& selection, ListingSettings& settings,
                         platform::Profile& profile) {
    if (!selection.mode) return true;
    int read = selection.mode->orientation == platform::kOrientLandscape ? 1 : 0;
    // The orientation counts only when the mode flags it; without a mode or the flag, nothing
    // changes and nothing is written.
    if (!(selection.mode->fields & platform::kHasOrientation)) return true;
    if (read == settings.landscape) return true;
    // The setting changes only after the profile write succeeds, so a failed write leaves both as
    // they were.
    if (!writeIntSetting(profile, IDS_LANDSCAPE, read)) return false;
    settings.landscape = read;
    return true;
}
