// Whether a program's windows can be shown: the window-system platforms Qt would start on,
// and whether one of them reaches its display. Asked before the Qt application object is
// made, since Qt ends the program with an abort when no platform can start.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What a Qt platform needs in order to start.
enum class DisplayNeed { None, X11, Wayland };

/// The display that the Qt platform `platform` (its options after ':' allowed) needs: X11
/// for xcb, Wayland for the wayland plugins, None for every other (offscreen, vnc, eglfs ...).
DisplayNeed displayNeedOf(std::string_view platform);

/// The platforms Qt tries, in order: those named in `requested` (a -platform value or
/// QT_QPA_PLATFORM, separated by ';'), or when it is empty Qt's default, wayland before xcb
/// in a Wayland session and xcb alone otherwise.
std::vector<std::string> platformCandidates(std::string_view requested, bool waylandSession);

/// Tries to reach the display of one kind: an empty text when it answers, else why not.
using DisplayProbe = std::function<std::string(DisplayNeed)>;

/// Empty when one of `candidates` can start (it needs no display, or `probe` reaches its
/// display); otherwise the probes' reasons, joined into one line.
std::string displayProblem(const std::vector<std::string>& candidates, const DisplayProbe& probe);

/// Whether one of `candidates` shows its windows on a display that `probe` reaches; the
/// platforms that need no display (offscreen, vnc ...) do not count.
bool reachesVisibleDisplay(const std::vector<std::string>& candidates, const DisplayProbe& probe);

/// Empty when Qt can open a display, given the program's Qt options `qtArguments` and the
/// environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY ...); otherwise one line saying why
/// it cannot. Connects to the display once to find out.
std::string noDisplayReason(const std::vector<std::string>& qtArguments);

/// Whether Qt, given `qtArguments` and the environment, would show windows where the user can
/// see them: on an X or Wayland display that answers. Connects to the display to find out.
bool visibleDisplayReachable(const std::vector<std::string>& qtArguments);

}  // namespace platform
