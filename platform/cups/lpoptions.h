// The user's CUPS options file (lpoptions): where libcups keeps it, and changing options of
// one destination in it without touching anything else. Lines read "Dest name[/instance]
// options" or "Default name[/instance] options"; every other line is kept as it is.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::cups {

/// One option to set: its name and its value, a token that needs no quoting ("4",
/// "iso_a4_210x297mm").
using Option = std::pair<std::string, std::string>;

/// The lpoptions file libcups reads as the user's own and writes through cupsSetDests2:
/// "$HOME/.cups/lpoptions" (the home from the user database when HOME is unset), or
/// "$CUPS_SERVERROOT/lpoptions" (/etc/cups by default) when the user has no home at all.
/// Empty, with `error` saying why, when HOME is set but is not an absolute path: libcups would
/// read a file relative to the current folder, which is never written.
std::string userLpoptionsPath(std::string& error);

/// `text` (an lpoptions file) with `options` set for destination `queue` and `instance`
/// (empty for the queue itself), names compared without regard to case as libcups does. Each
/// option of the destination's lines is replaced where it stands, the others are added to the
/// destination's last line, and a "Dest" line is added when the file has none for it. Every
/// other line, option and byte is kept; no "Default" line is ever added.
std::string setLpoptions(std::string_view text, std::string_view queue, std::string_view instance,
                         const std::vector<Option>& options);

/// Sets `options` of `queue`/`instance` in the user's lpoptions file (userLpoptionsPath),
/// serialised with other writers of this program by a lock beside it and replacing the file
/// atomically, so readers see the old file or the new one and nothing else is lost. A file that
/// is a symbolic link is written at the file it leads to (see updateFileAtomically); one larger
/// than kMaxSettingsBytes is left alone. The folder ~/.cups is made (owner only) when missing.
/// False with the reason in `error`.
bool storeLpoptions(const std::string& queue, const std::string& instance,
                    const std::vector<Option>& options, std::string& error);

}  // namespace platform::cups
