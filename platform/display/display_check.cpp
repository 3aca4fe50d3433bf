/*
 * Before Qt starts, works out whether the display Qt would connect to can be reached, and why not
 * when it cannot. CandidatesFor builds the ordered list of platforms Qt would try, from the
 * -platform argument, then QT_QPA_PLATFORM, then the session type. ProbeFor returns a closure that
 * tests the X11 or Wayland display named by the arguments and environment. displayProblem and
 * reachesVisibleDisplay walk the candidates in order with that probe.
 */
#include "platform/display/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/display/qt_arguments.h"

namespace platform {
namespace {

// An unset variable and an empty one both read as "".
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An X server answers on `displayName` and lets this user in (the connection handshake
// includes the authorisation).
std::string ProbeX11(const std::string& displayName) {
    if (displayName.empty()) return "DISPLAY is not set";
    // xcb_connect hands back a connection object even when it fails, so the object is always
    // disconnected and the error flag is read first.
    xcb_connection_t* connection = xcb_connect(displayName.c_str(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) return "cannot connect to X display '" + displayName + "'";
    return {};
}

// A Wayland compositor listens on the socket that the Wayland client library would use.
std::string ProbeWayland() {
    // When WAYLAND_SOCKET is set, no socket is probed and the check reports success.
    if (!Environment("WAYLAND_SOCKET").empty()) return {};  // a connection handed down
    std::string name = Environment("WAYLAND_DISPLAY");
    // Without WAYLAND_DISPLAY, the name defaults to wayland-0.
    if (name.empty()) name = "wayland-0";
    std::string path = name;
    // An absolute name is used as is; a relative one is joined to the runtime directory, so
    // "wayland-1" becomes "/run/user/1000/wayland-1".
    if (name.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return "XDG_RUNTIME_DIR is not set";
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string failure = "cannot connect to Wayland display '" + name + "'";
    // The path must fit in sun_path together with its terminating NUL.
    if (path.size() >= sizeof address.sun_path) return failure;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failure;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected ? std::string() : failure;
}

// The platforms Qt tries with `qtArguments` in this environment.
std::vector<std::string> CandidatesFor(const std::vector<std::string>& qtArguments) {
    // The -platform argument takes precedence over QT_QPA_PLATFORM.
    const std::optional<std::string> platformArgument = qtOptionValue(qtArguments, "platform");
    const std::string requested =
        platformArgument ? *platformArgument : Environment("QT_QPA_PLATFORM");
    // The session counts as Wayland if either variable says so.
    const bool waylandSession =
        !Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland";
    return platformCandidates(requested, waylandSession);
}

// The probe of the displays that Qt would connect to with `qtArguments`.
DisplayProbe ProbeFor(const std::vector<std::string>& qtArguments) {
    // The -display argument takes precedence over DISPLAY.
    const std::string displayName =
        qtOptionValue(qtArguments, "display").value_or(Environment("DISPLAY"));
    // The closure captures the display name by value and only probes when it is called.
    return [displayName](DisplayNeed need) {
        return need == DisplayNeed::X11 ? ProbeX11(displayName) : ProbeWayland();
    };
}

}  // namespace

DisplayNeed displayNeedOf(std::string_view platform) {
    // Anything after ':' is dropped, so "xcb:opt" counts as xcb. Every platform name starting with
    // "wayland" needs Wayland.
    const std::string_view name = platform.substr(0, platform.find(':'));
    if (name == "xcb") return DisplayNeed::X11;
    if (name.substr(0, 7) == "wayland") return DisplayNeed::Wayland;
    return DisplayNeed::None;
}

std::vector<std::string> platformCandidates(std::string_view requested, bool waylandSession) {
    std::vector<std::string> candidates;
    while (!requested.empty()) {
        // When there is no ';', find returns npos and min turns it into the full length.
        const std::size_t end = std::min(requested.find(';'), requested.size());
        // Empty pieces are skipped: "wayland;;xcb" gives wayland and xcb.
        if (end > 0) candidates.emplace_back(requested.substr(0, end));
        // After the last piece, end + 1 would run past the end, so the prefix removed is capped at
        // the size.
        requested.remove_prefix(std::min(end + 1, requested.size()));
    }
    // A requested list is used as given; only when it is empty does the session decide, with
    // Wayland tried before xcb.
    if (!candidates.empty()) return candidates;
    if (waylandSession) candidates.emplace_back("wayland");
    candidates.emplace_back("xcb");
    return candidates;
}

std::string displayProblem(const std::vector<std::string>& candidates, const DisplayProbe& probe) {
    std::string reasons;
    for (const std::string& candidate : candidates) {
        const DisplayNeed need = displayNeedOf(candidate);
        // A candidate that needs no display means Qt can start, so there is no problem to report;
        // an empty list also returns no problem.
        if (need == DisplayNeed::None) return {};
        const std::string reason = probe(need);
        if (reason.empty()) return {};
        // Reasons already collected are skipped, so two Wayland candidates report their failure
        // once.
        if (reasons.find(reason) != std::string::npos) continue;
        if (!reasons.empty()) reasons += "; ";
        reasons += reason;
    }
    return reasons;
}

bool reachesVisibleDisplay(const std::vector<std::string>& candidates, const DisplayProbe& probe) {
    for (const std::string& candidate : candidates) {
        const DisplayNeed need = displayNeedOf(candidate);
        // Unlike displayProblem, a platform that needs no display does not count here; only a
        // probe that succeeds does.
        if (need != DisplayNeed::None && probe(need).empty()) return true;
    }
    return false;
}

std::string noDisplayReason(const std::vector<std::string>& qtArguments) {
    return displayProblem(CandidatesFor(qtArguments), ProbeFor(qtArguments));
}

bool visibleDisplayReachable(const std::vector<std::string>& qtArguments) {
    return reachesVisibleDisplay(CandidatesFor(qtArguments), ProbeFor(qtArguments));
}

}  // namespace platform
