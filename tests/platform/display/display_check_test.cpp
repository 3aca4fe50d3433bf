/*
 * Tests for choosing the window-system platform and checking that its display can be reached
 * before the toolkit starts. The pure functions come first, with the display probe stubbed by
 * lambdas: `displayNeedOf` sorts a platform name, `platformCandidates` builds the list to try, and
 * `displayProblem` and `reachesVisibleDisplay` walk that list. The `display_environment` fixture
 * then drives `noDisplayReason` and `visibleDisplayReachable` through real environment variables,
 * command-line options and a listening Unix socket. Each fixture test starts with all six
 * variables unset and gets the old values back afterwards.
 */
#include "platform/display/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "support/temp_dir.h"

namespace platform {
namespace {

using Strings = std::vector<std::string>;

// Only the part before a colon decides the need, so "xcb:foo=1" is still X11, and every name that
// is not X or Wayland needs no display at all.
TEST(DisplayCheck, platforms_are_sorted_by_the_display_they_need) {
    const std::pair<const char*, DisplayNeed> cases[] = {
        {"xcb", DisplayNeed::X11},
        {"xcb:foo=1", DisplayNeed::X11},
        {"wayland", DisplayNeed::Wayland},
        {"wayland-egl", DisplayNeed::Wayland},
        {"offscreen", DisplayNeed::None},
        {"minimal", DisplayNeed::None},
        {"vnc:size=800x600", DisplayNeed::None},
        {"eglfs", DisplayNeed::None},
    };
    for (const auto& [platform, need] : cases) EXPECT_EQ(displayNeedOf(platform), need) << platform;
}

// Empty entries between semicolons are dropped, and a list with nothing left, such as ";;", falls
// back to the default. The flag puts "wayland" before "xcb" in that default.
TEST(DisplayCheck, the_candidates_are_the_requested_list_or_qts_default) {
    EXPECT_EQ(platformCandidates("", false), (Strings{"xcb"}));
    EXPECT_EQ(platformCandidates("", true), (Strings{"wayland", "xcb"}));
    EXPECT_EQ(platformCandidates("offscreen", true), (Strings{"offscreen"}));
    EXPECT_EQ(platformCandidates("wayland;xcb:x=1;", false), (Strings{"wayland", "xcb:x=1"}));
    EXPECT_EQ(platformCandidates(";;", false), (Strings{"xcb"}));
}

// A candidate that needs no display ends the search with no problem. Otherwise each failing need
// is reported once, in candidate order, joined by "; ". The probe must be asked at least once.
TEST(DisplayCheck, a_display_is_missing_only_when_every_candidate_needs_one_that_fails) {
    struct Case {
        const char* name;
        Strings candidates;
        bool x11, wayland;  // whether each display answers
        const char* problem;
    };
    // In "Wayland only", X answers but is never a candidate, so its answer does not help. In "the
    // same failure once", two X candidates give a single "no X".
    const Case cases[] = {
        {"X answers", {"xcb"}, true, false, ""},
        {"no X", {"xcb"}, false, false, "no X"},
        {"Wayland answers, X does not", {"wayland", "xcb"}, false, true, ""},
        {"X answers after Wayland failed", {"wayland", "xcb"}, true, false, ""},
        {"neither", {"wayland", "xcb"}, false, false, "no Wayland; no X"},
        {"a fallback needing no display", {"xcb", "offscreen"}, false, false, ""},
        {"the same failure once", {"xcb", "xcb:a=1"}, false, false, "no X"},
        {"Wayland only", {"wayland"}, true, false, "no Wayland"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings asked;
        const auto probe = [&](DisplayNeed need) -> std::string {
            asked.push_back(need == DisplayNeed::X11 ? "x11" : "wayland");
            if (need == DisplayNeed::X11) return c.x11 ? "" : "no X";
            return c.wayland ? "" : "no Wayland";
        };
        EXPECT_EQ(displayProblem(c.candidates, probe), c.problem);
        EXPECT_FALSE(asked.empty());
    }
}

// Unlike `displayProblem`, a platform needing no display does not count here: "offscreen" is never
// visible, even when both displays answer.
TEST(DisplayCheck, a_visible_display_is_one_that_shows_windows_and_answers) {
    struct Case {
        const char* name;
        Strings candidates;
        bool x11, wayland;  // whether each display answers
        bool visible;
    };
    const Case cases[] = {
        {"X answers", {"xcb"}, true, false, true},
        {"no X", {"xcb"}, false, false, false},
        {"Wayland answers", {"wayland", "xcb"}, false, true, true},
        {"neither", {"wayland", "xcb"}, false, false, false},
        {"offscreen shows nothing", {"offscreen"}, true, true, false},
        {"only the fallback starts", {"xcb", "offscreen"}, false, false, false},
        {"X before the fallback", {"xcb", "offscreen"}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto probe = [&](DisplayNeed need) -> std::string {
            if (need == DisplayNeed::X11) return c.x11 ? "" : "no X";
            return c.wayland ? "" : "no Wayland";
        };
        EXPECT_EQ(reachesVisibleDisplay(c.candidates, probe), c.visible);
    }
}

// Sets the window-system variables for one test and puts the old values back afterwards.
class display_environment : public ::testing::Test {
  protected:
    // The variables that the display check reads. All of them are unset before each test so that
    // the test machine's own session cannot leak into the expectations.
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY",
                                             "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                             "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};

    // The work is done in the constructor rather than in SetUp, so the environment is already
    // clear before any part of the test runs. Only variables that were set are saved, so that the
    // destructor can tell "restore" from "unset".
    display_environment() {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            ::unsetenv(name);
        }
    }
    // Runs after TearDown. A variable that was unset at the start is unset again, whatever the
    // test set it to.
    ~display_environment() override {
        for (const char* name : kNames) {
            const auto saved = m_saved.find(name);
            if (saved == m_saved.end())
                ::unsetenv(name);
            else
                ::setenv(name, saved->second.c_str(), 1);
        }
    }

    // A Unix socket listening at `path`, as a compositor's; closed with the test.
    void listenAt(const std::string& path) {
        // An ASSERT here only returns from `listenAt`, and the test body then goes on. The zeroed
        // `sockaddr_un` and the copy of at most `sun_path` − 1 bytes keep the path NUL-terminated,
        // but they cut off a longer path.
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(m_listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(m_listener, 4), 0);
    }

    // This only closes the descriptor. The socket file lives in `m_runtime` and goes away with
    // that directory.
    void TearDown() override {
        if (m_listener >= 0) ::close(m_listener);
    }

    TempDir m_runtime;

  private:
    std::map<std::string, std::string> m_saved;
    int m_listener = -1;
};

// A display number no X server of the test machine listens on.
constexpr const char* kDeadDisplay = ":4711";

TEST_F(display_environment, no_display_variable_is_reported_as_such) {
    // With DISPLAY unset, the reason names the variable. Once DISPLAY is set, the reason quotes
    // the display that could not be connected to.
    EXPECT_EQ(noDisplayReason({}), "DISPLAY is not set");
    ::setenv("DISPLAY", kDeadDisplay, 1);
    EXPECT_EQ(noDisplayReason({}), "cannot connect to X display ':4711'");
}

TEST_F(display_environment, a_platform_needing_no_display_always_starts_but_shows_nothing) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(noDisplayReason({}), "");
    EXPECT_FALSE(visibleDisplayReachable({}));
    ::setenv("QT_QPA_PLATFORM", "xcb;offscreen", 1);
    EXPECT_EQ(noDisplayReason({}), "");
    EXPECT_FALSE(visibleDisplayReachable({}));
}

// `-platform` on the command line overrides QT_QPA_PLATFORM, and `-display` gives the X display
// even though DISPLAY is unset in the environment.
TEST_F(display_environment, qt_options_on_the_command_line_come_before_the_environment) {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    EXPECT_EQ(noDisplayReason({"-platform", "offscreen"}), "");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(noDisplayReason({"-platform", "xcb", "-display", kDeadDisplay}),
              "cannot connect to X display ':4711'");
}

// With WAYLAND_DISPLAY set and no platform asked for, Wayland is tried before X, and both reasons
// are joined. The Wayland socket is looked for under XDG_RUNTIME_DIR. Asking for "xcb" alone drops
// the Wayland candidate, even though its socket answers.
TEST_F(display_environment, a_wayland_display_counts_when_its_socket_answers) {
    ::setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    EXPECT_EQ(noDisplayReason({}),
              "cannot connect to Wayland display 'wayland-test'; DISPLAY is not set");
    EXPECT_FALSE(visibleDisplayReachable({}));
    listenAt(m_runtime / "wayland-test");
    EXPECT_EQ(noDisplayReason({}), "");
    EXPECT_TRUE(visibleDisplayReachable({}));
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);  // asked for X alone
    EXPECT_EQ(noDisplayReason({}), "DISPLAY is not set");
}

// XDG_RUNTIME_DIR is never set in this test. An absolute WAYLAND_DISPLAY is still connected to
// directly, and a WAYLAND_SOCKET descriptor is enough on its own, with no path at all.
TEST_F(display_environment, a_wayland_socket_path_may_be_absolute_or_handed_down) {
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    EXPECT_EQ(noDisplayReason({}), "XDG_RUNTIME_DIR is not set");
    const std::string path = m_runtime / "compositor";
    ::setenv("WAYLAND_DISPLAY", path.c_str(), 1);
    EXPECT_EQ(noDisplayReason({}), "cannot connect to Wayland display '" + path + "'");
    listenAt(path);
    EXPECT_EQ(noDisplayReason({}), "");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("WAYLAND_SOCKET", "3", 1);
    EXPECT_EQ(noDisplayReason({}), "");
}

}  // namespace
}  // namespace platform
